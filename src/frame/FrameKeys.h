// The frame placed to the pixel: arrow keys, a typed size and a border
// dragged with Shift. Free of any window system.
#pragma once

#include "FrameLimits.h"
#include "SizingEdge.h"

enum class ArrowKey { Left, Right, Up, Down };

// The frame's rectangle after an arrow key: moved a pixel, or 10 with Ctrl;
// with Shift, its right edge (Left, Right) or bottom edge (Up, Down) moved
// instead. A move goes no further than keeps some of the inside on a
// monitor; a size step stops at the minimum, the maximum, or there.
RECT FrameAfterKey(const RECT& frame, ArrowKey key, bool ctrl, bool shift, const FrameLimits& limits);

// The frame sized to a typed size, its top-left corner kept, within the
// minimum and the maximum, and as far onto a monitor as keys take it.
RECT FrameSizedTo(const RECT& frame, SIZE size, const FrameLimits& limits);

// What a border drag proposes, made to keep the width-to-height ratio of
// the frame as the drag began (within a pixel, rounding), led by the side
// the drag moves most, and within the minimum and the maximum; the sides
// across from those dragged stay where they are.
RECT FrameKeepingRatio(const RECT& start, const RECT& proposed, SizingEdge edge, const FrameLimits& limits);

// Whether an arrow key that Windows reports without Shift was pressed with
// Shift all the same: with NumLock on, Shift turns the keypad's digits into
// arrows, and Windows lets Shift go for them. Such an arrow comes from the
// keypad (not an extended key) while NumLock is on.
bool ShiftedByNumLock(bool extendedKey, bool numLockOn);
