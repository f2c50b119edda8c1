#include "Loupe.h"

#include <string>

#include "FrameGeometry.h"
#include "framework/SystemLibrary.h"
#include "windowing/DesktopWindows.h"

namespace {
constexpr wchar_t kClass[] = L"VistrelLoupe";

ATOM RegisterLoupeClass(WNDPROC proc)
{
    static const ATOM atom = [proc] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        return ::RegisterClassW(&wc);
    }();
    return atom;
}
}  // namespace

LRESULT CALLBACK CLoupe::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_PAINT) {
        auto* self = reinterpret_cast<CLoupe*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hWnd, &ps);
        if (self && self->m_hPicture) {
            HDC mem = ::CreateCompatibleDC(dc);
            const HGDIOBJ old = ::SelectObject(mem, self->m_hPicture);
            ::BitBlt(dc, 0, 0, self->m_size.cx, self->m_size.cy, mem, 0, 0, SRCCOPY);
            ::SelectObject(mem, old);
            ::DeleteDC(mem);
        }
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

void CLoupe::Show(HWND hFrame, POINT edgePixel, const RECT& frame, const RECT& tool, int dpi)
{
    const LoupeLayout layout = LoupeLayoutFor(dpi);
    const RECT at = PlaceLoupe(edgePixel, layout, frame, tool, MonitorBoundsAt(edgePixel), m_hWnd ? m_place : RECT{});
    if (!m_hWnd || m_size.cx != layout.window.cx || m_size.cy != layout.window.cy) {
        Hide();
        if (!RegisterLoupeClass(WindowProc))
            return;
        // Layered and transparent, so that the mouse goes through it.
        m_hWnd = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED |
                                       WS_EX_TRANSPARENT,
                                   kClass, L"", WS_POPUP, at.left, at.top, layout.window.cx, layout.window.cy, hFrame,
                                   nullptr, ::GetModuleHandleW(nullptr), this);
        if (!m_hWnd)
            return;
        using SetLayeredFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
        if (auto pfn = LibraryFunction<SetLayeredFn>(::GetModuleHandleW(L"user32.dll"), "SetLayeredWindowAttributes"))
            pfn(m_hWnd, 0, 255, LWA_ALPHA);
        m_size = layout.window;
    }
    // Moved first, so that the screen it reads never shows the loupe itself.
    if (!::EqualRect(&at, &m_place) || !::IsWindowVisible(m_hWnd)) {
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_place = at;
    }
    Draw(edgePixel, dpi);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
}

void CLoupe::Draw(POINT p, int dpi)
{
    const LoupeLayout layout = LoupeLayoutFor(dpi);
    const int n = layout.pixels, z = layout.zoom, half = n / 2;
    HDC screen = ::GetDC(nullptr);
    if (!screen)
        return;
    if (!m_hPicture)
        m_hPicture = ::CreateCompatibleBitmap(screen, m_size.cx, m_size.cy);
    HBITMAP patch = ::CreateCompatibleBitmap(screen, n, n);
    HDC patchDC = ::CreateCompatibleDC(screen), dc = ::CreateCompatibleDC(screen);
    if (m_hPicture && patch && patchDC && dc) {
        const HGDIOBJ oldPatch = ::SelectObject(patchDC, patch);
        const HGDIOBJ oldPicture = ::SelectObject(dc, m_hPicture);
        // Layered windows too: the frame's tint shows which pixels are in.
        ::BitBlt(patchDC, 0, 0, n, n, screen, p.x - half, p.y - half, SRCCOPY | CAPTUREBLT);
        const RECT all{0, 0, m_size.cx, m_size.cy};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, 0, 0, n * z, n * z, patchDC, 0, 0, n, n, SRCCOPY);
        // A thin grid between the pixels, each a square.
        HBRUSH grid = ::CreateSolidBrush(RGB(128, 128, 128));
        for (int i = 0; i <= n; ++i) {
            const RECT across{0, i * z, n * z, i * z + 1}, down{i * z, 0, i * z + 1, n * z};
            ::FillRect(dc, &across, grid);
            ::FillRect(dc, &down, grid);
        }
        ::DeleteObject(grid);
        // The edge pixel, outlined twice so that it shows on any colour.
        HBRUSH yellow = ::CreateSolidBrush(RGB(255, 255, 0));
        const RECT mark{half * z - 2, half * z - 2, half * z + z + 3, half * z + z + 3};
        const RECT middle{mark.left + 1, mark.top + 1, mark.right - 1, mark.bottom - 1};
        const RECT inner{mark.left + 2, mark.top + 2, mark.right - 2, mark.bottom - 2};
        ::FrameRect(dc, &mark, yellow);
        ::FrameRect(dc, &middle, yellow);
        ::FrameRect(dc, &inner, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::DeleteObject(yellow);
        // Its coordinates below, in a font made once for the scale.
        if (!m_hFont || m_nFontDpi != dpi) {
            if (m_hFont)
                ::DeleteObject(m_hFont);
            LOGFONTW face{};
            ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
            face.lfHeight = -ScaledForDpi(12, dpi);
            face.lfWidth = 0;
            face.lfWeight = FW_BOLD;
            m_hFont = ::CreateFontIndirectW(&face);
            m_nFontDpi = dpi;
        }
        const HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(255, 255, 255));
        RECT text{0, n * z, m_size.cx, m_size.cy};
        const std::wstring coordinates = PixelReadout(p);
        ::DrawTextW(dc, coordinates.c_str(), static_cast<int>(coordinates.size()), &text,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, oldFont);
        ::SelectObject(dc, oldPicture);
        ::SelectObject(patchDC, oldPatch);
    }
    if (dc)
        ::DeleteDC(dc);
    if (patchDC)
        ::DeleteDC(patchDC);
    if (patch)
        ::DeleteObject(patch);
    ::ReleaseDC(nullptr, screen);
}

void CLoupe::Hide()
{
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    if (m_hPicture)
        ::DeleteObject(m_hPicture);
    m_hPicture = nullptr;
    if (m_hFont)
        ::DeleteObject(m_hFont);
    m_hFont = nullptr;
    m_place = RECT{};
}
