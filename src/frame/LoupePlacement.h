// The loupe on the edge being placed: which pixel it shows, its size at a
// scale and where its window goes. Free of any window system.
#pragma once

#include <optional>

#include "SizingEdge.h"
#include "framework/WinTypes.h"

// Which pixel it centres on and marks (the capture's edge pixel, the last
// inside), for a frame after a step.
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

// Where the loupe window of that size goes for the edge pixel: on the
// same monitor, never over the frame or the pixels it shows, and where it
// can be, not over the tool window either. The first such place of the
// corners around the pixels (below right, below left, above right, above
// left, so that it flips where there is no room), else beside the frame
// level with the pixel. Where it stands already (current), if that place
// still covers nothing, it stays: a loupe that jumps with each step is hard
// to read. None where no place on the monitor is clear of the frame.
std::optional<RECT> PlaceLoupe(POINT edgePixel, const LoupeLayout& layout, const RECT& frame, const RECT& tool,
                              const RECT& monitor, const RECT& current = RECT{});
