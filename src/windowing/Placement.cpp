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

    if (!SetLayeredOpacity(pWnd->m_hWnd, alpha))
        ::MessageBoxW(pWnd->m_hWnd, AfxLoadStringW(IDS_NO_LAYERED_FUNCTION).c_str(), nullptr, MB_OK);
}

bool SetLayeredOpacity(HWND hWnd, BYTE alpha)
{
    using SetLayeredFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    HMODULE hUser32 = LoadSystemLibrary(g_pszLayeredModule);
    const auto pfn = LibraryFunction<SetLayeredFn>(hUser32, g_pszLayeredFunction);
    if (pfn)
        pfn(hWnd, 0, alpha, LWA_ALPHA);
    if (hUser32)
        ::FreeLibrary(hUser32);
    return pfn != nullptr;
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
