// Leaving the screen for a grab, and waiting until the screen shows it.
#pragma once

#include "framework/Wnd.h"

// Moves the window beyond the bottom-right corner of the virtual screen, off
// every monitor, keeping its size, activation and place in the z-order.
void MoveOffScreen(HWND hWnd);

// Hands the program's window moves and drawing to the screen now: some
// systems (Wine among them) pass them on only when the thread next looks at
// its queue, which the grab does not do.
void SubmitWindowChanges();

// The performance counter now: when the program's windows left the screen.
LONGLONG PerformanceNow();

// A composited desktop shows a window for a while after it is hidden or
// destroyed, and the screen grab reads what the screen shows. The frame
// therefore leaves without the closing animation, and the capture, whose
// windows left the screen at the counter's leftAt, waits until the screen
// shows them gone: at least kScreenSettleMs after that, whatever anything
// reports, and where the system composes the desktop, two of its passes
// after that. The compositor is looked up at run time.
void DisableTransitions(HWND hWnd);
void WaitForScreenUpdate(LONGLONG leftAt);
// 20 ms is the shortest wait found clean under both Wines with two busy
// loops on the processors, over windows that repaint themselves and under
// a fading and a shadowing compositor; at 10 ms windows were still seen
// (bench/settle-sweep).
#ifndef VISTREL_SETTLE_MS  // set otherwise only by that benchmark
#define VISTREL_SETTLE_MS 20
#endif
constexpr int kScreenSettleMs = VISTREL_SETTLE_MS;
