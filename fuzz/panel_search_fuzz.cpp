// The panel search over any small picture and any point: never a panel
// outside the picture, one that misses the point, one smaller than a panel
// or the whole picture, and each strictly inside the next; the same panels
// whatever the rows' padding and the pixels' fourth byte; no crash, and no
// read past a row's pixels (the padding is poisoned).
//
// Input: width - 1 and height - 1 (each mod 64), the point's x and y (each
// mod the side + 4, less 2, so now and then just outside), flags (bit 0:
// raw pixels; bits 1-2: pixels of padding a row; bit 3: search again with
// no padding and other fourth bytes, a second search on only some inputs
// to keep runs fast), then either raw pixels,
// 3 bytes each (red, green, blue), repeated to fill the picture, or a
// background colour and shapes of 8 bytes: kind, left, top, right, bottom,
// red, green, blue. Kinds: filled, a one-pixel line, filled with a ring
// blended half way (anti-aliased), filled with a gradient.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/PanelSearch.h"

namespace {

// The harness draws and checks untraced: only the search's own paths guide
// the fuzzer.
#define NO_TRACE __attribute__((no_sanitize("coverage")))

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Take() { return at_ < size_ ? data_[at_++] : 0; }
    uint32_t Colour() { return uint32_t{Take()} << 16 | uint32_t{Take()} << 8 | Take(); }
    size_t Left() const { return size_ - at_; }

private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
};

struct Canvas {
    int w, h;
    std::vector<uint32_t> px;

    void Set(int x, int y, uint32_t c) { px[static_cast<size_t>(y) * w + x] = c; }
    uint32_t Get(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

uint32_t Half(uint32_t a, uint32_t b) { return ((a & 0xFEFEFE) >> 1) + ((b & 0xFEFEFE) >> 1); }

NO_TRACE void Draw(Canvas& c, Bytes& in)
{
    const uint8_t kind = in.Take();
    int l = in.Take() % (c.w + 1), t = in.Take() % (c.h + 1), r = in.Take() % (c.w + 1), b = in.Take() % (c.h + 1);
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    const uint32_t colour = in.Colour();
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            const bool ring = x == l || y == t || x == r - 1 || y == b - 1;
            switch (kind % 4) {
            case 0:
                c.Set(x, y, colour);
                break;
            case 1:
                if (ring)
                    c.Set(x, y, colour);
                break;
            case 2:
                c.Set(x, y, ring ? Half(colour, c.Get(x, y)) : colour);
                break;
            default:
                c.Set(x, y, (colour + static_cast<uint32_t>(x - l) * (kind >> 2)) & 0xFFFFFF);
                break;
            }
        }
}

// The picture as a screen grab holds it: `pad` pixels after each row,
// poisoned, and the fourth byte of each pixel from `salt`.
struct Grab {
    std::vector<uint32_t> buffer;
    int stride;  // pixels

    NO_TRACE Grab(const Canvas& c, int pad, uint32_t salt) : buffer(static_cast<size_t>(c.w + pad) * c.h), stride(c.w + pad)
    {
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                buffer[static_cast<size_t>(y) * stride + x] =
                    c.Get(x, y) | ((static_cast<uint32_t>(x * 31 + y * 17) * salt) & 0xFF000000u);
        for (int y = 0; y < c.h && pad > 0; ++y)
            ASAN_POISON_MEMORY_REGION(&buffer[static_cast<size_t>(y) * stride + c.w], sizeof(uint32_t) * pad);
    }
    ~Grab() { ASAN_UNPOISON_MEMORY_REGION(buffer.data(), buffer.size() * sizeof(uint32_t)); }

    std::vector<RECT> Panels(const Canvas& c, POINT pt) const
    {
        return PanelsAround(buffer.data(), c.w, c.h, static_cast<ptrdiff_t>(stride) * 4, pt);
    }
};

void Expect(bool condition, const char* what, const RECT& r, POINT pt, const Canvas& c)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s: panel {%d, %d, %d, %d}, point (%d, %d), picture %dx%d\n", what, r.left, r.top, r.right,
                 r.bottom, pt.x, pt.y, c.w, c.h);
    std::abort();
}

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

extern "C" NO_TRACE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in(data, size);
    Canvas c;
    c.w = 1 + in.Take() % 64;
    c.h = 1 + in.Take() % 64;
    const POINT pt{in.Take() % (c.w + 4) - 2, in.Take() % (c.h + 4) - 2};
    const uint8_t flags = in.Take();
    c.px.assign(static_cast<size_t>(c.w) * c.h, 0);
    if (flags & 1) {
        std::vector<uint32_t> raw;
        while (in.Left() > 0)
            raw.push_back(in.Colour());
        for (size_t i = 0; i < c.px.size() && !raw.empty(); ++i)
            c.px[i] = raw[i % raw.size()];
    } else {
        std::fill(c.px.begin(), c.px.end(), in.Colour());
        while (in.Left() > 0)
            Draw(c, in);
    }

    const Grab padded(c, flags >> 1 & 3, 0x9E3779B9u);
    const std::vector<RECT> panels = padded.Panels(c, pt);
    const bool inside = pt.x >= 0 && pt.y >= 0 && pt.x < c.w && pt.y < c.h;
    Expect(inside || panels.empty(), "a panel around a point outside", panels.empty() ? RECT{} : panels[0], pt, c);
    for (size_t i = 0; i < panels.size(); ++i) {
        const RECT& r = panels[i];
        Expect(r.left >= 0 && r.top >= 0 && r.right <= c.w && r.bottom <= c.h, "outside the picture", r, pt, c);
        Expect(r.left <= pt.x && pt.x < r.right && r.top <= pt.y && pt.y < r.bottom, "missing the point", r, pt, c);
        Expect(r.right - r.left >= kPanelMinimum && r.bottom - r.top >= kPanelMinimum, "too small", r, pt, c);
        Expect(!Same(r, RECT{0, 0, c.w, c.h}), "the whole picture", r, pt, c);
        if (i > 0) {
            const RECT& inner = panels[i - 1];
            Expect(r.left <= inner.left && r.top <= inner.top && r.right >= inner.right &&
                       r.bottom >= inner.bottom && !Same(r, inner),
                   "not strictly around the one before", r, pt, c);
        }
    }

    // The fourth byte and the padding change nothing.
    if (!(flags & 8))
        return 0;
    const Grab tight(c, 0, 0x85EBCA6Bu);
    const std::vector<RECT> again = tight.Panels(c, pt);
    Expect(again.size() == panels.size() &&
               std::equal(again.begin(), again.end(), panels.begin(), [](const RECT& a, const RECT& b) {
                   return Same(a, b);
               }),
           "panels changed by the fourth byte or padding", again.empty() ? RECT{} : again[0], pt, c);
    return 0;
}
