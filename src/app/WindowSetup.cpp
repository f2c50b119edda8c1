#include "WindowSetup.h"

#include <cwchar>

#include "frame/FrameGeometry.h"
#include "framework/WinApp.h"
#include "imaging/ScreenPart.h"
#include "res/resource.h"

LPCWSTR g_pszLayeredModule = L"user32.dll";
const char* g_pszLayeredFunction = "SetLayeredWindowAttributes";

HMODULE LoadSystemLibrary(LPCWSTR pszName)
{
    if (HMODULE hModule = ::LoadLibraryExW(pszName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return hModule;
    // Systems without the search flags (Windows 7 before its update
    // KB2533623) refuse them as an invalid parameter. There the library is
    // named by its path in the system folder, and the libraries it needs in
    // turn are looked for in that folder first, not in the program's; only
    // where the system folder lacks one does the usual search go on.
    if (::GetLastError() != ERROR_INVALID_PARAMETER)
        return nullptr;
    WCHAR szPath[MAX_PATH];
    const UINT n = ::GetSystemDirectoryW(szPath, MAX_PATH);
    const size_t length = std::wcslen(pszName);
    if (n == 0 || n + 1 + length >= MAX_PATH)
        return nullptr;
    szPath[n] = L'\\';
    std::wmemcpy(szPath + n + 1, pszName, length + 1);
    return ::LoadLibraryExW(szPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void MakeTopmostLayered(CWnd* pWnd, BYTE alpha)
{
    pWnd->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    ::SetWindowLongW(pWnd->m_hWnd, GWL_EXSTYLE, ::GetWindowLongW(pWnd->m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);

    using SetLayeredFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    HMODULE hUser32 = LoadSystemLibrary(g_pszLayeredModule);
    // GetProcAddress on a null module would search the program itself.
    auto pfn = hUser32 ? reinterpret_cast<SetLayeredFn>(reinterpret_cast<void*>(
                             ::GetProcAddress(hUser32, g_pszLayeredFunction)))
                       : nullptr;
    if (pfn)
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

int WindowDpi(HWND hWnd)
{
    using GetDpiFn = UINT(WINAPI*)(HWND);
    static const auto pfn = reinterpret_cast<GetDpiFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (pfn)
        if (const UINT dpi = pfn(hWnd))
            return static_cast<int>(dpi);
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

void MoveOffScreen(CWnd* pWnd)
{
    const RECT screen = VirtualScreenRect();
    pWnd->SetWindowPos(nullptr, screen.right, screen.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HandToScreen()
{
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

void SetExcludedFromCapture(CWnd* pWnd, bool excluded)
{
    static const bool canExclude = AfxWindowsIsAtLeast(10, 0, 19041);
    if (canExclude)
        ::SetWindowDisplayAffinity(pWnd->m_hWnd, excluded ? WDA_EXCLUDEFROMCAPTURE : WDA_NONE);
}

namespace {
// The compositor's library, if the system has one; never unloaded, as its
// functions are used once per capture.
HMODULE DwmApi()
{
    static const HMODULE hDwm = LoadSystemLibrary(L"dwmapi.dll");
    return hDwm;
}

template <typename Fn>
Fn DwmFunction(const char* pszName)
{
    HMODULE hDwm = DwmApi();
    return hDwm ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(hDwm, pszName))) : nullptr;
}
}  // namespace

namespace {
using GetAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

bool IsCloaked(HWND hWnd, GetAttributeFn pfn)
{
    constexpr DWORD kCloaked = 14;  // DWMWA_CLOAKED, Windows 8 and later
    DWORD cloaked = 0;
    return pfn && SUCCEEDED(pfn(hWnd, kCloaked, &cloaked, sizeof cloaked)) && cloaked != 0;
}

// A layered window that lets the mouse through is not what the user points
// at: an overlay, a notification's shade.
bool LetsTheMouseThrough(HWND hWnd)
{
    const LONG ex = ::GetWindowLongW(hWnd, GWL_EXSTYLE);
    return (ex & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT);
}

RECT SeenBounds(HWND hWnd, GetAttributeFn pfn)
{
    constexpr DWORD kExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS
    RECT window{}, extended{};
    ::GetWindowRect(hWnd, &window);
    const bool haveExtended = pfn && SUCCEEDED(pfn(hWnd, kExtendedFrameBounds, &extended, sizeof extended));
    return VisibleBounds(window, haveExtended ? &extended : nullptr);
}
}  // namespace

bool WindowBeneath(POINT pt, RECT& bounds)
{
    struct Search {
        POINT pt;
        GetAttributeFn pfn;
        RECT bounds;
        bool found;
    } search{pt, DwmFunction<GetAttributeFn>("DwmGetWindowAttribute"), {}, false};
    // Top-level windows come in the z-order, the topmost first.
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(lParam);
            DWORD process = 0;
            ::GetWindowThreadProcessId(hWnd, &process);
            if (process == ::GetCurrentProcessId() || !::IsWindowVisible(hWnd) || ::IsIconic(hWnd) ||
                IsCloaked(hWnd, s.pfn) || LetsTheMouseThrough(hWnd))
                return TRUE;
            const RECT seen = SeenBounds(hWnd, s.pfn);
            if (!::PtInRect(&seen, s.pt))
                return TRUE;
            s.bounds = seen;
            s.found = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    bounds = search.bounds;
    return search.found;
}

void DisableTransitions(CWnd* pWnd)
{
    using SetAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    constexpr DWORD kTransitionsForceDisabled = 3;
    if (auto pfn = DwmFunction<SetAttributeFn>("DwmSetWindowAttribute")) {
        const BOOL disabled = TRUE;
        pfn(pWnd->m_hWnd, kTransitionsForceDisabled, &disabled, sizeof disabled);
    }
}

LONGLONG PerformanceNow()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

namespace {
// Sleeps until ms milliseconds have passed since `since` on the performance
// counter.
void SleepUntilAfter(LONGLONG since, int ms)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    const LONGLONG until = since + frequency.QuadPart * ms / 1000;
    for (LONGLONG now = PerformanceNow(); now < until; now = PerformanceNow())
        ::Sleep(static_cast<DWORD>((until - now) * 1000 / frequency.QuadPart + 1));
}
}  // namespace

void WaitForScreenUpdate(LONGLONG left)
{
    // The windows beneath repaint what the program's windows uncovered, and
    // a compositor of the window system redraws, on their own time, and
    // nothing tells when: they get a moment, well below anything a person
    // notices. No compositor's word shortens it: DwmFlush says nothing of
    // other programs' drawing, and some (Wine's) returns at once.
    SleepUntilAfter(left, kScreenSettleMs);

    // Where the system composes the desktop, what the windows beneath drew
    // meanwhile reaches the screen with its next presentation. DwmFlush
    // returns at the next one; a pass already being composed may predate
    // the last of their drawing, the pass after it cannot. So two.
    using EnabledFn = HRESULT(WINAPI*)(BOOL*);
    using FlushFn = HRESULT(WINAPI*)();
    auto pfnEnabled = DwmFunction<EnabledFn>("DwmIsCompositionEnabled");
    auto pfnFlush = DwmFunction<FlushFn>("DwmFlush");
    BOOL composed = FALSE;
    if (pfnEnabled && pfnFlush && SUCCEEDED(pfnEnabled(&composed)) && composed && SUCCEEDED(pfnFlush()))
        pfnFlush();
}
