// The scale a window is shown at, and what the system derives from it.
#pragma once

#include <windows.h>

// The window's dots per inch: its monitor's where the system can say for a
// window (GetDpiForWindow, Windows 10 version 1607 and later), else the
// system's.
int WindowDpi(HWND hWnd);

// The dots per inch of the monitor that shows pt (or the nearest): its own
// where the system gives one per monitor (Windows 8.1 and later), else the
// system's.
int MonitorDpiAt(POINT pt);

// The largest size the system lets the user drag a sizable window to, at
// the window's scale where the system can say for one (1607 and later),
// else at the system's. Either may be 0 where the system says nothing.
SIZE LargestTrackingSize(HWND hWnd);
