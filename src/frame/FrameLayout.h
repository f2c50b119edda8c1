// What one paint of the frame draws, at a scale: its marks and where its
// readout goes. Free of any window system.
#pragma once

#include <array>
#include <functional>

#include "framework/WinTypes.h"

// A length of pixels at 100 % as pixels at dpi, rounded to the nearest.
int ScaledForDpi(int pixels, int dpi);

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

// Artwork drawn at 100 %, 150 % and 200 %: which drawing a picture of cx x
// cy pixels at 100 % is shown from at dpi (the smallest that is not
// smaller than the scale asks, else the largest), and at what size.
enum class ArtDrawing { At100, At150, At200 };
struct ArtChoice {
    ArtDrawing drawing;
    int cx, cy;
};
ArtChoice ArtworkFor(int cx, int cy, int dpi);

// The readout's text height at 100 %, in pixels (9 points).
constexpr int kReadoutPixels = 12;

// How a paint of a w x h client area lays out the marks and the readout:
// both at one scale, the display's (dpi) where the readout fits clear of
// the marks there, else the largest in steps of 25 % (of 96 DPI) down to
// 100 % at which it does; and the readout's box, below the circle, at that
// scale. Where not even 100 % leaves it room, marks at 100 % and no
// readout. measure gives the readout's size at a scale; it is called for
// each scale tried, the largest first.
struct FrameLayout {
    int dpi;
    RECT readout;
    bool showReadout;
};
FrameLayout LayOutFrame(int w, int h, int dpi, const std::function<SIZE(int dpi)>& measure);
