#include "FrameKeys.h"

#include <algorithm>
#include <cstdlib>

#include "RectMath.h"

using namespace rect_math;

namespace {
// One axis of the frame: where it starts and how long it is, with its
// border before and after the inside, and the sizes it may have.
struct Axis {
    Int64 origin, size;
    LONG borderBefore, borderAfter, minimum, maximum;

    Span Inside() const { return {origin + borderBefore, origin + size - borderAfter}; }
    // The origins at which some of the inside lies on a monitor's span.
    Span OriginsOn(Span monitor) const
    {
        return {monitor.start - size + borderAfter + 1, monitor.end - borderBefore};
    }
};

Axis Horizontal(const RECT& r, const FrameLimits& l)
{
    return {r.left, SizeWithin(Extent(r.left, r.right), l.minimum.cx, l.maximum.cx), l.border.left,
            l.border.right, l.minimum.cx, l.maximum.cx};
}

Axis Vertical(const RECT& r, const FrameLimits& l)
{
    return {r.top, SizeWithin(Extent(r.top, r.bottom), l.minimum.cy, l.maximum.cy), l.border.top, l.border.bottom,
            l.minimum.cy, l.maximum.cy};
}

RECT RectOf(const Axis& x, const Axis& y)
{
    return RECT{ClampedToLong(x.origin), ClampedToLong(y.origin), ClampedToLong(x.origin + x.size),
                ClampedToLong(y.origin + y.size)};
}

// The monitors' spans on one axis, of those that the inside meets on the
// other; all of them when it meets none (a frame that is off every monitor
// comes back to the nearest).
std::vector<Span> SpansBeside(const Axis& other, bool horizontal, const FrameLimits& l)
{
    std::vector<Span> spans, all;
    for (const Monitor& m : l.monitors) {
        const Span along = horizontal ? HorizontalSpan(m.bounds) : VerticalSpan(m.bounds);
        const Span across = horizontal ? VerticalSpan(m.bounds) : HorizontalSpan(m.bounds);
        all.push_back(along);
        if (Overlap(other.Inside(), across))
            spans.push_back(along);
    }
    return spans.empty() ? all : spans;
}

bool InsideOnAMonitor(const Axis& x, const Axis& y, const FrameLimits& l)
{
    return std::any_of(l.monitors.begin(), l.monitors.end(), [&](const Monitor& m) {
        return Overlap(x.Inside(), HorizontalSpan(m.bounds)) && Overlap(y.Inside(), VerticalSpan(m.bounds));
    });
}

// Grows the axis as little as brings the last of the inside back onto a
// monitor beside the other axis: where an edge stops when it would leave
// them.
void ReachAMonitor(Axis& axis, const Axis& other, bool horizontal, const FrameLimits& l)
{
    Int64 needed = -1;
    for (const Span& s : SpansBeside(other, horizontal, l))
        if (axis.Inside().start < s.end) {
            const Int64 reaching = s.start - axis.origin + axis.borderAfter + 1;
            needed = needed < 0 ? reaching : std::min(needed, reaching);
        }
    if (needed > axis.size)
        axis.size = std::min<Int64>(needed, axis.maximum);
}

// The origin nearest to wanted that keeps some of the inside on one of the
// spans.
Int64 NearestOriginOn(const Axis& axis, Int64 wanted, const std::vector<Span>& spans)
{
    Int64 best = wanted;
    bool found = false;
    for (const Span& s : spans) {
        const Span origins = axis.OriginsOn(s);
        if (origins.start >= origins.end)
            continue;
        const Int64 at = std::clamp(wanted, origins.start, origins.end - 1);
        if (!found || std::abs(at - wanted) < std::abs(best - wanted))
            best = at;
        found = true;
    }
    return best;
}
}  // namespace

RECT FrameAfterKey(const RECT& frame, ArrowKey key, bool ctrl, bool shift, const FrameLimits& limits)
{
    Axis x = Horizontal(frame, limits), y = Vertical(frame, limits);
    const bool horizontal = key == ArrowKey::Left || key == ArrowKey::Right;
    Axis& axis = horizontal ? x : y;
    const Axis& other = horizontal ? y : x;
    const Int64 step = (key == ArrowKey::Left || key == ArrowKey::Up ? -1 : 1) * (ctrl ? 10 : 1);
    if (!shift) {
        axis.origin = NearestOriginOn(axis, axis.origin + step, SpansBeside(other, horizontal, limits));
        return RectOf(x, y);
    }
    const bool wasOn = InsideOnAMonitor(x, y, limits);
    axis.size = SizeWithin(axis.size + step, axis.minimum, axis.maximum);
    if (wasOn && !InsideOnAMonitor(x, y, limits))
        ReachAMonitor(axis, other, horizontal, limits);
    return RectOf(x, y);
}

RECT FrameSizedTo(const RECT& frame, SIZE size, const FrameLimits& limits)
{
    Axis x = Horizontal(frame, limits), y = Vertical(frame, limits);
    const bool wasOn = InsideOnAMonitor(x, y, limits);
    x.size = SizeWithin(size.cx, x.minimum, x.maximum);
    y.size = SizeWithin(size.cy, y.minimum, y.maximum);
    if (wasOn && !InsideOnAMonitor(x, y, limits)) {
        ReachAMonitor(x, y, true, limits);
        ReachAMonitor(y, x, false, limits);
    }
    return RectOf(x, y);
}

RECT FrameKeepingRatio(const RECT& start, const RECT& proposed, SizingEdge edge, const FrameLimits& limits)
{
    const Int64 w0 = Extent(start.left, start.right), h0 = Extent(start.top, start.bottom);
    if (w0 == 0 || h0 == 0)
        return proposed;
    const auto [left, right, top, bottom] = SidesOf(edge);
    Int64 w = Extent(proposed.left, proposed.right), h = Extent(proposed.top, proposed.bottom);
    // The side that the drag moves most, as a share of its length, leads.
    const bool widthLeads = (left || right) && (!(top || bottom) || std::abs(w - w0) * h0 >= std::abs(h - h0) * w0);
    const auto heightFor = [&](Int64 width) { return (width * h0 * 2 + w0) / (w0 * 2); };
    const auto widthFor = [&](Int64 height) { return (height * w0 * 2 + h0) / (h0 * 2); };
    if (widthLeads)
        h = heightFor(w);
    else
        w = widthFor(h);
    // Within the sizes the frame may have, the ratio still kept; the
    // minimum wins where the two cannot both hold.
    if (w > limits.maximum.cx)
        h = heightFor(w = limits.maximum.cx);
    if (h > limits.maximum.cy)
        w = widthFor(h = limits.maximum.cy);
    if (w < limits.minimum.cx)
        h = heightFor(w = limits.minimum.cx);
    if (h < limits.minimum.cy)
        w = widthFor(h = limits.minimum.cy);
    w = SizeWithin(w, limits.minimum.cx, limits.maximum.cx);
    h = SizeWithin(h, limits.minimum.cy, limits.maximum.cy);
    // The sides across from the dragged ones stay.
    const Int64 x = left ? Int64{proposed.right} - w : proposed.left;
    const Int64 y = top ? Int64{proposed.bottom} - h : proposed.top;
    return RECT{ClampedToLong(x), ClampedToLong(y), ClampedToLong(x + w), ClampedToLong(y + h)};
}

bool ShiftedByNumLock(bool extendedKey, bool numLockOn) { return !extendedKey && numLockOn; }
