// What the tool window, the frame and the capture share of the window
// system: topmost and layered set-up, the tool window's corner, moves that
// survive a change of scale, the DPI, leaving the screen and waiting until
// the screen shows it, and system libraries loaded from the system folder.
#pragma once

#include "framework/Wnd.h"

// Topmost without moving, WS_EX_LAYERED added, and the opacity set through
// SetLayeredWindowAttributes looked up at run time; when that function is
// missing a message box says so and the set-up goes on.
void MakeTopmostLayered(CWnd* pWnd, BYTE alpha);

// Puts the window's bottom-right corner on the desktop window's.
void PlaceBottomRight(CWnd* pWnd);

// Moves the window, keeping its size, to the rectangle that place gives for
// its current one. Arriving on a monitor of another scale, a window is
// rescaled by the system on the way: it is then placed once more, at its
// new size.
template <typename Place>
void MoveSettled(CWnd* pWnd, Place place)
{
    RECT r;
    pWnd->GetWindowRect(&r);
    for (int pass = 0; pass < 2; ++pass) {
        const LONG w = r.right - r.left, h = r.bottom - r.top;
        const RECT to = place(r);
        pWnd->MoveWindow(to.left, to.top, to.right - to.left, to.bottom - to.top, TRUE);
        pWnd->GetWindowRect(&r);
        if (r.right - r.left == w && r.bottom - r.top == h)
            break;
    }
}

// The window's dots per inch: its monitor's where the system can say for a
// window (GetDpiForWindow, Windows 10 version 1607 and later), else the
// system's.
int WindowDpi(HWND hWnd);

// Moves the window beyond the bottom-right corner of the virtual screen, off
// every monitor, keeping its size, activation and place in the z-order.
void MoveOffScreen(CWnd* pWnd);

// Hands the program's window moves and drawing to the screen now: some
// systems (Wine among them) pass them on only when the thread next looks at
// its queue, which the grab does not do.
void HandToScreen();

// Leaves the window out of every screen capture, this program's own
// included, or shows it in them again, where the system can leave a window
// out (Windows 10 version 2004 and later); elsewhere nothing changes, since
// earlier systems would show it black instead. Asked for only while the
// program grabs the screen: a screen share or a recording must see the
// frame while the user places it.
void SetExcludedFromCapture(CWnd* pWnd, bool excluded);

// The top-level window that the user sees at pt beneath this program's own
// windows: the first in the z-order that is shown, not minimised, not
// cloaked by the compositor (on another virtual desktop, say) and not one
// the mouse goes through; bounds gets its visible bounds (VisibleBounds).
// False when there is none.
bool WindowBeneath(POINT pt, RECT& bounds);

// The performance counter now: when the program's windows left the screen.
LONGLONG PerformanceNow();

// A composited desktop shows a window for a while after it is hidden or
// destroyed, and the screen grab reads what the screen shows. The frame
// therefore leaves without the closing animation, and the capture, whose
// windows have left the screen at `left`, waits until the screen shows them
// gone: at least kScreenSettleMs after `left`, whatever anything reports,
// and where the system composes the desktop, two of its passes after that.
// The compositor is looked up at run time.
void DisableTransitions(CWnd* pWnd);
void WaitForScreenUpdate(LONGLONG left);
// 20 ms is the shortest wait found clean under both Wines with two busy
// loops on the processors, over windows that repaint themselves and under
// a fading and a shadowing compositor; at 10 ms windows were still seen
// (bench/settle-sweep).
#ifndef VISTREL_SETTLE_MS  // set otherwise only by that benchmark
#define VISTREL_SETTLE_MS 20
#endif
constexpr int kScreenSettleMs = VISTREL_SETTLE_MS;

// A system library, loaded from the system folder only: a library of the
// same name planted beside the program, or in the current folder, is never
// loaded. Null when it cannot be loaded. pszName carries its extension.
HMODULE LoadSystemLibrary(LPCWSTR pszName);

// Where the layered-window function is looked up; tests point it elsewhere.
extern LPCWSTR g_pszLayeredModule;
extern const char* g_pszLayeredFunction;
