// A window of another thread, as the user's own program would have: one
// colour over a rectangle of the screen, or a pattern in which no two
// nearby pixels are alike, painted and served by a thread of its own,
// counting the keys it is given.
#pragma once

#include <windows.h>

#include <atomic>

#include "TestThread.h"

class ProbeWindow {
public:
    // The pattern instead of one colour.
    static constexpr COLORREF kPattern = CLR_INVALID;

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

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<ProbeWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        switch (message) {
        case WM_KEYDOWN:
            if (self)
                ++self->m_keys;
            return 0;
        case WM_ERASEBKGND: {
            RECT r;
            ::GetClientRect(hWnd, &r);
            const HDC dc = reinterpret_cast<HDC>(wParam);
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
};
