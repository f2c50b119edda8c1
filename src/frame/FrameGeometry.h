// The frame's geometry, free of any window system: where the tool window
// docks, where keys and a window under it put the frame, and what one paint
// of the frame draws.
#pragma once

#include <array>
#include <functional>
#include <string>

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

struct Stroke {
    int x0, y0, x1, y1;
};

struct FrameDrawing {
    RECT circle;                      // ellipse bounding box
    Stroke centreLine;                // drawn over the circle
    std::array<Stroke, 8> corners;    // in drawing order
    int penWidth;
};

// For a client area of w x h pixels on a display of dpi dots per inch (96
// at 100 %): the marks' lengths, insets and pen grow with the scale, as the
// rest of the screen does; the centre is rounded down.
FrameDrawing FrameDrawingFor(int w, int h, int dpi = 96);

// A length of pixels at 100 % as pixels at dpi, rounded to the nearest.
int ScaledForDpi(int pixels, int dpi);

// Artwork drawn at 100 %, 150 % and 200 %: which drawing a picture of cx x
// cy pixels at 100 % is shown from at dpi (the smallest that is not
// smaller than the scale asks, else the largest), and at what size.
enum class ArtDrawing { At100, At150, At200 };
struct ArtChoice {
    ArtDrawing drawing;
    int cx, cy;
};
ArtChoice ArtworkFor(int cx, int cy, int dpi);

// The smallest frame, in pixels at any scale.
constexpr int kFrameMinimum = 150;

// Where the frame may be, as the system lets the mouse put it: its size
// between the minimum and the system's largest tracking size, and some of
// its inside on the virtual screen, which the pointer that drags it by its
// inside never leaves.
struct FrameLimits {
    RECT screen;  // the virtual screen
    RECT border;  // the frame's border: the inside's distance from each edge
    SIZE minimum;
    SIZE maximum;
};

enum class ArrowKey { Left, Right, Up, Down };

// The frame's rectangle after an arrow key: moved a pixel, or 10 with Ctrl;
// with Shift, its right edge (Left, Right) or bottom edge (Up, Down) moved
// instead. A move stops where the last of the inside would leave the
// screen; a size step at the minimum, the maximum, or there.
RECT FrameAfterKey(const RECT& frame, ArrowKey key, bool ctrl, bool shift, const FrameLimits& limits);

// A window's bounds as the user sees them: its extended frame bounds, which
// leave out the invisible resize borders and the shadow of Windows 10 and
// later, where the system gives them (extended is not null), else its
// window rectangle.
RECT VisibleBounds(const RECT& window, const RECT* extended);

// The frame fitted to a window's visible bounds: the same rectangle, no
// smaller than the minimum from its top-left corner, within the limits.
RECT FrameFittedTo(const RECT& bounds, const FrameLimits& limits);

// The frame's size as it is shown: "640 × 480".
std::wstring SizeReadout(const RECT& frame);

// The readout's text height at 100 %, in pixels (9 points).
constexpr int kReadoutPixels = 12;

// How a paint of a w x h client area lays out the marks and the readout:
// both at one scale, the display's (dpi) where the readout fits clear of
// the marks there, else the largest in steps of 25 % down to 100 % at which
// it does; and the readout's box, below the circle, at that scale. measure
// gives the readout's size at a scale; it is called for each scale tried,
// the largest first, and last for the scale chosen.
struct FrameLayout {
    int dpi;
    RECT readout;
};
FrameLayout LayOutFrame(int w, int h, int dpi, const std::function<SIZE(int dpi)>& measure);
