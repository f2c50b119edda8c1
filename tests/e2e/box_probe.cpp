// Reads a message box of another program from outside: waits for a dialog
// with the given caption, prints the text of its message (as the box holds
// it, in the ANSI code page) and presses its OK button.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "MessageBoxReader.h"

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
    const std::string text = ReadAndAnswerBox(box).text;
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
