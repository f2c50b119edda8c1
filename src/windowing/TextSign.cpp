/*
 * Keeps one popup STATIC window as a text sign. SizeFor measures the text before Show, and Show
 * either creates the window on first use or moves and retitles the existing one. Hide destroys it
 * through the handle wrapper.
 */
#include "TextSign.h"

#include <cwchar>

#include "Placement.h"

SIZE CTextSign::SizeFor(HWND hOwner, LPCWSTR pszText, HFONT hFont)
{
    SIZE text{};
    // If no device context is available, the text size stays 0x0 and the sign's size comes out
    // 0x0.
    if (HDC dc = ::GetDC(hOwner)) {
        // The font is selected only to measure, then the old object is put back before the context
        // is released.
        const HGDIOBJ old = ::SelectObject(dc, hFont);
        ::GetTextExtentPoint32W(dc, pszText, static_cast<int>(std::wcslen(pszText)), &text);
        ::SelectObject(dc, old);
        ::ReleaseDC(hOwner, dc);
    }
    // Adds a margin of one text height on each side and doubles the height. For example, text
    // 100x16 gives a 132x32 sign.
    return SIZE{text.cx + 2 * text.cy, text.cy * 2};
}

void CTextSign::Show(HWND hOwner, LPCWSTR pszText, HFONT hFont, const RECT& place)
{
    const int w = place.right - place.left, h = place.bottom - place.top;
    // First show: the window is created already at its place and with its text.
    if (!Shown()) {
        // Layered as well as transparent: only then does the mouse go
        // through.
        m_window.Reset(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED |
                                             WS_EX_TRANSPARENT,
                                         L"STATIC", pszText, WS_POPUP | WS_BORDER | SS_CENTER | SS_CENTERIMAGE,
                                         place.left, place.top, w, h, hOwner, nullptr, ::GetModuleHandleW(nullptr),
                                         nullptr));
        // If creation fails, the sign stays unshown and nothing is reported.
        if (!Shown())
            return;
        // A layered window is not drawn until its attributes are set, so full opacity makes it
        // appear. A failed lookup is ignored here.
        SetLayeredOpacity(m_window, 255);
        ::SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        ::ShowWindow(m_window, SW_SHOWNOACTIVATE);
        // The new window already has its text and place. Later calls retitle and move it without
        // changing z-order or activation.
        return;
    }
    ::SetWindowTextW(m_window, pszText);
    ::SetWindowPos(m_window, nullptr, place.left, place.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}
