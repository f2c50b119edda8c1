// Reads a message box or dialog of another program from outside: waits for a
// dialog with the given caption, prints its texts as UTF-8 and presses its OK
// button. The caption is matched as UTF-16, whatever the system's code page.
//   box_probe CAPTION [TIMEOUT_MS]          the message's text
//   box_probe --all CAPTION [TIMEOUT_MS]    the caption, then the text of
//                                           every child window but icons,
//                                           a line each
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "MessageBoxReader.h"

namespace {

void PrintChildTexts(HWND dialog)
{
    std::printf("%s\n", WindowText(dialog).c_str());
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char cls[16] = "";
        ::GetClassNameA(child, cls, sizeof cls);
        const bool icon = lstrcmpiA(cls, "Static") == 0 && (::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        if (!icon)  // its "text" is the icon's resource number
            std::printf("%s\n", WindowText(child).c_str());
    }
}

}  // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    const bool all = argc > 1 && std::wcscmp(argv[1], L"--all") == 0;
    const int first = all ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: box_probe [--all] CAPTION [TIMEOUT_MS]\n");
        return 2;
    }
    const DWORD timeout = argc > first + 1 ? static_cast<DWORD>(std::wcstoul(argv[first + 1], nullptr, 10)) : 20000;
    const DWORD start = ::GetTickCount();
    HWND box;
    while (!(box = ::FindWindowW(L"#32770", argv[first]))) {
        if (::GetTickCount() - start > timeout)
            return 1;
        ::Sleep(20);
    }
    if (all) {
        PrintChildTexts(box);
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    } else {
        std::fputs(ReadAndAnswerBox(box).text.c_str(), stdout);
    }
    return 0;
}
