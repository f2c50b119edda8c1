#include "Loupe.h"

#include <string>

#include "FrameLayout.h"
#include "LoupePlacement.h"
#include "Readouts.h"
#include "framework/DC.h"
#include "windowing/DesktopWindows.h"
#include "windowing/Placement.h"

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
        const auto* self = reinterpret_cast<CLoupe*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hWnd, &ps);
        CDC picture;
        if (self && self->m_picture.GetSafeHandle() && picture.CreateCompatibleDC(nullptr)) {
            const HGDIOBJ old = picture.SelectObject(self->m_picture.GetSafeHandle());
            ::BitBlt(dc, 0, 0, self->m_size.cx, self->m_size.cy, picture, 0, 0, SRCCOPY);
            picture.SelectObject(old);
        }
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

void CLoupe::Show(HWND hFrame, POINT edgePixel, const RECT& frame, const RECT& tool, int dpi)
{
    const LoupeLayout layout = LoupeLayoutFor(dpi);
    const RECT at = PlaceLoupe(edgePixel, layout, frame, tool, MonitorBoundsAt(edgePixel), Shown() ? m_place : RECT{});
    if (!Shown() || m_size.cx != layout.window.cx || m_size.cy != layout.window.cy) {
        Hide();
        if (!RegisterLoupeClass(WindowProc))
            return;
        // Layered and transparent, so that the mouse goes through it.
        m_window.Reset(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED |
                                             WS_EX_TRANSPARENT,
                                         kClass, L"", WS_POPUP, at.left, at.top, layout.window.cx, layout.window.cy,
                                         hFrame, nullptr, ::GetModuleHandleW(nullptr), this));
        if (!Shown())
            return;
        SetLayeredOpacity(m_window, 255);
        m_size = layout.window;
    }
    // Moved first, so that the screen it reads never shows the loupe itself.
    if (!::EqualRect(&at, &m_place) || !::IsWindowVisible(m_window)) {
        ::SetWindowPos(m_window, HWND_TOPMOST, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_place = at;
    }
    Draw(edgePixel, dpi);
    ::InvalidateRect(m_window, nullptr, FALSE);
    ::UpdateWindow(m_window);
}

void CLoupe::Draw(POINT p, int dpi)
{
    const LoupeLayout layout = LoupeLayoutFor(dpi);
    const int n = layout.pixels, z = layout.zoom, half = n / 2;
    HDC screen = ::GetDC(nullptr);
    if (!screen)
        return;
    CBitmap patch;
    CDC patchDC, dc;
    if (!m_picture.GetSafeHandle())
        m_picture.Attach(::CreateCompatibleBitmap(screen, m_size.cx, m_size.cy));
    patch.Attach(::CreateCompatibleBitmap(screen, n, n));
    if (m_picture.GetSafeHandle() && patch.GetSafeHandle() && patchDC.CreateCompatibleDC(nullptr) &&
        dc.CreateCompatibleDC(nullptr)) {
        const HGDIOBJ oldPatch = patchDC.SelectObject(&patch);
        const HGDIOBJ oldPicture = dc.SelectObject(&m_picture);
        // Layered windows too: the frame's tint shows which pixels are in.
        ::BitBlt(patchDC, 0, 0, n, n, screen, p.x - half, p.y - half, SRCCOPY | CAPTUREBLT);
        const RECT all{0, 0, m_size.cx, m_size.cy};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, 0, 0, n * z, n * z, patchDC, 0, 0, n, n, SRCCOPY);
        // A thin grid between the pixels, each a square.
        CBrush grid;
        if (grid.CreateSolidBrush(RGB(128, 128, 128)))
            for (int i = 0; i <= n; ++i) {
                const RECT across{0, i * z, n * z, i * z + 1}, down{i * z, 0, i * z + 1, n * z};
                dc.FillRect(&across, &grid);
                dc.FillRect(&down, &grid);
            }
        // The edge pixel, outlined in yellow twice and then black, so that
        // it shows on any colour.
        CBrush yellow;
        if (yellow.CreateSolidBrush(RGB(255, 255, 0))) {
            const RECT mark{half * z - 2, half * z - 2, half * z + z + 3, half * z + z + 3};
            const RECT middle{mark.left + 1, mark.top + 1, mark.right - 1, mark.bottom - 1};
            const RECT inner{mark.left + 2, mark.top + 2, mark.right - 2, mark.bottom - 2};
            ::FrameRect(dc, &mark, yellow);
            ::FrameRect(dc, &middle, yellow);
            ::FrameRect(dc, &inner, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        }
        // Its coordinates below, in a font made once for the scale.
        if (!m_font.GetSafeHandle() || m_nFontDpi != dpi) {
            LOGFONTW face{};
            ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
            face.lfHeight = -ScaledForDpi(12, dpi);
            face.lfWidth = 0;
            face.lfWeight = FW_BOLD;
            m_font.DeleteObject();
            m_font.CreateFontIndirect(&face);
            m_nFontDpi = dpi;
        }
        const HGDIOBJ oldFont = dc.SelectObject(&m_font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        RECT text{0, n * z, m_size.cx, m_size.cy};
        dc.DrawText(PixelReadout(p), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectObject(oldFont);
        dc.SelectObject(oldPicture);
        patchDC.SelectObject(oldPatch);
    }
    ::ReleaseDC(nullptr, screen);
}

void CLoupe::Hide()
{
    m_window.Reset();
    m_picture.DeleteObject();
    m_font.DeleteObject();
    m_place = RECT{};
}
