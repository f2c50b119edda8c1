// The frame's geometry, free of any window system: where the tool window
// docks, where keys and a window under it put the frame, and what one paint
// of the frame draws.
#pragma once

#include <array>
#include <functional>
#include <string>

#include <vector>

#include "framework/WinTypes.h"
#include "windowing/Desktop.h"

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
// between the minimum and the largest, and some of its inside on a monitor,
// which the pointer that drags it by its inside never leaves.
struct FrameLimits {
    std::vector<Monitor> monitors;
    RECT border;  // the frame's border: the inside's distance from each edge
    SIZE minimum;
    SIZE maximum;
};

// The largest frame: the size the system reports for dragging, or where it
// reports none, the monitors' span with the frame's border around it; never
// below the minimum.
SIZE LargestFrame(SIZE reported, const std::vector<Monitor>& monitors, const RECT& border, SIZE minimum);

enum class ArrowKey { Left, Right, Up, Down };

// The frame's rectangle after an arrow key: moved a pixel, or 10 with Ctrl;
// with Shift, its right edge (Left, Right) or bottom edge (Up, Down) moved
// instead. A move goes no further than keeps some of the inside on a
// monitor; a size step stops at the minimum, the maximum, or there.
RECT FrameAfterKey(const RECT& frame, ArrowKey key, bool ctrl, bool shift, const FrameLimits& limits);

// The frame sized to a typed size, its top-left corner kept, within the
// minimum and the maximum, and as far onto a monitor as keys take it.
RECT FrameSizedTo(const RECT& frame, SIZE size, const FrameLimits& limits);

// The edge or corner a border drag moves, numbered as Windows numbers them
// (WMSZ_LEFT to WMSZ_BOTTOMRIGHT).
enum class SizingEdge { Left = 1, Right, Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

// What a border drag proposes, made to keep the width-to-height ratio of
// the frame as the drag began (within a pixel, rounding), led by the side
// the drag moves most, and within the minimum and the maximum; the sides
// across from those dragged stay where they are.
RECT FrameKeepingRatio(const RECT& start, const RECT& proposed, SizingEdge edge, const FrameLimits& limits);

// The loupe on the edge being placed: which pixel it centres on and marks
// (the capture's edge pixel, the last inside), for a frame after a step.
enum class LoupeOn { RightEdge, BottomEdge, Corner };
POINT LoupeEdgePixel(const RECT& frame, LoupeOn on);
// The same for a border drag of an edge or corner.
POINT LoupeEdgePixel(const RECT& frame, SizingEdge edge);

// The loupe's layout at a scale: the screen pixels it shows each way (odd,
// so that one is the middle), the size of each on the loupe (at least 6,
// 8 at 100 %) and the loupe window's size, with a line of text below.
struct LoupeLayout {
    int pixels, zoom;
    SIZE window;
};
LoupeLayout LoupeLayoutFor(int dpi);

// Where the loupe window of that size goes for the edge pixel: beside the
// pixels it shows, on the same monitor, covering neither them, the edges
// through the edge pixel nor the tool window; the first place that does,
// of the four corners around them (below right, below left, above right,
// above left, so that it flips where there is no room), else the one that
// covers least of them. Where it stands already (current), if that place
// still covers nothing, it stays: a loupe that jumps with each step is
// hard to read.
RECT PlaceLoupe(POINT edgePixel, const LoupeLayout& layout, const RECT& frame, const RECT& tool,
                const RECT& monitor, const RECT& current = RECT{});

// Whether an arrow key that Windows reports without Shift was pressed with
// Shift all the same: with NumLock on, Shift turns the keypad's digits into
// arrows, and Windows lets Shift go for them. Such an arrow comes from the
// keypad (not an extended key) while NumLock is on.
bool ShiftedByNumLock(bool extendedKey, bool numLockOn);

// The frame fitted to the window a double-click at pt points at, the
// topmost of windows that the user sees there (not this program's, not
// hidden, minimised, cloaked or one the mouse goes through): its visible
// bounds on its monitor; the monitor under the pointer for the desktop's
// own windows; the work area of its monitor for a maximised window. A
// window smaller than the minimum gives a frame grown towards the inside
// of its monitor. Never a pixel that no monitor shows, and within the
// limits. False when no window is there.
bool FrameFittedAt(POINT pt, const std::vector<SeenWindow>& windows, const FrameLimits& limits, RECT& frame);

// The frame's size as it is shown: "640 × 480".
std::wstring SizeReadout(const RECT& frame);
// The countdown's seconds as they are shown: "5".
std::wstring SecondsReadout(int seconds);
// A screen pixel's coordinates as the loupe shows them: "1279, 400".
std::wstring PixelReadout(POINT pixel);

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
