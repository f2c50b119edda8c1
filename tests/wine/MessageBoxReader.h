// Reads a message box as a person sees it (caption, message, icon) and
// answers it with OK. Works on boxes of this process and of other ones.
// Texts are read as UTF-16, so that they come out as shown whatever the
// system's code page.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring WindowTextW(HWND hwnd)
{
    wchar_t buf[1024] = L"";
    ::GetWindowTextW(hwnd, buf, 1024);
    return buf;
}

// UTF-16 as UTF-8, for output and for comparing with UTF-8 literals.
inline std::string Utf8(const std::wstring& text)
{
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

inline std::string WindowText(HWND hwnd) { return Utf8(WindowTextW(hwnd)); }

struct MessageBoxSeen {
    std::string caption, text;  // UTF-8
    HICON icon = nullptr;
};

inline MessageBoxSeen ReadAndAnswerBox(HWND box)
{
    MessageBoxSeen seen;
    seen.caption = Utf8(WindowTextW(box));
    seen.text = Utf8(WindowTextW(::GetDlgItem(box, 0xFFFF)));
    // The icon's static control: 0x14 on Windows, 0x440 on Wine.
    for (int id : {0x14, 0x440})
        if (HWND icon = ::GetDlgItem(box, id))
            seen.icon = reinterpret_cast<HICON>(::SendMessageA(icon, STM_GETICON, 0, 0));
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    return seen;
}
