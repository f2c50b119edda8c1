// Drives the tool window from a second thread while its modal loop runs on
// the main thread, as in the program, and finds the windows of that thread.
#pragma once

#include <windows.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "MessageBoxReader.h"
#include "TestThread.h"
#include "app/VistrelDlg.h"
#include "framework/WinApp.h"
#include "res/resource.h"

namespace ui_driver {

// The thread that runs the dialogs; set by main before any test.
inline DWORD g_uiThread = 0;

// The UI thread's visible top-level windows that match.
inline HWND FindUiWindow(const std::function<bool(HWND)>& match)
{
    struct Search {
        const std::function<bool(HWND)>* match;
        HWND found;
    } search{&match, nullptr};
    ::EnumThreadWindows(
        g_uiThread,
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            if (::IsWindowVisible(hwnd) && (*s->match)(hwnd)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND FindUiWindow(const char* caption)
{
    return FindUiWindow([caption](HWND h) { return WindowText(h) == caption; });
}

template <typename F>
auto WaitFor(F f, DWORD ms = 15000) -> decltype(f())
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (auto v = f())
            return v;
        if (::GetTickCount() - start > ms)
            return f();
        ::Sleep(10);
    }
}

inline HWND ToolWindow() { return WaitFor([] { return FindUiWindow("Capture"); }); }

// Whether a window is a frame: a sizing border and no caption.
inline bool IsFrame(HWND hwnd)
{
    return (::GetWindowLongW(hwnd, GWL_STYLE) & (WS_THICKFRAME | WS_CAPTION)) == WS_THICKFRAME;
}

// The frame: the UI thread's visible frame window.
inline HWND FrameWindow() { return WaitFor([] { return FindUiWindow(IsFrame); }); }

inline RECT WindowRect(HWND hwnd)
{
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
}

// A press of the button, handled before this returns.
inline void Press(HWND tool)
{
    ::SendMessageA(tool, WM_COMMAND, MAKEWPARAM(IDC_CAPTURE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(tool, IDC_CAPTURE)));
}

// A press left in the queue, for a handler that will not return at once
// (it shows a message box).
inline void PostPress(HWND tool)
{
    ::PostMessageA(tool, WM_COMMAND, MAKEWPARAM(IDC_CAPTURE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(tool, IDC_CAPTURE)));
}

// The frame that a first press on the tool window opens; null if either
// window is missing.
inline HWND OpenFrameByPress()
{
    HWND tool = ToolWindow();
    if (!tool)
        return nullptr;
    Press(tool);
    return FrameWindow();
}

// The frame that a press opens, moved to x, y and sized w x h; null if it
// did not open.
inline HWND OpenFrameAt(HWND tool, int x, int y, int w, int h)
{
    Press(tool);
    HWND frame = FrameWindow();
    if (frame)
        ::SetWindowPos(frame, nullptr, x, y, w, h, SWP_NOZORDER);
    return frame;
}

// Keys held (or toggled on) as the UI thread reads them, for as long as the
// object lives: this thread shares the UI thread's key state meanwhile.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<BYTE> keys, BYTE state = 0x80)
    {
        m_attached = ::AttachThreadInput(::GetCurrentThreadId(), g_uiThread, TRUE) != FALSE;
        ::GetKeyboardState(m_saved);
        BYTE now[256];
        std::memcpy(now, m_saved, sizeof now);
        now[VK_SHIFT] = now[VK_LSHIFT] = now[VK_RSHIFT] = 0;
        now[VK_CONTROL] = now[VK_LCONTROL] = now[VK_RCONTROL] = 0;
        for (BYTE key : keys)
            now[key] |= state;
        ::SetKeyboardState(now);
    }
    ~HeldKeys()
    {
        ::SetKeyboardState(m_saved);
        if (m_attached)
            ::AttachThreadInput(::GetCurrentThreadId(), g_uiThread, FALSE);
    }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
    bool Attached() const { return m_attached; }

private:
    BYTE m_saved[256];
    bool m_attached = false;
};

// Input through the system's own queue, as the user gives it: the program
// sees it with the activation, the hit testing and the key state it
// brings, through its message loop.
inline void SendMouse(DWORD flags)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    ::SendInput(1, &in, sizeof in);
}

inline void ClickAt(POINT pt)
{
    ::SetCursorPos(pt.x, pt.y);
    ::Sleep(50);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
}

// A press at from, moved to to in steps, and let go.
inline void DragFrom(POINT from, POINT to)
{
    ::SetCursorPos(from.x, from.y);
    ::Sleep(50);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    ::Sleep(100);
    for (int i = 1; i <= 10; ++i) {
        ::SetCursorPos(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10);
        ::Sleep(20);
    }
    SendMouse(MOUSEEVENTF_LEFTUP);
    ::Sleep(100);
}

// Keys pressed in order and let go in reverse (Ctrl, then Enter, say).
inline void SendKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    const auto key = [](WORD vk, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) |
                        (vk >= VK_PRIOR && vk <= VK_DOWN ? KEYEVENTF_EXTENDEDKEY : 0);
        return in;
    };
    for (WORD vk : keys)
        inputs.push_back(key(vk, false));
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        inputs.push_back(key(*it, true));
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

inline POINT CentreOf(HWND hwnd)
{
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Runs a tool window whose loop the script drives; the window is closed
// with Cancel when the script returns.
template <typename Dialog = CVistrelDlg>
void RunToolWindow(CWinApp& app, const std::function<void()>& script)
{
    Dialog dlg;
    app.m_pMainWnd = &dlg;
    TestThread driver([&] {
        script();
        if (HWND tool = ToolWindow())
            ::PostMessageW(tool, WM_COMMAND, IDCANCEL, 0);
    });
    dlg.DoModal();
    driver.Join();
    app.m_pMainWnd = nullptr;
}

}  // namespace ui_driver
