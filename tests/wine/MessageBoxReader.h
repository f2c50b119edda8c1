// Reads a message box as a person sees it (caption, message, icon) and
// answers it with OK. Works on boxes of this process and of other ones.
#pragma once

#include <windows.h>

#include <string>

inline std::string WindowText(HWND hwnd)
{
    char buf[1024] = "";
    ::GetWindowTextA(hwnd, buf, sizeof buf);
    return buf;
}

struct MessageBoxSeen {
    std::string caption, text;
    HICON icon = nullptr;
};

inline MessageBoxSeen ReadAndAnswerBox(HWND box)
{
    MessageBoxSeen seen;
    seen.caption = WindowText(box);
    seen.text = WindowText(::GetDlgItem(box, 0xFFFF));
    // The icon's static control: 0x14 on Windows, 0x440 on Wine.
    for (int id : {0x14, 0x440})
        if (HWND icon = ::GetDlgItem(box, id))
            seen.icon = reinterpret_cast<HICON>(::SendMessageA(icon, STM_GETICON, 0, 0));
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    return seen;
}
