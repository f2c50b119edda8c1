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
                Monitor m{info.rcMonitor, info.rcWork};
                if (info.dwFlags & MONITORINFOF_PRIMARY) {
                    // The main monitor's work area, as the taskbar sets it:
                    // the same on Windows, and where the system keeps it
                    // apart from the monitor's (Wine), the one it changes.
                    RECT work;
                    if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) && work.right > work.left &&
                        work.bottom > work.top)
                        m.work = work;
                    list.insert(list.begin(), m);
                } else {
                    list.push_back(m);
                }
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
    HWND hHit;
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

namespace {
// The top-level window that a click at pt would go to, past hThrough and
// past what the mouse goes through (a region that leaves pt out, what a
// layered window leaves clear): the system's own hit test, with hThrough
// letting the mouse through for the while.
HWND HitAt(POINT pt, HWND hThrough)
{
    const LONG ex = hThrough ? ::GetWindowLongW(hThrough, GWL_EXSTYLE) : 0;
    constexpr LONG kThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    if (hThrough)
        ::SetWindowLongW(hThrough, GWL_EXSTYLE, ex | kThrough);
    const HWND hHit = ::WindowFromPoint(pt);
    if (hThrough)
        ::SetWindowLongW(hThrough, GWL_EXSTYLE, ex);
    return hHit ? ::GetAncestor(hHit, GA_ROOT) : nullptr;
}
}  // namespace

std::vector<SeenWindow> TopLevelWindows(POINT pt, HWND hThrough)
{
    // The z-order in one call; then only what lies under the point, down to
    // the window a click would reach, is asked about, its rectangle first:
    // each question about another program's window may be a trip to the
    // system, and a desktop holds hundreds of windows.
    std::vector<HWND> order;
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&order));
    const Gathering g{CompositorFunction<GetAttributeFn>("DwmGetWindowAttribute"), ::GetShellWindow(),
                      ::GetCurrentProcessId(), HitAt(pt, hThrough)};
    std::vector<SeenWindow> windows;
    for (HWND hWnd : order) {
        RECT window;
        if (!::GetWindowRect(hWnd, &window) || !::PtInRect(&window, pt) || !::IsWindowVisible(hWnd) ||
            ::IsIconic(hWnd))
            continue;
        SeenWindow w;
        w.handle = hWnd;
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
        w.hit = hWnd == g.hHit;
        w.bounds = VisibleWindowBounds(hWnd, g.pfnAttribute);
        windows.push_back(std::move(w));
        // Below the window the click reaches, nothing is chosen, unless the
        // fit passes over it: the program's own, a cloaked one, or one whose
        // visible bounds leave the point out (its invisible resize border).
        const SeenWindow& last = windows.back();
        if (last.hit && !last.ours && !last.cloaked && ::PtInRect(&last.bounds, pt))
            break;
    }
    return windows;
}

RECT ClientOnScreen(HWND hWnd)
{
    RECT client{};
    ::GetClientRect(hWnd, &client);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

std::vector<SeenChild> ChildWindows(HWND hWnd)
{
    struct Walk {
        std::vector<HWND> handles, parents;
        std::vector<SeenChild> children;
    } walk;
    ::EnumChildWindows(
        hWnd,
        [](HWND hChild, LPARAM lParam) -> BOOL {
            auto& w = *reinterpret_cast<Walk*>(lParam);
            SeenChild c;
            ::GetWindowRect(hChild, &c.bounds);
            c.client = ClientOnScreen(hChild);
            c.visible = ::IsWindowVisible(hChild) != FALSE;
            const LONG style = ::GetWindowLongW(hChild, GWL_STYLE);
            WCHAR name[16] = {};
            ::GetClassNameW(hChild, name, static_cast<int>(std::size(name)));
            c.groupBox = ::lstrcmpiW(name, L"Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX;
            c.mouseThrough = (::GetWindowLongW(hChild, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
            w.handles.push_back(hChild);
            w.parents.push_back(::GetParent(hChild));
            w.children.push_back(c);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    // Each child's parent by its place in the list; the window's own
    // children have none.
    for (size_t i = 0; i < walk.children.size(); ++i) {
        const auto at = std::find(walk.handles.begin(), walk.handles.end(), walk.parents[i]);
        walk.children[i].parent = at == walk.handles.end() ? -1 : static_cast<int>(at - walk.handles.begin());
    }
    return std::move(walk.children);
}
