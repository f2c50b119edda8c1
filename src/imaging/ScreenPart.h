// What the screen grab reads of a capture rectangle: only the part that lies
// on the screen. The block transfer of a rectangle that leaves the screen
// copies nothing at all on some systems, the part on the screen included;
// the rest of the capture stays black. Free of any window system.
#pragma once

#include "../framework/WinTypes.h"

struct ScreenPart {
    RECT source;  // screen coordinates; empty when nothing is on the screen
    POINT dest;   // where the part goes in the capture's bitmap
    bool whole;   // the whole capture is on the screen
};

// capture and screen in screen coordinates, right and bottom exclusive.
ScreenPart OnScreenPart(const RECT& capture, const RECT& screen);

inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

#ifdef _WIN32
// The rectangle of all monitors together, in screen coordinates.
RECT VirtualScreenRect();
#endif
