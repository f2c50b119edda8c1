// Reads a message box of another program from outside: waits for a dialog
// with the given caption, prints the text of its message (as the box holds
// it, in the ANSI code page) and presses its OK button.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: box_probe CAPTION [TIMEOUT_MS]\n");
        return 2;
    }
    const DWORD timeout = argc > 2 ? static_cast<DWORD>(std::atoi(argv[2])) : 20000;
    const DWORD start = ::GetTickCount();
    HWND box;
    while (!(box = ::FindWindowA("#32770", argv[1]))) {
        if (::GetTickCount() - start > timeout)
            return 1;
        ::Sleep(20);
    }
    char text[1024] = "";
    DWORD_PTR got = 0;
    ::SendMessageTimeoutA(::GetDlgItem(box, 0xFFFF), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                          SMTO_ABORTIFHUNG, 5000, &got);
    std::fwrite(text, 1, std::strlen(text), stdout);
    std::fflush(stdout);
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    return 0;
}
