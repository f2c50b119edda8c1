/*
 * Works out dots per inch and size limits. Newer per-window and per-monitor functions are looked
 * up at run time, and the screen's device context answers where those functions are missing or
 * return nothing.
 */
#include "Dpi.h"

#include "framework/SystemLibrary.h"

namespace {
template <typename Fn>
Fn User32Function(const char* pszName)
{
    // user32 is already loaded through this file's own imports, so no reference is taken and none
    // needs releasing.
    return LibraryFunction<Fn>(::GetModuleHandleW(L"user32.dll"), pszName);
}
}  // namespace

int WindowDpi(HWND hWnd)
{
    // Looked up once and kept for every later call.
    static const auto pfn = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (pfn)
        if (const UINT dpi = pfn(hWnd))
            return static_cast<int>(dpi);
    // Reached on older systems or when the call gives 0. It uses the screen's logical pixels per
    // inch.
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    // A zero or negative answer becomes 96.
    return dpi > 0 ? dpi : 96;
}

int MonitorDpiAt(POINT pt)
{
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const HMODULE hShcore = LoadSystemLibrary(L"shcore.dll");
    static const auto pfn = LibraryFunction<GetDpiForMonitorFn>(hShcore, "GetDpiForMonitor");
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: what the user set for that monitor
    UINT x = 0, y = 0;
    // Only the horizontal value is used. A failed call or a zero falls through.
    if (pfn && SUCCEEDED(pfn(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y)) && x)
        return static_cast<int>(x);
    // Falls back to WindowDpi with no window, so to the system-wide answer.
    return WindowDpi(nullptr);
}

SIZE LargestTrackingSize(HWND hWnd)
{
    // Given this function, both limits are taken at the window's own DPI rather than the system's.
    static const auto pfn = User32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    if (pfn) {
        const UINT dpi = static_cast<UINT>(WindowDpi(hWnd));
        return SIZE{pfn(SM_CXMAXTRACK, dpi), pfn(SM_CYMAXTRACK, dpi)};
    }
    return SIZE{::GetSystemMetrics(SM_CXMAXTRACK), ::GetSystemMetrics(SM_CYMAXTRACK)};
}
