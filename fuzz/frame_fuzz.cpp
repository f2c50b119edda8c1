// The frame's placing arithmetic over any rectangle a window can report
// (huge, negative, empty, inverted) and any run of keys: no overflow (UBSan
// stops the run on one), and within sane limits the frame keeps a size
// between the minimum and the maximum and some of its inside on the screen.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/FrameGeometry.h"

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

// Limits as a system reports them: a screen of some size somewhere, borders
// of a few pixels, a minimum larger than the borders (so that a frame has
// an inside) and a larger maximum.
FrameLimits SaneLimits(Bytes& in)
{
    const LONG x = in.Take<int16_t>() * 16, y = in.Take<int16_t>() * 16;
    const LONG w = 1 + in.Take<uint16_t>() % 16384, h = 1 + in.Take<uint16_t>() % 16384;
    const auto border = [&in] { return static_cast<LONG>(in.Take<uint8_t>() % 64); };
    const LONG minimum = 2 * 64 + 1 + in.Take<uint8_t>();
    const LONG extra = in.Take<uint16_t>();
    return FrameLimits{{x, y, x + w, y + h},
                       {border(), border(), border(), border()},
                       {minimum, minimum},
                       {minimum + extra + w, minimum + extra + h}};
}

int64_t Width(const RECT& r) { return int64_t{r.right} - r.left; }
int64_t Height(const RECT& r) { return int64_t{r.bottom} - r.top; }

// Some of the inside on the screen, in both directions.
bool Reachable(const RECT& r, const FrameLimits& l)
{
    return int64_t{r.left} + l.border.left < l.screen.right && int64_t{r.right} - l.border.right > l.screen.left &&
           int64_t{r.top} + l.border.top < l.screen.bottom && int64_t{r.bottom} - l.border.bottom > l.screen.top;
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
    std::fprintf(stderr, "%s: frame {%d, %d, %d, %d}, screen {%d, %d, %d, %d}, border {%d, %d, %d, %d}, "
                 "sizes %dx%d to %dx%d\n", what, r.left, r.top, r.right, r.bottom, l.screen.left, l.screen.top,
                 l.screen.right, l.screen.bottom, l.border.left, l.border.top, l.border.right, l.border.bottom,
                 l.minimum.cx, l.minimum.cy, l.maximum.cx, l.maximum.cy);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in(data, size);
    const FrameLimits limits = SaneLimits(in);
    const RECT window = in.Rect(), extended = in.Rect();
    const bool haveExtended = in.Take<uint8_t>() & 1;

    // A fit gives a frame within the limits, wherever the window was.
    RECT frame = FrameFittedTo(VisibleBounds(window, haveExtended ? &extended : nullptr), limits);
    Expect(WithinSizes(frame, limits) && Reachable(frame, limits), "a fit", frame, limits);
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

    // The paint's layout of a client area of any size a window can have.
    const int w = static_cast<int>(Width(frame) % 8192), h = static_cast<int>(Height(frame) % 8192);
    const int dpi = 48 + static_cast<int>(static_cast<uint32_t>(frame.left) % 433);
    const FrameLayout layout = LayOutFrame(std::max(w, 0), std::max(h, 0), dpi, [](int at) {
        return SIZE{ScaledForDpi(91, at), ScaledForDpi(13, at)};
    });
    Expect(layout.dpi <= dpi && (layout.dpi >= 96 || layout.dpi == dpi), "a layout", frame, limits);
    return 0;
}
