// The frame's placing arithmetic over any rectangle a window can report
// (huge, negative, empty, inverted), any monitors, any run of keys, any
// typed size and any drag with Shift: no
// overflow (UBSan stops the run on one), and within sane limits the frame
// keeps a size between the minimum and the maximum and some of its inside
// on a monitor.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "frame/FrameFit.h"
#include "frame/FrameKeys.h"
#include "frame/FrameLayout.h"
#include "frame/LoupePlacement.h"
#include "frame/Readouts.h"
#include "frame/SizeEntry.h"

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    template <typename T>
    T Take()
    {
        T v{};
        const size_t n = std::min(sizeof v, size_ - at_);
        std::memcpy(&v, data_ + at_, n);
        at_ += n;
        return v;
    }
    RECT Rect() { return RECT{Take<int32_t>(), Take<int32_t>(), Take<int32_t>(), Take<int32_t>()}; }
    bool Done() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
};

// Limits as a system reports them: one to three monitors of some size
// somewhere (side by side, or apart, as monitors of different sizes
// leave gaps), borders of a few pixels, a minimum larger than the borders
// (so that a frame has an inside) and a larger maximum, or none reported.
FrameLimits SaneLimits(Bytes& in)
{
    FrameLimits limits{};
    const int count = 1 + in.Take<uint8_t>() % 3;
    LONG x = in.Take<int16_t>() * 16, y = in.Take<int16_t>() * 16, span = 0;
    for (int i = 0; i < count; ++i) {
        const LONG w = 1 + in.Take<uint16_t>() % 16384, h = 1 + in.Take<uint16_t>() % 16384;
        const RECT bounds{x, y, x + w, y + h};
        limits.monitors.push_back(Monitor{bounds, bounds});
        span = std::max(span, std::max(x + w, y + h));
        x += w + in.Take<uint8_t>() % 4 * 100;  // beside, or a gap away
        y += in.Take<int8_t>() * 8;
    }
    const auto border = [&in] { return static_cast<LONG>(in.Take<uint8_t>() % 64); };
    limits.border = {border(), border(), border(), border()};
    const LONG minimum = 2 * 64 + 1 + in.Take<uint8_t>();
    limits.minimum = {minimum, minimum};
    const LONG extra = in.Take<uint16_t>();
    const bool reported = in.Take<uint8_t>() & 1;
    limits.maximum = LargestFrame(reported ? SIZE{minimum + extra + span, minimum + extra + span} : SIZE{},
                                  limits.monitors, limits.border, limits.minimum);
    return limits;
}

int64_t Width(const RECT& r) { return int64_t{r.right} - r.left; }
int64_t Height(const RECT& r) { return int64_t{r.bottom} - r.top; }

// Some of the inside on a monitor.
bool Reachable(const RECT& r, const FrameLimits& l)
{
    return std::any_of(l.monitors.begin(), l.monitors.end(), [&](const Monitor& m) {
        const RECT& s = m.bounds;
        return int64_t{r.left} + l.border.left < s.right && int64_t{r.right} - l.border.right > s.left &&
               int64_t{r.top} + l.border.top < s.bottom && int64_t{r.bottom} - l.border.bottom > s.top;
    });
}

// Every pixel on a monitor (they never overlap here).
bool WhollyShown(const RECT& r, const FrameLimits& l)
{
    __int128 shown = 0;
    for (const Monitor& m : l.monitors) {
        const int64_t w = std::min<int64_t>(r.right, m.bounds.right) - std::max<int64_t>(r.left, m.bounds.left);
        const int64_t h = std::min<int64_t>(r.bottom, m.bounds.bottom) - std::max<int64_t>(r.top, m.bounds.top);
        shown += w > 0 && h > 0 ? __int128{w} * h : 0;
    }
    return shown == __int128{Width(r)} * Height(r);
}

bool WithinSizes(const RECT& r, const FrameLimits& l)
{
    return Width(r) >= l.minimum.cx && Width(r) <= l.maximum.cx && Height(r) >= l.minimum.cy &&
           Height(r) <= l.maximum.cy;
}

void Expect(bool condition, const char* what, const RECT& r, const FrameLimits& l)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s: frame {%d, %d, %d, %d}, border {%d, %d, %d, %d}, sizes %dx%d to %dx%d, monitors",
                 what, r.left, r.top, r.right, r.bottom, l.border.left, l.border.top, l.border.right,
                 l.border.bottom, l.minimum.cx, l.minimum.cy, l.maximum.cx, l.maximum.cy);
    for (const Monitor& m : l.monitors)
        std::fprintf(stderr, " {%d, %d, %d, %d}", m.bounds.left, m.bounds.top, m.bounds.right, m.bounds.bottom);
    std::fprintf(stderr, "\n");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in(data, size);
    const FrameLimits limits = SaneLimits(in);
    const RECT window = in.Rect(), extended = in.Rect();
    const bool haveExtended = in.Take<uint8_t>() & 1;
    SeenWindow seen;
    const uint8_t how = in.Take<uint8_t>();
    seen.style = WS_VISIBLE | (how & 1 ? WS_MAXIMIZE : 0) | (how & 4 ? WS_DISABLED : 0);
    seen.hit = how & 2;
    seen.className = in.Take<uint8_t>() & 1 ? L"WorkerW" : L"Other";
    seen.bounds = VisibleBounds(window, haveExtended ? &extended : nullptr);
    const POINT at{in.Take<int32_t>(), in.Take<int32_t>()};

    // A fit gives a frame within the limits and wholly on the monitors,
    // wherever the window was, where every monitor can hold the smallest
    // frame; where it fits no window, none.
    RECT frame{};
    if (FrameFittedAt(at, {seen}, limits, frame)) {
        Expect(WithinSizes(frame, limits) && Reachable(frame, limits), "a fit", frame, limits);
        const bool roomy = std::all_of(limits.monitors.begin(), limits.monitors.end(), [&](const Monitor& m) {
            return int64_t{m.bounds.right} - m.bounds.left >= limits.minimum.cx &&
                   int64_t{m.bounds.bottom} - m.bounds.top >= limits.minimum.cy;
        });
        if (roomy)
            Expect(WhollyShown(frame, limits), "a fit wholly on the monitors", frame, limits);
    }
    (void)SizeReadout(window);

    // Any rectangle at all, then keys; once the frame is within the limits,
    // every key keeps it there.
    if (in.Take<uint8_t>() & 1)
        frame = in.Rect();
    bool within = WithinSizes(frame, limits) && Reachable(frame, limits);
    while (!in.Done()) {
        const uint8_t k = in.Take<uint8_t>();
        frame = FrameAfterKey(frame, static_cast<ArrowKey>(k & 3), k & 4, k & 8, limits);
        if (within)
            Expect(WithinSizes(frame, limits) && Reachable(frame, limits), "a key", frame, limits);
        within = WithinSizes(frame, limits) && Reachable(frame, limits);
    }

    // A size typed from any characters, applied: the frame stays within the
    // limits and on a monitor where it was.
    SizeEntry entry;
    for (int i = 0; i < 12 && !in.Done(); ++i) {
        const wchar_t c = static_cast<wchar_t>(in.Take<uint8_t>());
        if (c == L'\b')
            entry.Erase();
        else
            entry.Type(c);
    }
    SIZE typed;
    (void)entry.Text();
    if (entry.Complete(typed)) {
        const RECT sized = FrameSizedTo(frame, typed, limits);
        if (within)
            Expect(WithinSizes(sized, limits) && Reachable(sized, limits), "a typed size", sized, limits);
    }

    // A border drag with Shift from any proposed rectangle: within the
    // sizes, and where neither limit cuts in, the ratio kept within a pixel.
    const RECT proposed = in.Rect();
    const auto edge = static_cast<SizingEdge>(1 + in.Take<uint8_t>() % 8);
    if (WithinSizes(frame, limits)) {
        const RECT kept = FrameKeepingRatio(frame, proposed, edge, limits);
        Expect(WithinSizes(kept, limits), "a drag with Shift", kept, limits);
        const bool clamped = Width(kept) == limits.minimum.cx || Width(kept) == limits.maximum.cx ||
                             Height(kept) == limits.minimum.cy || Height(kept) == limits.maximum.cy;
        const __int128 off = __int128{Width(kept)} * Height(frame) - __int128{Height(kept)} * Width(frame);
        if (!clamped)
            Expect(off <= Width(frame) && -off <= Width(frame), "a ratio kept within a pixel", kept, limits);
    }

    // The paint's layout of a client area of any size a window can have.
    const int w = static_cast<int>(Width(frame) % 8192), h = static_cast<int>(Height(frame) % 8192);
    const int dpi = 48 + static_cast<int>(static_cast<uint32_t>(frame.left) % 433);
    const FrameLayout layout = LayOutFrame(std::max(w, 0), std::max(h, 0), dpi, [](int at) {
        return SIZE{ScaledForDpi(91, at), ScaledForDpi(13, at)};
    });
    Expect(layout.dpi <= dpi && (layout.dpi >= 96 || layout.dpi == dpi), "a layout", frame, limits);
    Expect(layout.showReadout || layout.dpi <= 96, "a layout without its readout above 96 DPI", frame, limits);
    // The loupe beside a frame within the limits: on the edge pixel's
    // monitor, over neither the frame nor the pixels it shows, or none.
    if (within && !limits.monitors.empty()) {
        const LoupeLayout l = LoupeLayoutFor(dpi);
        const POINT px = LoupeEdgePixel(frame, edge);
        const RECT& monitor = limits.monitors.front().bounds;
        if (const std::optional<RECT> placed = PlaceLoupe(px, l, frame, RECT{}, monitor)) {
            const RECT r = *placed;
            const RECT shown{px.x - l.pixels / 2, px.y - l.pixels / 2, px.x + l.pixels / 2 + 1, px.y + l.pixels / 2 + 1};
            const auto overlaps = [&r](const RECT& o) {
                return r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom;
            };
            const bool onMonitor = r.left >= monitor.left && r.top >= monitor.top && r.right <= monitor.right &&
                                   r.bottom <= monitor.bottom;
            Expect(onMonitor && !overlaps(frame) && !overlaps(shown), "the loupe beside the frame", r, limits);
        }
    }
    return 0;
}
