// The frame's geometry, free of any window system: where the tool window
// docks, and what one paint of the frame draws.
#pragma once

#include <array>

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
