// A window of another thread, as the user's own program would have: one
// colour over a rectangle of the screen, a pattern in which no two nearby
// pixels are alike, or a tall page of such cells that the wheel scrolls,
// painted and served by a thread of its own, counting the keys it is
// given.
#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "TestThread.h"

class ProbeWindow {
public:
    // The pattern instead of one colour.
    static constexpr COLORREF kPattern = CLR_INVALID;
    // The page, whose rows scroll kNotch pixels a notch of the wheel, as a
    // program's do: the rest moved first, the rows uncovered painted after.
    static constexpr COLORREF kPage = CLR_INVALID - 1;
    static constexpr int kNotch = 40, kPageRows = 6000;
    // The page's pixel at x, y of the page (its top row 0).
    static COLORREF PageColour(int x, int y)
    {
        const unsigned h = (static_cast<unsigned>(x / 5) * 73856093u) ^ (static_cast<unsigned>(y / 3) * 19349663u);
        return RGB(h & 255, (h >> 8) & 255, (h >> 16) & 255);
    }

    ProbeWindow(RECT r, COLORREF colour) : m_colour(colour)
    {
        m_ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = new TestThread([this, r] { Run(r); });
        ::WaitForSingleObject(m_ready, 10000);
    }
    ~ProbeWindow()
    {
        if (m_hWnd)
            ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
        delete m_thread;
        ::CloseHandle(m_ready);
    }
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    int KeysTaken() const { return m_keys; }
    // The page's row at the window's top.
    int Offset() const { return m_offset; }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<ProbeWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        switch (message) {
        case WM_KEYDOWN:
            if (self)
                ++self->m_keys;
            return 0;
        case WM_MOUSEWHEEL:
            if (self && self->m_colour == kPage) {
                RECT r;
                ::GetClientRect(hWnd, &r);
                const int most = kPageRows - r.bottom;
                const int to = std::clamp(self->m_offset - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kNotch, 0, most);
                const int by = self->m_offset - to;
                self->m_offset = to;
                ::ScrollWindowEx(hWnd, 0, by, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
            }
            return 0;
        case WM_ERASEBKGND: {
            RECT r;
            ::GetClientRect(hWnd, &r);
            const HDC dc = reinterpret_cast<HDC>(wParam);
            if (self && self->m_colour == kPage) {
                RECT paint;
                ::GetClipBox(dc, &paint);
                const int w = paint.right - paint.left, h = paint.bottom - paint.top;
                std::vector<DWORD> pixels(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0));
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const COLORREF c = PageColour(paint.left + x, paint.top + y + self->m_offset);
                        pixels[static_cast<size_t>(y) * w + x] = GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
                    }
                BITMAPINFO bi{};
                bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
                ::SetDIBitsToDevice(dc, paint.left, paint.top, w, h, 0, 0, 0, h, pixels.data(), &bi, DIB_RGB_COLORS);
                return 1;
            }
            if (self && self->m_colour == kPattern) {
                for (int y = 0; y < r.bottom; y += 3)
                    for (int x = 0; x < r.right; x += 5) {
                        const RECT cell{x, y, x + 5, y + 3};
                        HBRUSH brush = ::CreateSolidBrush(RGB((x * 7 + y) & 255, (y * 5 + x / 2) & 255, (x ^ y) & 255));
                        ::FillRect(dc, &cell, brush);
                        ::DeleteObject(brush);
                    }
                return 1;
            }
            HBRUSH brush = ::CreateSolidBrush(self ? self->m_colour : 0);
            ::FillRect(dc, &r, brush);
            ::DeleteObject(brush);
            return 1;
        }
        case WM_DESTROY: ::PostQuitMessage(0); return 0;
        }
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    }

    void Run(RECT r)
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VistrelTestProbe";
        wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        ::RegisterClassW(&wc);
        m_hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"Probe", WS_POPUP, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::ShowWindow(m_hWnd, SW_SHOW);
        ::SetForegroundWindow(m_hWnd);
        ::UpdateWindow(m_hWnd);
        ::SetEvent(m_ready);
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    COLORREF m_colour;
    HANDLE m_ready = nullptr;
    TestThread* m_thread = nullptr;
    std::atomic<HWND> m_hWnd{nullptr};
    std::atomic<int> m_keys{0};
    std::atomic<int> m_offset{0};
};
