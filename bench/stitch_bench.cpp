// Native Release figures for the stitching of a scrolling capture: the
// median time of one grab's step (hashing its rows, finding the shift,
// appending the rows it confirms) at two frame sizes, the hashing alone, a
// still screen's step, and the fastest scroll followed without a gap.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Timing.h"
#include "imaging/RowHashes.h"
#include "imaging/Stitcher.h"

namespace {

uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// A page of text: lines of 14 rows of ink specks over varying lengths, 4 to
// 9 blank rows apart, every row its own; computed row by row, as a page
// tens of thousands of rows tall would not fit in memory at 1280 wide.
void PageRow(int row, int width, uint32_t* out)
{
    const int line = row / 22, inLine = row % 22;
    const int rows = 14, length = 40 + int(Hash(line * 7919) % uint32_t(width - 48));
    std::fill(out, out + width, 0xFFFFFFu);
    if (inLine >= rows)
        return;
    for (int x = 8; x < 8 + length; ++x)
        if (Hash(uint32_t(row) * 65537u + uint32_t(x)) % 5 < 2)
            out[x] = 0x202020u + (Hash(uint32_t(row + x)) % 64) * 0x010101u;
}

struct Frame {
    int width, height;
    std::vector<uint32_t> pixels;
    Frame(int w, int h) : width(w), height(h), pixels(size_t(w) * h) {}
    // The page scrolled to offset, with a scrollbar of 16 pixels whose
    // thumb follows it.
    void Show(int offset, int pageRows)
    {
        for (int y = 0; y < height; ++y)
            PageRow(offset + y, width, pixels.data() + size_t(y) * width);
        const int thumb = std::max(20, height * height / pageRows);
        const int top = offset * (height - thumb) / std::max(1, pageRows - height);
        for (int y = 0; y < height; ++y)
            for (int x = width - 16; x < width; ++x)
                pixels[size_t(y) * width + x] = y >= top && y < top + thumb ? 0x808080u : 0xE8E8E8u;
    }
};

double Ms(std::chrono::steady_clock::time_point start) { return SecondsSince(start) * 1e3; }

void StepTimes(int w, int h)
{
    const int pageRows = 60 * h, step = h / 10, grabs = 200;
    RowHasher hasher(w);
    RowPrints prints;
    prints.Reserve(hasher, h);
    Stitcher s(w, h, grabs * step + 2 * h);
    Frame f(w, h);
    // Each grab: its rows hashed alone, then its step (which hashes them
    // again), then the same picture again (the screen still).
    std::vector<double> hash, step1, rest, still;
    bool gap = false;
    for (int i = 0; i < grabs; ++i) {
        f.Show(i * step, pageRows);
        const auto t0 = std::chrono::steady_clock::now();
        prints.Take(hasher, f.pixels.data(), w, h);
        const auto t1 = std::chrono::steady_clock::now();
        gap = s.Add(f.pixels.data(), w) == Stitcher::Step::TooFast || gap;
        const auto t2 = std::chrono::steady_clock::now();
        s.Add(f.pixels.data(), w);
        still.push_back(Ms(t2));
        const double hashMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double stepMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
        hash.push_back(hashMs);
        step1.push_back(stepMs);
        rest.push_back(stepMs - hashMs);
    }
    const double stepMs = Median(step1);
    std::printf("%5d x %-5d step %6.2f ms  (hashing %5.2f ms, shift and append %5.2f ms)  still screen %6.2f ms\n", w,
                h, stepMs, Median(hash), Median(rest), Median(still));
    std::printf("              result %d rows, %s; memory %.1f MB (%.1f MB of it the result's reserved rows)\n",
                s.Rows(), gap ? "with a GAP" : "no gap", s.MemoryBytes() / 1e6,
                double(grabs * step + 2 * h) * w * 4 / 1e6);
    std::printf("              target: well under 5 ms a step: %s\n", stepMs < 5 ? "met" : "MISSED");
}

// The largest step, in rows per grab, that a scroll of 40 grabs follows
// with no pause: moving at every grab, and resting between steps (each
// picture twice, as after a wheel notch).
void FastestScroll(int w, int h)
{
    const int pageRows = 60 * h;
    std::printf("%5d x %-5d fastest scroll followed:", w, h);
    for (const bool rest : {false, true}) {
        int best = 0;
        for (int step = h / 4; step < h; step += std::max(1, h / 100)) {
            Stitcher s(w, h, 40 * step + 2 * h);
            Frame f(w, h);
            bool gap = false;
            for (int i = 0; i < 40 && !gap; ++i) {
                f.Show(i * step, pageRows);
                for (int k = 0; k < (rest ? 2 : 1); ++k)
                    gap = s.Add(f.pixels.data(), w) == Stitcher::Step::TooFast || gap;
            }
            if (gap)
                break;
            best = step;
        }
        std::printf("  %4d px per grab %s", best, rest ? "resting between steps\n" : "moving at every grab,");
    }
}

}  // namespace

int main()
{
    std::printf("Stitcher, one grab's step, median of 200 (a scroll by a tenth of the frame per grab)\n");
    StepTimes(480, 500);
    StepTimes(1280, 1000);
    std::printf("\n");
    FastestScroll(480, 500);
    FastestScroll(1280, 1000);
    return 0;
}
