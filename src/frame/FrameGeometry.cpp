#include "FrameGeometry.h"

#include <algorithm>
#include <string>
#include <cstdint>

POINT CentredOrigin(LONG right, LONG bottom, int w, int h)
{
    return POINT{right / 2 - w / 2, bottom / 2 - h / 2};
}

RECT DockToolWindow(const RECT& tool, const RECT& frame)
{
    const LONG w = tool.right - tool.left;
    const LONG h = tool.bottom - tool.top;
    LONG x = frame.left - w;
    if (x < 0)
        x = frame.right;
    return RECT{x, frame.top, x + w, frame.top + h};
}

RECT DockToLeftEdge(const RECT& tool, const RECT& frame)
{
    const LONG w = tool.right - tool.left;
    return RECT{frame.left - w, frame.top, frame.left, frame.top + (tool.bottom - tool.top)};
}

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
// Arithmetic in 64 bits, so that no rectangle a window reports overflows.
using Wide = long long;

LONG Narrow(Wide v) { return static_cast<LONG>(std::clamp<Wide>(v, INT32_MIN, INT32_MAX)); }

Wide Extent(LONG from, LONG to) { return std::max<Wide>(0, Wide{to} - from); }

// A size within the limits; the minimum wins over a smaller maximum.
Wide Limited(Wide size, LONG minimum, LONG maximum) { return std::max<Wide>(minimum, std::min<Wide>(size, maximum)); }

// One axis of the frame: where it starts and how long it is; and of the
// limits: its border before and after the inside, the screen's span and the
// sizes it may have.
struct Axis {
    Wide origin, size;
    LONG before, after, lo, hi, minimum, maximum;

    bool Reachable() const { return origin + before < hi && origin + size - after > lo; }
    // The origin moved as little as keeps some of the inside on the screen.
    Wide Reached() const { return std::max(Wide{lo} - size + after + 1, std::min(origin, Wide{hi} - before - 1)); }
};

Axis Horizontal(const RECT& r, const FrameLimits& l)
{
    return {r.left, Limited(Extent(r.left, r.right), l.minimum.cx, l.maximum.cx), l.border.left, l.border.right,
            l.screen.left, l.screen.right, l.minimum.cx, l.maximum.cx};
}

Axis Vertical(const RECT& r, const FrameLimits& l)
{
    return {r.top, Limited(Extent(r.top, r.bottom), l.minimum.cy, l.maximum.cy), l.border.top, l.border.bottom,
            l.screen.top, l.screen.bottom, l.minimum.cy, l.maximum.cy};
}

RECT RectOf(const Axis& x, const Axis& y)
{
    return RECT{Narrow(x.origin), Narrow(y.origin), Narrow(x.origin + x.size), Narrow(y.origin + y.size)};
}
}  // namespace

RECT FrameAfterKey(const RECT& frame, ArrowKey key, bool ctrl, bool shift, const FrameLimits& limits)
{
    Axis x = Horizontal(frame, limits), y = Vertical(frame, limits);
    Axis& axis = key == ArrowKey::Left || key == ArrowKey::Right ? x : y;
    const Wide step = (key == ArrowKey::Left || key == ArrowKey::Up ? -1 : 1) * (ctrl ? 10 : 1);
    if (!shift) {
        axis.origin += step;
        axis.origin = axis.Reached();
        return RectOf(x, y);
    }
    const bool reachable = axis.Reachable();
    axis.size = Limited(axis.size + step, axis.minimum, axis.maximum);
    if (reachable)  // the last of the inside stays on the screen
        axis.size = std::max(axis.size, Wide{axis.lo} - axis.origin + axis.after + 1);
    return RectOf(x, y);
}

RECT VisibleBounds(const RECT& window, const RECT* extended)
{
    return extended && extended->right > extended->left && extended->bottom > extended->top ? *extended : window;
}

RECT FrameFittedTo(const RECT& bounds, const FrameLimits& limits)
{
    Axis x = Horizontal(bounds, limits), y = Vertical(bounds, limits);
    x.origin = x.Reached();
    y.origin = y.Reached();
    return RectOf(x, y);
}

namespace {
// The narrow conversion, widened: the library's wide formatting would bring
// the whole of its wide-character output into the program.
std::wstring Decimal(Wide v)
{
    const std::string digits = std::to_string(v);
    return std::wstring(digits.begin(), digits.end());
}
}  // namespace

std::wstring SizeReadout(const RECT& frame)
{
    return Decimal(Wide{frame.right} - frame.left) + L" \u00D7 " + Decimal(Wide{frame.bottom} - frame.top);
}

namespace {
bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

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
    constexpr int kLowest = 96, kStep = 24, kHighest = 960;
    for (int at = std::min(dpi, kHighest);; at -= kStep) {
        const FrameDrawing d = FrameDrawingFor(w, h, at);
        const int margin = ScaledForDpi(2, at);
        const FrameLayout layout{at, ReadoutBox(d, w, measure(at), margin)};
        if (at - kStep < kLowest || Clear(layout.readout, margin, d, w, h))
            return layout;
    }
}
