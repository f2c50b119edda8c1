/*
 * Places the program's windows. Layering goes through a function found by module and name at run
 * time, and the corner placement goes through MoveSettled, which moves a window again when a
 * change of scale resizes it.
 */
#include "Placement.h"

#include "DesktopWindows.h"
#include "framework/SystemLibrary.h"

// Plain globals so that tests can point the lookup at another module or name.
LPCWSTR g_pszLayeredModule = L"user32.dll";
const char* g_pszLayeredFunction = "SetLayeredWindowAttributes";

bool MakeTopmostLayered(CWnd* pWnd, BYTE alpha)
{
    // Order matters: topmost first, then WS_EX_LAYERED is added, and only then can the opacity
    // apply.
    pWnd->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    ::SetWindowLongW(pWnd->m_hWnd, GWL_EXSTYLE, ::GetWindowLongW(pWnd->m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    return SetLayeredOpacity(pWnd->m_hWnd, alpha);
}

bool SetLayeredOpacity(HWND hWnd, BYTE alpha)
{
    using SetLayeredFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    // Loaded and freed on every call, so each load is matched by one release.
    HMODULE hUser32 = LoadSystemLibrary(g_pszLayeredModule);
    const auto pfn = LibraryFunction<SetLayeredFn>(hUser32, g_pszLayeredFunction);
    if (pfn)
        pfn(hWnd, 0, alpha, LWA_ALPHA);
    if (hUser32)
        ::FreeLibrary(hUser32);
    // Reports whether the function was found, not whether the call succeeded.
    return pfn != nullptr;
}

void PlaceBottomRight(CWnd* pWnd)
{
    // The monitor list is read once and captured by reference, so both placement passes measure
    // against the same list.
    const std::vector<Monitor> monitors = DesktopMonitors();
    // Settled, as the window may come back from a monitor of another scale
    // (off the screen, after a capture).
    MoveSettled(pWnd, [&monitors](const RECT& r) { return InMainWorkAreaCorner(r, monitors); });
}
