// The frame's geometry, free of any window system: where the tool window
// docks, and what one paint of the frame draws.
#pragma once

#include <array>

#include "framework/WinTypes.h"

// The tool window's new rectangle, keeping its size: against the frame's
// left edge, or its right edge when the left would fall below x 0. The top
// follows the frame's, unclamped.
RECT DockToolWindow(const RECT& tool, const RECT& frame);

struct Stroke {
    int x0, y0, x1, y1;
};

struct FrameDrawing {
    RECT circle;                      // ellipse bounding box
    Stroke centreLine;                // drawn over the circle
    std::array<Stroke, 8> corners;    // in drawing order
};

// For a client area of w x h; the centre is rounded down.
FrameDrawing FrameDrawingFor(int w, int h);
