#include "ScreenSettle.h"

#include <dwmapi.h>

#include "Compositor.h"
#include "imaging/ScreenPart.h"

void MoveOffScreen(HWND hWnd)
{
    const RECT screen = VirtualScreenRect();
    ::SetWindowPos(hWnd, nullptr, screen.right, screen.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SubmitWindowChanges()
{
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

void DisableTransitions(HWND hWnd)
{
    using SetAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    if (auto pfn = CompositorFunction<SetAttributeFn>("DwmSetWindowAttribute")) {
        const BOOL disabled = TRUE;
        pfn(hWnd, DWMWA_TRANSITIONS_FORCEDISABLED, &disabled, sizeof disabled);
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

void WaitForScreenUpdate(LONGLONG leftAt)
{
    // The windows beneath repaint what the program's windows uncovered, and
    // a compositor of the window system redraws, on their own time, and
    // nothing tells when: they get a moment, well below anything a person
    // notices. No compositor's word shortens it: DwmFlush says nothing of
    // other programs' drawing, and some (Wine's) returns at once.
    SleepUntilAfter(leftAt, kScreenSettleMs);

    // Where the system composes the desktop, what the windows beneath drew
    // meanwhile reaches the screen with its next presentation. DwmFlush
    // returns at the next one; a pass already being composed may predate
    // the last of their drawing, the pass after it cannot. So two.
    using EnabledFn = HRESULT(WINAPI*)(BOOL*);
    using FlushFn = HRESULT(WINAPI*)();
    auto pfnEnabled = CompositorFunction<EnabledFn>("DwmIsCompositionEnabled");
    auto pfnFlush = CompositorFunction<FlushFn>("DwmFlush");
    BOOL composed = FALSE;
    if (pfnEnabled && pfnFlush && SUCCEEDED(pfnEnabled(&composed)) && composed && SUCCEEDED(pfnFlush()))
        pfnFlush();
}
