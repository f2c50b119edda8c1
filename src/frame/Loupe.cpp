#include "Loupe.h"

#include <algorithm>
#include <optional>
#include <string>

#include "FrameLayout.h"
#include "LoupePlacement.h"
#include "Readouts.h"
#include "windowing/CaptureExclusion.h"
#include "windowing/DesktopWindows.h"
#include "windowing/Dpi.h"
#include "windowing/ScreenSettle.h"

namespace {
constexpr wchar_t kClass[] = L"VistrelLoupe";

ATOM RegisterLoupeClass()
{
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        return ::RegisterClassW(&wc);
    }();
    return atom;
}

// A 32-bit top-down section of w x h, and its bits.
HBITMAP MakeSection(int w, int h, void** bits)
{
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

// The most screen pixels a loupe shows each way.
constexpr int kMostPixels = 64;
constexpr uint32_t kGrid = 0x808080, kYellow = 0xFFFF00, kBlack = 0;

// A pixel under the frame as the frame shows it: the frame's black at its
// opacity (120 of 255) over it.
uint32_t Tinted(uint32_t c)
{
    const auto channel = [c](int shift) { return ((c >> shift & 0xFF) * (255 - 120) + 127) / 255 << shift; };
    return channel(16) | channel(8) | channel(0);
}
}  // namespace

bool CLoupe::MakeBitmaps(int pixels, SIZE window)
{
    void* pictureBits = nullptr;
    void* patchBits = nullptr;
    if (!m_picture.Attach(MakeSection(window.cx, window.cy, &pictureBits)) ||
        !m_patch.Attach(MakeSection(pixels, pixels, &patchBits)) || !m_pictureDC.CreateCompatibleDC(nullptr) ||
        !m_patchDC.CreateCompatibleDC(nullptr))
        return false;
    m_oldPicture = m_pictureDC.SelectObject(&m_picture);
    m_oldPatch = m_patchDC.SelectObject(&m_patch);
    m_pictureBits = static_cast<uint32_t*>(pictureBits);
    m_patchBits = static_cast<const uint32_t*>(patchBits);
    m_pixels = pixels;
    m_size = window;
    return true;
}

void CLoupe::Show(HWND hFrame, POINT edgePixel, const RECT& frame, const RECT& tool, CReadoutFonts& fonts)
{
    const int dpi = MonitorDpiAt(edgePixel);
    const LoupeLayout layout = LoupeLayoutFor(dpi);
    const std::optional<RECT> at = PlaceLoupe(edgePixel, layout, frame, tool, MonitorBoundsAt(edgePixel),
                                              Shown() ? m_place : RECT{});
    if (!at) {
        Hide();
        return;
    }
    if (!Shown() || m_size.cx != layout.window.cx || m_size.cy != layout.window.cy) {
        Hide();
        if (!RegisterLoupeClass() || !MakeBitmaps(layout.pixels, layout.window)) {
            Hide();
            return;
        }
        // Layered and transparent, so that the mouse goes through it; owned
        // by the frame, so that it stays above it and goes with it.
        m_window.Reset(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED |
                                             WS_EX_TRANSPARENT,
                                         kClass, L"", WS_POPUP, at->left, at->top, layout.window.cx,
                                         layout.window.cy, hFrame, nullptr, ::GetModuleHandleW(nullptr), nullptr));
        if (!Shown()) {
            Hide();
            return;
        }
        DisableTransitions(m_window);
    }
    Draw(edgePixel, frame, fonts.At(dpi));
    // Picture and place in one call, with no paint of its own: nothing of
    // the step waits for the loupe's window. Shown first, as some systems
    // (Wine 8) keep no picture given to a hidden window.
    if (!::IsWindowVisible(m_window))
        ::ShowWindow(m_window, SW_SHOWNOACTIVATE);
    POINT to{at->left, at->top}, from{0, 0};
    SIZE size = m_size;
    BLENDFUNCTION opaque{AC_SRC_OVER, 0, 255, 0};
    ::UpdateLayeredWindow(m_window, nullptr, &to, &size, m_pictureDC, &from, 0, &opaque, ULW_ALPHA);
    m_place = *at;
}

void CLoupe::Draw(POINT p, const RECT& frame, CFont* font)
{
    const int n = std::min(m_pixels, kMostPixels), half = n / 2, z = m_size.cx / m_pixels;
    // What lies under the frame, not the frame: layered windows are not in
    // a grab without CAPTUREBLT, and the tint is put on from the frame's
    // rectangle, not from whether the compositor has drawn it there yet.
    HDC screen = ::GetDC(nullptr);
    if (!screen)
        return;
    ::BitBlt(m_patchDC, 0, 0, n, n, screen, p.x - half, p.y - half, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    ::GdiFlush();

    const int w = m_size.cx;
    for (int i = 0; i < n; ++i) {
        const LONG sy = p.y - half + i;
        uint32_t row[kMostPixels];  // the source row, tinted where the frame covers it
        for (int j = 0; j < n; ++j) {
            const LONG sx = p.x - half + j;
            const uint32_t c = m_patchBits[i * n + j] & 0xFFFFFF;
            const bool inside = sx >= frame.left && sx < frame.right && sy >= frame.top && sy < frame.bottom;
            row[j] = inside ? Tinted(c) : c;
        }
        for (int dy = 0; dy < z; ++dy) {
            uint32_t* out = m_pictureBits + static_cast<size_t>(i * z + dy) * w;
            if (dy == 0) {  // the grid between the rows
                std::fill(out, out + n * z, kGrid);
                continue;
            }
            for (int j = 0; j < n; ++j) {
                out[j * z] = kGrid;  // and between the columns
                std::fill(out + j * z + 1, out + (j + 1) * z, row[j]);
            }
        }
    }
    // The grid's last line closes the bottom row.
    std::fill(m_pictureBits + static_cast<size_t>(n * z) * w, m_pictureBits + static_cast<size_t>(n * z + 1) * w, kGrid);
    // The edge pixel outlined in yellow twice and then black, so that it
    // shows on any colour.
    const auto frameRect = [&](int left, int top, int right, int bottom, uint32_t colour) {
        for (int x = left; x < right; ++x)
            m_pictureBits[top * w + x] = m_pictureBits[(bottom - 1) * w + x] = colour;
        for (int y = top; y < bottom; ++y)
            m_pictureBits[y * w + left] = m_pictureBits[y * w + right - 1] = colour;
    };
    const int m0 = half * z - 2, m1 = half * z + z + 3;
    frameRect(m0, m0, m1, m1, kYellow);
    frameRect(m0 + 1, m0 + 1, m1 - 1, m1 - 1, kYellow);
    frameRect(m0 + 2, m0 + 2, m1 - 2, m1 - 2, kBlack);
    // Its coordinates below, white on black.
    std::fill(m_pictureBits + static_cast<size_t>(n * z + 1) * w, m_pictureBits + static_cast<size_t>(m_size.cy) * w,
              kBlack);
    if (font) {
        const HGDIOBJ oldFont = m_pictureDC.SelectObject(font);
        m_pictureDC.SetBkMode(TRANSPARENT);
        m_pictureDC.SetTextColor(RGB(255, 255, 255));
        RECT text{0, n * z + 1, w, m_size.cy};
        m_pictureDC.DrawText(PixelReadout(p), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        m_pictureDC.SelectObject(oldFont);
    }
    ::GdiFlush();
    // Opaque in every pixel's fourth byte too: some systems (Wine 8) read
    // it as alpha even where the update says there is none.
    const size_t all = static_cast<size_t>(w) * m_size.cy;
    for (size_t i = 0; i < all; ++i)
        m_pictureBits[i] |= 0xFF000000;
}

void CLoupe::LeaveScreen()
{
    if (!Shown())
        return;
    SetExcludedFromCapture(m_window, true);
    MoveOffScreen(m_window);
}

void CLoupe::Hide()
{
    // Off the screen before it goes: a compositor fades a window that is
    // hidden or destroyed where it stood, and a capture taken meanwhile
    // would hold the fade.
    if (Shown())
        MoveOffScreen(m_window);
    m_window.Reset();
    if (m_oldPicture)
        m_pictureDC.SelectObject(m_oldPicture);
    if (m_oldPatch)
        m_patchDC.SelectObject(m_oldPatch);
    m_oldPicture = m_oldPatch = nullptr;
    m_pictureDC.DeleteDC();
    m_patchDC.DeleteDC();
    m_picture.DeleteObject();
    m_patch.DeleteObject();
    m_pictureBits = nullptr;
    m_patchBits = nullptr;
    m_place = RECT{};
}
