// A library that announces itself when it is loaded: it appends a line to
// the file that VISTREL_PLANTED_MARK names. Built as dwmapi.dll and put
// beside a program, it shows whether that program loads libraries from its
// own folder.
#include <windows.h>

#include <cstdio>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        char path[MAX_PATH];
        const DWORD n = ::GetEnvironmentVariableA("VISTREL_PLANTED_MARK", path, MAX_PATH);
        if (n > 0 && n < MAX_PATH)
            if (FILE* f = std::fopen(path, "ab")) {
                std::fputs("planted library loaded\n", f);
                std::fclose(f);
            }
    }
    return TRUE;
}
