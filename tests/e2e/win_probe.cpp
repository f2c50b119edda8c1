// What a Windows program sees of the system it runs on, for tests that must
// be sure of their set-up. Commands:
//   load NAME   loads the library NAME as a program does by default
//               (LoadLibraryA) and prints "loaded" or "not loaded"
//   system      prints the system's code page, its DPI, the monitors, the
//               virtual screen and the Desktop folder, as key=value lines
//               (the folder in UTF-8)
//   windows     prints each visible top-level window: its window rectangle
//               (left, top, right, bottom) and its caption in UTF-8
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "MessageBoxReader.h"

int main(int argc, char** argv)
{
    // The system as it is, in physical pixels: a program that is not DPI
    // aware is shown a scaled one.
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    if (auto pfn = reinterpret_cast<SetContextFn>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext"))))
        pfn(reinterpret_cast<HANDLE>(-4) /* per monitor, version 2 */);
    else
        ::SetProcessDPIAware();
    if (argc == 3 && std::strcmp(argv[1], "load") == 0) {
        std::puts(::LoadLibraryA(argv[2]) ? "loaded" : "not loaded");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "system") == 0) {
        HDC screen = ::GetDC(nullptr);
        std::printf("acp=%u\n", ::GetACP());
        std::printf("dpi=%d\n", ::GetDeviceCaps(screen, LOGPIXELSX));
        ::ReleaseDC(nullptr, screen);
        std::printf("monitors=%d\n", ::GetSystemMetrics(SM_CMONITORS));
        std::printf("virtual=%d,%d,%d,%d\n", ::GetSystemMetrics(SM_XVIRTUALSCREEN),
                    ::GetSystemMetrics(SM_YVIRTUALSCREEN), ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
        RECT d;
        ::GetWindowRect(::GetDesktopWindow(), &d);
        std::printf("desktop=%ld,%ld,%ld,%ld\n", d.left, d.top, d.right, d.bottom);
        wchar_t* folder = nullptr;  // of any length
        if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &folder)))
            std::printf("desktopdir=%s\n", Utf8(folder).c_str());
        ::CoTaskMemFree(folder);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "windows") == 0) {
        ::EnumWindows(
            [](HWND hwnd, LPARAM) -> BOOL {
                if (::IsWindowVisible(hwnd)) {
                    RECT r;
                    ::GetWindowRect(hwnd, &r);
                    std::printf("%ld %ld %ld %ld %s\n", r.left, r.top, r.right, r.bottom, WindowText(hwnd).c_str());
                }
                return TRUE;
            },
            0);
        return 0;
    }
    std::fprintf(stderr, "usage: win_probe load NAME | system | windows\n");
    return 2;
}
