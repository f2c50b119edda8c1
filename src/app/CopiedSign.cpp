#include "CopiedSign.h"

#include <cwchar>

#include "windowing/Placement.h"

void CCopiedSign::Show(HWND hTool, LPCWSTR pszText)
{
    Hide();
    const HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(hTool, WM_GETFONT, 0, 0));
    SIZE text{};
    if (HDC dc = ::GetDC(hTool)) {
        const HGDIOBJ old = ::SelectObject(dc, hFont);
        ::GetTextExtentPoint32W(dc, pszText, static_cast<int>(std::wcslen(pszText)), &text);
        ::SelectObject(dc, old);
        ::ReleaseDC(hTool, dc);
    }
    const int padX = text.cy, padY = text.cy / 2;
    const int w = text.cx + 2 * padX, h = text.cy + 2 * padY;
    RECT tool;
    ::GetWindowRect(hTool, &tool);
    // Above the tool window, right edges together: where the eye is after
    // the key, never over the area just captured's middle.
    // Layered as well as transparent: only then does the mouse go through.
    m_window.Reset(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED |
                                         WS_EX_TRANSPARENT,
                                     L"STATIC", pszText, WS_POPUP | WS_BORDER | SS_CENTER | SS_CENTERIMAGE,
                                     tool.right - w, tool.top - h, w, h, hTool, nullptr, ::GetModuleHandleW(nullptr),
                                     nullptr));
    if (!Shown())
        return;
    m_hTool = hTool;
    SetLayeredOpacity(m_window, 255);
    ::SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    ::ShowWindow(m_window, SW_SHOWNOACTIVATE);
    ::SetTimer(hTool, kTimer, kShownMs, nullptr);
}

void CCopiedSign::Hide()
{
    if (!Shown())
        return;
    ::KillTimer(m_hTool, kTimer);
    m_window.Reset();
}
