#include "FrameLayout.h"

#include <algorithm>

#include "RectMath.h"

using rect_math::Overlap;

int ScaledForDpi(int pixels, int dpi)
{
    return (pixels * dpi + 48) / 96;
}

FrameDrawing FrameDrawingFor(int w, int h, int dpi)
{
    const auto s = [dpi](int pixels) { return ScaledForDpi(pixels, dpi); };
    const int cx = w / 2, cy = h / 2, r = s(25);
    FrameDrawing d;
    d.circle = RECT{cx - r, cy - r, cx + r, cy + r};
    d.centreLine = Stroke{cx - r, cy, cx + r, cy};
    // Arms running right or down end at 50; arms running left or up end 60
    // from the far edge.
    const int in = s(10), reach = s(50), reachFar = s(60);
    d.corners = {{
        {in, in, reach, in},
        {in, in, in, reach},
        {w - in, in, w - reachFar, in},
        {w - in, in, w - in, reach},
        {in, h - in, in, h - reachFar},
        {in, h - in, reach, h - in},
        {w - in, h - in, w - reachFar, h - in},
        {w - in, h - in, w - in, h - reachFar},
    }};
    d.penWidth = s(2);
    return d;
}

ArtChoice ArtworkFor(int cx, int cy, int dpi)
{
    const ArtDrawing drawing = dpi <= 96 ? ArtDrawing::At100 : dpi <= 144 ? ArtDrawing::At150 : ArtDrawing::At200;
    return ArtChoice{drawing, ScaledForDpi(cx, dpi), ScaledForDpi(cy, dpi)};
}

namespace {
RECT Grown(const RECT& r, int by) { return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// How far a mark's pen reaches beyond its line, round ends included.
int PenReach(const FrameDrawing& d) { return d.penWidth / 2 + 1; }

RECT StrokeBox(const Stroke& s, int reach)
{
    return Grown(RECT{std::min(s.x0, s.x1), std::min(s.y0, s.y1), std::max(s.x0, s.x1), std::max(s.y0, s.y1)},
                 reach);
}

// The readout's box at a scale: centred below the circle, a margin from it.
RECT ReadoutBox(const FrameDrawing& d, int w, SIZE text, int margin)
{
    const LONG left = w / 2 - text.cx / 2;
    const LONG top = d.circle.bottom + PenReach(d) + margin;
    return RECT{left, top, left + text.cx, top + text.cy};
}

// Whether the box, with its margin, lies in the client area and clear of
// every mark.
bool Clear(const RECT& box, int margin, const FrameDrawing& d, int w, int h)
{
    const RECT around = Grown(box, margin);
    if (around.left < 0 || around.top < 0 || around.right > w || around.bottom > h)
        return false;
    if (Overlap(around, Grown(d.circle, PenReach(d))))
        return false;
    return std::none_of(d.corners.begin(), d.corners.end(),
                        [&](const Stroke& s) { return Overlap(around, StrokeBox(s, PenReach(d))); });
}
}  // namespace

FrameLayout LayOutFrame(int w, int h, int dpi, const std::function<SIZE(int dpi)>& measure)
{
    // The display's scale, then each multiple of 24 DPI below it, down to
    // 96: 110 DPI tries 110 and 96, 168 tries 168, 144, 120 and 96.
    constexpr int kLowest = 96, kStep = 24, kHighest = 960;
    for (int at = std::min(dpi, kHighest);; at = std::max(kLowest, (at - 1) / kStep * kStep)) {
        const FrameDrawing d = FrameDrawingFor(w, h, at);
        const SIZE text = measure(at);
        const int margin = ScaledForDpi(2, at);
        if (const RECT box = ReadoutBox(d, w, text, margin); Clear(box, margin, d, w, h))
            return FrameLayout{at, box, true};
        if (at > kLowest)
            continue;
        // The smallest frame at the lowest scale: the readout may do
        // without its margin, never touch a mark.
        if (const RECT box = ReadoutBox(d, w, text, 0); Clear(box, 0, d, w, h))
            return FrameLayout{at, box, true};
        return FrameLayout{at, RECT{}, false};
    }
}
