#include "WindowSetup.h"

const char* g_pszLayeredModule = "user32";
const char* g_pszLayeredFunction = "SetLayeredWindowAttributes";

void MakeTopmostLayered(CWnd* pWnd, BYTE alpha)
{
    pWnd->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    ::SetWindowLongA(pWnd->m_hWnd, GWL_EXSTYLE, ::GetWindowLongA(pWnd->m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);

    using SetLayeredFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    HMODULE hUser32 = ::LoadLibraryA(g_pszLayeredModule);
    auto pfn = reinterpret_cast<SetLayeredFn>(
        reinterpret_cast<void*>(::GetProcAddress(hUser32, g_pszLayeredFunction)));
    if (pfn)
        pfn(pWnd->m_hWnd, 0, alpha, LWA_ALPHA);
    else
        // "SetLayeredWindowAttributes関数は無効"
        ::MessageBoxA(pWnd->m_hWnd, "SetLayeredWindowAttributes\x8A\xD6\x90\x94\x82\xCD\x96\xB3\x8C\xF8", nullptr, MB_OK);
    ::FreeLibrary(hUser32);
}

void PlaceBottomRight(CWnd* pWnd)
{
    RECT d, r;
    CWnd::FromHandle(::GetDesktopWindow())->GetWindowRect(&d);
    pWnd->GetWindowRect(&r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    pWnd->MoveWindow(d.right - w, d.bottom - h, w, h, TRUE);
}
