#include "FrameFit.h"

#include <algorithm>

#include "RectMath.h"

using namespace rect_math;

namespace {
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
    const auto seen = [pt](const SeenWindow& w) {
        return !w.ours && (w.style & WS_VISIBLE) && !(w.style & WS_MINIMIZE) && !w.cloaked &&
               (w.exStyle & kMouseGoesThrough) != kMouseGoesThrough && Contains(w.bounds, pt);
    };
    // Above the window the system's hit test gives a click, what the mouse
    // went through (a region that leaves pt out, a layered window clear
    // there) is not seen either; a disabled window, which the hit test also
    // passes, is.
    const auto hit = std::find_if(windows.begin(), windows.end(), [&](const SeenWindow& w) { return w.hit && seen(w); });
    const auto chosen = std::find_if(windows.begin(), windows.end(), [&](const SeenWindow& w) {
        return seen(w) && (hit == windows.end() || w.hit || (w.style & WS_DISABLED));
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
        if (target.right <= target.left || target.bottom <= target.top) {
            // Nothing of it on a monitor (in a gap between them): from the
            // point of the nearest monitor that is nearest to the pointer.
            const RECT& b = monitor->bounds;
            const LONG x = std::clamp(pt.x, b.left, b.right - 1), y = std::clamp(pt.y, b.top, b.bottom - 1);
            target = RECT{x, y, x, y};
        }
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
