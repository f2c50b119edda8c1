#include "LoupePlacement.h"

#include <algorithm>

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

RECT PlaceLoupe(POINT p, const LoupeLayout& layout, const RECT& frame, const RECT& tool, const RECT& monitor,
                const RECT& current)
{
    const LONG half = layout.pixels / 2, gap = layout.zoom;
    const RECT shown{p.x - half, p.y - half, p.x + half + 1, p.y + half + 1};
    // The edges through the edge pixel, as far as the frame reaches.
    const RECT column{p.x, frame.top, p.x + 1, frame.bottom}, row{frame.left, p.y, frame.right, p.y + 1};
    const LONG w = layout.window.cx, h = layout.window.cy;
    const RECT places[] = {
        {shown.right + gap, shown.bottom + gap, shown.right + gap + w, shown.bottom + gap + h},
        {shown.left - gap - w, shown.bottom + gap, shown.left - gap, shown.bottom + gap + h},
        {shown.right + gap, shown.top - gap - h, shown.right + gap + w, shown.top - gap},
        {shown.left - gap - w, shown.top - gap - h, shown.left - gap, shown.top - gap},
    };
    const auto covered = [&](const RECT& r) {
        return OverlapArea(r, shown) + OverlapArea(r, column) + OverlapArea(r, row) + OverlapArea(r, tool);
    };
    const auto onMonitor = [&](const RECT& r) {
        return r.left >= monitor.left && r.top >= monitor.top && r.right <= monitor.right && r.bottom <= monitor.bottom;
    };
    const bool sameSize = current.right - current.left == w && current.bottom - current.top == h;
    if (sameSize && onMonitor(current) && covered(current) == 0)
        return current;
    for (const RECT& r : places)
        if (onMonitor(r) && covered(r) == 0)
            return r;
    // No place is clear: the one on the monitor that covers least, moved
    // onto it where it hangs past.
    const RECT* best = &places[0];
    for (const RECT& r : places)
        if (covered(r) + (onMonitor(r) ? 0 : Area{1} << 60) < covered(*best) + (onMonitor(*best) ? 0 : Area{1} << 60))
            best = &r;
    RECT r = *best;
    const LONG dx = r.left < monitor.left ? monitor.left - r.left : r.right > monitor.right ? monitor.right - r.right : 0;
    const LONG dy = r.top < monitor.top ? monitor.top - r.top : r.bottom > monitor.bottom ? monitor.bottom - r.bottom : 0;
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
