#include "Placement.h"

#include "framework/SystemLibrary.h"
#include "framework/WinApp.h"
#include "res/resource.h"

LPCWSTR g_pszLayeredModule = L"user32.dll";
const char* g_pszLayeredFunction = "SetLayeredWindowAttributes";

void MakeTopmostLayered(CWnd* pWnd, BYTE alpha)
{
    pWnd->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    ::SetWindowLongW(pWnd->m_hWnd, GWL_EXSTYLE, ::GetWindowLongW(pWnd->m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);

    using SetLayeredFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    HMODULE hUser32 = LoadSystemLibrary(g_pszLayeredModule);
    if (auto pfn = LibraryFunction<SetLayeredFn>(hUser32, g_pszLayeredFunction))
        pfn(pWnd->m_hWnd, 0, alpha, LWA_ALPHA);
    else
        ::MessageBoxW(pWnd->m_hWnd, AfxLoadStringW(IDS_NO_LAYERED_FUNCTION).c_str(), nullptr, MB_OK);
    if (hUser32)
        ::FreeLibrary(hUser32);
}

void PlaceBottomRight(CWnd* pWnd)
{
    RECT d;
    CWnd::FromHandle(::GetDesktopWindow())->GetWindowRect(&d);
    // Settled, as the window may come back from a monitor of another scale
    // (off the screen, after a capture).
    MoveSettled(pWnd, [&d](const RECT& r) {
        return RECT{d.right - (r.right - r.left), d.bottom - (r.bottom - r.top), d.right, d.bottom};
    });
}
