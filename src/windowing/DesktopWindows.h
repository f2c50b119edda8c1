// The monitors and top-level windows as the system reports them, for the
// frame's keys and its fit to the window beneath the pointer.
#pragma once

#include <vector>

#include "Desktop.h"

// Every monitor, the main one first.
std::vector<Monitor> DesktopMonitors();
// The bounds of the monitor that shows pt, or the nearest one.
RECT MonitorBoundsAt(POINT pt);

// Every child window of hWnd, each after its parent, and hWnd's client
// area in screen coordinates.
std::vector<SeenChild> ChildWindows(HWND hWnd);
RECT ClientOnScreen(HWND hWnd);

// The shown, not minimised top-level windows whose rectangles hold pt, in
// the z-order, the topmost first, down to the one that the system would
// give a click at pt (marked), as if hThrough (the frame under the pointer)
// let the mouse through; past it only where the fit would pass it over.
std::vector<SeenWindow> TopLevelWindows(POINT pt, HWND hThrough);
