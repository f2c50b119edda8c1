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

int WindowAt(POINT pt, const std::vector<SeenWindow>& windows)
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
    return chosen == windows.end() ? -1 : static_cast<int>(chosen - windows.begin());
}

namespace {
// What the fit takes of a top-level window: the monitor under the pointer
// for the desktop's own windows, its monitor's work area for a maximised
// one, else its visible bounds.
RECT TopLevelTarget(POINT pt, const SeenWindow& w, const FrameLimits& limits)
{
    if (IsDesktopWindow(w))
        return MonitorOf(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, pt, limits.monitors)->bounds;
    if (w.style & WS_MAXIMIZE)
        return MonitorOf(w.bounds, pt, limits.monitors)->work;
    return w.bounds;
}
}  // namespace

RECT FrameFor(POINT pt, const RECT& element, const FrameLimits& limits)
{
    if (limits.monitors.empty())
        return element;
    RECT target = element;
    const Monitor* monitor = MonitorOf(target, pt, limits.monitors);
    if (!OnMonitorsWhole(target, limits.monitors)) {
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
    // A small element across two monitors may grow into what neither
    // shows: then it grows on its own monitor alone.
    const RECT frame = fit(target);
    return OnMonitorsWhole(frame, limits.monitors) ? frame : fit(Intersection(target, monitor->bounds));
}

bool FrameFittedAt(POINT pt, const std::vector<SeenWindow>& windows, const FrameLimits& limits, RECT& frame)
{
    const int chosen = WindowAt(pt, windows);
    if (chosen < 0 || limits.monitors.empty())
        return false;
    frame = FrameFor(pt, TopLevelTarget(pt, windows[static_cast<size_t>(chosen)], limits), limits);
    return true;
}

std::vector<RECT> FitChain(POINT pt, const SeenWindow& top, const std::vector<RECT>& inner, const FrameLimits& limits)
{
    std::vector<RECT> chain;
    if (limits.monitors.empty())
        return chain;
    std::vector<RECT> elements = IsDesktopWindow(top) ? std::vector<RECT>{} : inner;
    const RECT topTarget = TopLevelTarget(pt, top, limits);
    const Monitor* monitor = MonitorOf(topTarget, pt, limits.monitors);
    elements.insert(elements.end(), {topTarget, monitor->work, monitor->bounds});
    // Each element the next larger around the one before, and its frame
    // larger around the last frame, so that the frame only ever grows: an
    // element that does not hold the last (a work area the window hangs out
    // of), or whose frame is the same or beside the last (a small panel and
    // the one around it, both grown to the minimum), is passed over.
    const auto holds = [](const RECT& outer, const RECT& inner) {
        return OverlapArea(outer, inner) == OverlapArea(inner, inner);
    };
    RECT last{};
    for (const RECT& element : elements) {
        if (element.right <= element.left || element.bottom <= element.top)
            continue;
        if (!chain.empty() && !holds(element, last))
            continue;
        const RECT frame = FrameFor(pt, element, limits);
        if (!chain.empty() && (SameRect(frame, chain.back()) || !holds(frame, chain.back())))
            continue;
        chain.push_back(frame);
        last = element;
    }
    return chain;
}

bool IsDesktopWindow(const SeenWindow& w)
{
    return w.shell || w.className == L"Progman" || w.className == L"WorkerW";
}
