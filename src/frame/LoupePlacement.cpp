#include "LoupePlacement.h"

#include <algorithm>
#include <optional>

#include "FrameLayout.h"
#include "RectMath.h"

using namespace rect_math;

POINT LoupeEdgePixel(const RECT& frame, LoupeOn on)
{
    return LoupeEdgePixel(frame, on == LoupeOn::RightEdge    ? SizingEdge::Right
                                 : on == LoupeOn::BottomEdge ? SizingEdge::Bottom
                                                             : SizingEdge::BottomRight);
}

POINT LoupeEdgePixel(const RECT& frame, SizingEdge edge)
{
    const Sides s = SidesOf(edge);
    const LONG midX = static_cast<LONG>((Int64{frame.left} + frame.right) / 2);
    const LONG midY = static_cast<LONG>((Int64{frame.top} + frame.bottom) / 2);
    return POINT{s.left ? frame.left : s.right ? frame.right - 1 : midX,
                 s.top ? frame.top : s.bottom ? frame.bottom - 1 : midY};
}

LoupeLayout LoupeLayoutFor(int dpi)
{
    constexpr int kPixels = 21;
    const int zoom = std::max(6, ScaledForDpi(8, dpi));
    const int side = kPixels * zoom;
    return LoupeLayout{kPixels, zoom, SIZE{side, side + ScaledForDpi(18, dpi)}};
}

std::optional<RECT> PlaceLoupe(POINT p, const LoupeLayout& layout, const RECT& frame, const RECT& tool,
                              const RECT& monitor, const RECT& current)
{
    const LONG half = layout.pixels / 2, gap = layout.zoom;
    const RECT shown{p.x - half, p.y - half, p.x + half + 1, p.y + half + 1};
    const LONG w = layout.window.cx, h = layout.window.cy;
    // Clear of the frame and the pixels shown by a gap: beside the edge,
    // beyond the pixels that reach past it.
    const LONG right = std::max(shown.right, frame.right) + gap, left = std::min(shown.left, frame.left) - gap;
    const LONG below = std::max(shown.bottom, frame.bottom) + gap, above = std::min(shown.top, frame.top) - gap;
    const auto along = [](LONG centre, LONG size, LONG from, LONG to) {
        return std::clamp<LONG>(centre - size / 2, from, std::max(from, to - size));
    };
    const LONG x = along(p.x, w, monitor.left, monitor.right), y = along(p.y, h, monitor.top, monitor.bottom);
    const RECT places[] = {
        // The corners around the pixels shown, so that it flips where
        // there is no room...
        {shown.right + gap, shown.bottom + gap, shown.right + gap + w, shown.bottom + gap + h},
        {shown.left - gap - w, shown.bottom + gap, shown.left - gap, shown.bottom + gap + h},
        {shown.right + gap, shown.top - gap - h, shown.right + gap + w, shown.top - gap},
        {shown.left - gap - w, shown.top - gap - h, shown.left - gap, shown.top - gap},
        // ...else beside the frame, level with the pixel.
        {right, y, right + w, y + h},
        {x, below, x + w, below + h},
        {left - w, y, left, y + h},
        {x, above - h, x + w, above},
    };
    const auto clear = [&](const RECT& r) {
        return r.left >= monitor.left && r.top >= monitor.top && r.right <= monitor.right &&
               r.bottom <= monitor.bottom && !Overlap(r, frame) && !Overlap(r, shown);
    };
    const bool sameSize = current.right - current.left == w && current.bottom - current.top == h;
    if (sameSize && clear(current) && !Overlap(current, tool))
        return current;
    // The first that covers nothing else either; else the one that covers
    // least of the tool window; none where every place is over the frame
    // or off the monitor.
    std::optional<RECT> best;
    for (const RECT& r : places)
        if (clear(r) && (!best || OverlapArea(r, tool) < OverlapArea(*best, tool))) {
            best = r;
            if (!Overlap(r, tool))
                break;
        }
    return best;
}
