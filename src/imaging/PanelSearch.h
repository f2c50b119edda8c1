// The panels a program draws itself, found from its pixels alone: for a
// window with no child windows to ask, the rectangles its picture shows
// around a point. Free of any window system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/WinTypes.h"

// The smallest panel, each way: glyph strokes, bullets and dots of text
// fall below it; a check box does not.
constexpr int kPanelMinimum = 8;

// Panels around pt in a picture, innermost first: each contains pt, lies
// within the picture, is bounded on its four sides by straight edges, and
// strictly contains the one before it. Empty where no edge bounds pt.
//
// An edge is a change of colour across a line of pixels, sharp or spread
// over two (anti-aliased), or a line one or two pixels wide, along the
// side's whole length but for its corners (rounded ones too) and a few
// pixels of text touching it. A panel takes its border as it looks: a
// border line and an anti-aliased pixel belong to the panel, and a
// bevel or double line a pixel or two thick counts as one border.
// The picture's own sides bound panels too (the picture is the window's
// visible part), but the whole picture is never one. The sides tried are
// bounded, and so is the work, whatever the picture.
//
// Pixels are 32 bits, top-down, as a DIB section holds them: blue, green,
// red and a fourth byte that is ignored. stride is the bytes from one row's
// start to the next's (4 * width at least). RECTs exclude right and bottom.
std::vector<RECT> PanelsAround(const uint32_t* pixels, int width, int height, ptrdiff_t stride, POINT pt);
