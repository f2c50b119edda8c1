// The frame fitted to what a double-click points at. Free of any window
// system.
#pragma once

#include <vector>

#include "FrameLimits.h"

// The frame fitted to the window a double-click at pt points at, the
// topmost of windows that the user sees there (not this program's, not
// hidden, minimised, cloaked or one the mouse goes through): its visible
// bounds on its monitor; the monitor under the pointer for the desktop's
// own windows; the work area of its monitor for a maximised window. A
// window smaller than the minimum gives a frame grown towards the inside
// of its monitor. Never a pixel that no monitor shows, and within the
// limits. False when no window is there.
bool FrameFittedAt(POINT pt, const std::vector<SeenWindow>& windows, const FrameLimits& limits, RECT& frame);
