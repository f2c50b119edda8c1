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
using Int64 = long long;

LONG ClampedToLong(Int64 v) { return static_cast<LONG>(std::clamp<Int64>(v, INT32_MIN, INT32_MAX)); }

Int64 Extent(LONG from, LONG to) { return std::max<Int64>(0, Int64{to} - from); }

// A size between the minimum and the maximum; the minimum wins over a
// smaller maximum.
Int64 SizeWithin(Int64 size, LONG minimum, LONG maximum)
{
    return std::max<Int64>(minimum, std::min<Int64>(size, maximum));
}

struct Span {
    Int64 start, end;  // end exclusive
};

bool Overlap(Span a, Span b) { return a.start < b.end && b.start < a.end; }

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

Span HorizontalSpan(const RECT& r) { return {r.left, r.right}; }
Span VerticalSpan(const RECT& r) { return {r.top, r.bottom}; }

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

// Which sides of the frame a border drag moves.
struct Sides {
    bool left, right, top, bottom;
};

Sides SidesOf(SizingEdge edge)
{
    const int e = static_cast<int>(edge);
    return Sides{e == 1 || e == 4 || e == 7, e == 2 || e == 5 || e == 8, e >= 3 && e <= 5, e >= 6};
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

SIZE LargestFrame(SIZE reported, const std::vector<Monitor>& monitors, const RECT& border, SIZE minimum)
{
    Span x{0, 0}, y{0, 0};
    for (size_t i = 0; i < monitors.size(); ++i) {
        const RECT& b = monitors[i].bounds;
        x = i ? Span{std::min<Int64>(x.start, b.left), std::max<Int64>(x.end, b.right)} : HorizontalSpan(b);
        y = i ? Span{std::min<Int64>(y.start, b.top), std::max<Int64>(y.end, b.bottom)} : VerticalSpan(b);
    }
    const auto largest = [](LONG reported, Int64 span, Int64 borders, LONG minimum) {
        const Int64 size = reported > 0 ? reported : span + borders;
        return ClampedToLong(std::max<Int64>(size, minimum));
    };
    return SIZE{largest(reported.cx, x.end - x.start, Int64{border.left} + border.right, minimum.cx),
                largest(reported.cy, y.end - y.start, Int64{border.top} + border.bottom, minimum.cy)};
}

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

namespace {
bool Contains(const RECT& r, POINT pt) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; }

// Areas and squared distances of rectangles a window can report pass 64
// bits.
using Area = __int128;

Area OverlapArea(const RECT& a, const RECT& b)
{
    const Int64 w = std::min<Int64>(a.right, b.right) - std::max<Int64>(a.left, b.left);
    const Int64 h = std::min<Int64>(a.bottom, b.bottom) - std::max<Int64>(a.top, b.top);
    return w > 0 && h > 0 ? Area{w} * h : 0;
}

RECT Intersection(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// The monitor that shows most of r; where none shows any of it, the one
// nearest to pt. Null only without monitors.
const Monitor* MonitorOf(const RECT& r, POINT pt, const std::vector<Monitor>& monitors)
{
    const Monitor* best = nullptr;
    Area bestArea = 0;
    for (const Monitor& m : monitors)
        if (const Area area = OverlapArea(r, m.bounds); area > bestArea) {
            best = &m;
            bestArea = area;
        }
    if (best)
        return best;
    Area nearest = 0;
    for (const Monitor& m : monitors) {
        const Int64 dx = std::max<Int64>({Int64{m.bounds.left} - pt.x, Int64{pt.x} - m.bounds.right + 1, 0});
        const Int64 dy = std::max<Int64>({Int64{m.bounds.top} - pt.y, Int64{pt.y} - m.bounds.bottom + 1, 0});
        const Area distance = Area{dx} * dx + Area{dy} * dy;
        if (!best || distance < nearest) {
            best = &m;
            nearest = distance;
        }
    }
    return best;
}

// Whether every pixel of r is on some monitor (monitors never overlap).
bool OnMonitorsWhole(const RECT& r, const std::vector<Monitor>& monitors)
{
    Area shown = 0;
    for (const Monitor& m : monitors)
        shown += OverlapArea(r, m.bounds);
    return shown == Area{Extent(r.left, r.right)} * Extent(r.top, r.bottom);
}

bool IsDesktopWindow(const SeenWindow& w)
{
    return w.shell || w.className == L"Progman" || w.className == L"WorkerW";
}

// One axis of a fit: the window's span, no longer than the maximum, and
// no shorter than the minimum, grown towards the inside of its monitor.
Span FittedSpan(Span window, Span monitor, LONG minimum, LONG maximum)
{
    const Int64 size = SizeWithin(window.end - window.start, minimum, maximum);
    if (size > monitor.end - monitor.start)  // a monitor smaller than the frame: over its middle
        return {monitor.start - (size - (monitor.end - monitor.start)) / 2,
                monitor.start - (size - (monitor.end - monitor.start)) / 2 + size};
    Int64 start = window.start;
    if (start + size > monitor.end)  // towards the inside
        start = monitor.end - size;
    return {start, start + size};
}
}  // namespace

bool FrameFittedAt(POINT pt, const std::vector<SeenWindow>& windows, const FrameLimits& limits, RECT& frame)
{
    constexpr DWORD kMouseGoesThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    const auto chosen = std::find_if(windows.begin(), windows.end(), [pt](const SeenWindow& w) {
        return !w.ours && (w.style & WS_VISIBLE) && !(w.style & WS_MINIMIZE) && !w.cloaked &&
               (w.exStyle & kMouseGoesThrough) != kMouseGoesThrough && Contains(w.bounds, pt);
    });
    if (chosen == windows.end() || limits.monitors.empty())
        return false;
    RECT target = chosen->bounds;
    const Monitor* monitor = MonitorOf(target, pt, limits.monitors);
    if (IsDesktopWindow(*chosen)) {
        monitor = MonitorOf(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, pt, limits.monitors);
        target = monitor->bounds;
    } else if (chosen->style & WS_MAXIMIZE) {
        target = monitor->work;
    } else if (!OnMonitorsWhole(target, limits.monitors)) {
        target = Intersection(target, monitor->bounds);
        if (target.right <= target.left || target.bottom <= target.top)
            target = RECT{monitor->bounds.left, monitor->bounds.top, monitor->bounds.left, monitor->bounds.top};
    }
    const auto fit = [&](const RECT& to) {
        const Span x = FittedSpan(HorizontalSpan(to), HorizontalSpan(monitor->bounds), limits.minimum.cx,
                                  limits.maximum.cx);
        const Span y = FittedSpan(VerticalSpan(to), VerticalSpan(monitor->bounds), limits.minimum.cy,
                                  limits.maximum.cy);
        return RECT{ClampedToLong(x.start), ClampedToLong(y.start), ClampedToLong(x.end), ClampedToLong(y.end)};
    };
    frame = fit(target);
    // A small window across two monitors may grow into what neither shows:
    // then it grows on its own monitor alone.
    if (!OnMonitorsWhole(frame, limits.monitors))
        frame = fit(Intersection(target, monitor->bounds));
    return true;
}

namespace {
// The narrow conversion, widened: the library's wide formatting would bring
// the whole of its wide-character output into the program.
std::wstring Decimal(Int64 v)
{
    const std::string digits = std::to_string(v);
    return std::wstring(digits.begin(), digits.end());
}
}  // namespace

std::wstring SecondsReadout(int seconds) { return Decimal(seconds); }

std::wstring PixelReadout(POINT pixel) { return Decimal(pixel.x) + L", " + Decimal(pixel.y); }

std::wstring SizeReadout(const RECT& frame)
{
    return Decimal(Int64{frame.right} - frame.left) + L" \u00D7 " + Decimal(Int64{frame.bottom} - frame.top);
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
