// Where the tool window stands: docked beside the frame, or in its corner;
// and where the first press puts the frame. Free of any window system.
#pragma once

#include "framework/WinTypes.h"

// The tool window's new rectangle, keeping its size: against the frame's
// left edge, or its right edge when the left would fall below x 0. The top
// follows the frame's, unclamped.
RECT DockToolWindow(const RECT& tool, const RECT& frame);

// Where the first press puts the tool window beside the frame it has just
// opened: against the frame's left edge, tops equal, even where that is off
// the screen (a narrow desktop); the frame's own moves then apply the rule
// above.
RECT DockToLeftEdge(const RECT& tool, const RECT& frame);

// Where a w x h frame goes on a desktop whose window rectangle ends at
// (right, bottom): each of the four terms halved on its own, truncating, so
// a 181-pixel frame on 1920 pixels starts at 870, not 869.
POINT CentredOrigin(LONG right, LONG bottom, int w, int h);
