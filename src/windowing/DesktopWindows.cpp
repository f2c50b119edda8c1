#include "DesktopWindows.h"

#include <dwmapi.h>
#include <windows.h>

#include <algorithm>

#include "Compositor.h"

std::vector<Monitor> DesktopMonitors()
{
    std::vector<Monitor> monitors;
    ::EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR hMonitor, HDC, LPRECT, LPARAM lParam) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (::GetMonitorInfoW(hMonitor, &info)) {
                auto& list = *reinterpret_cast<std::vector<Monitor>*>(lParam);
                const Monitor m{info.rcMonitor, info.rcWork};
                if (info.dwFlags & MONITORINFOF_PRIMARY)
                    list.insert(list.begin(), m);
                else
                    list.push_back(m);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

RECT MonitorBoundsAt(POINT pt)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcMonitor;
}

namespace {
using GetAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

struct Gathering {
    GetAttributeFn pfnAttribute;
    HWND hShell;
    DWORD process;
    std::vector<SeenWindow> windows;
};

bool IsCloaked(HWND hWnd, GetAttributeFn pfn)
{
    DWORD cloaked = 0;
    return pfn && SUCCEEDED(pfn(hWnd, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked != 0;
}

RECT VisibleWindowBounds(HWND hWnd, GetAttributeFn pfn)
{
    RECT window{}, extended{};
    ::GetWindowRect(hWnd, &window);
    const bool haveExtended =
        pfn && SUCCEEDED(pfn(hWnd, DWMWA_EXTENDED_FRAME_BOUNDS, &extended, sizeof extended));
    return VisibleBounds(window, haveExtended ? &extended : nullptr);
}
}  // namespace

std::vector<SeenWindow> TopLevelWindows()
{
    Gathering g{CompositorFunction<GetAttributeFn>("DwmGetWindowAttribute"), ::GetShellWindow(),
                ::GetCurrentProcessId(), {}};
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto& g = *reinterpret_cast<Gathering*>(lParam);
            if (!::IsWindowVisible(hWnd) || ::IsIconic(hWnd))
                return TRUE;
            SeenWindow w;
            WCHAR name[64] = {};
            ::GetClassNameW(hWnd, name, static_cast<int>(std::size(name)));
            w.className = name;
            w.style = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE));
            w.exStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE));
            w.cloaked = IsCloaked(hWnd, g.pfnAttribute);
            DWORD process = 0;
            ::GetWindowThreadProcessId(hWnd, &process);
            w.ours = process == g.process;
            w.shell = hWnd == g.hShell;
            w.bounds = VisibleWindowBounds(hWnd, g.pfnAttribute);
            g.windows.push_back(std::move(w));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&g));
    return std::move(g.windows);
}
