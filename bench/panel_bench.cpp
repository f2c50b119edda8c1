// Native Release figures for PanelsAround on a 1920 x 1080 picture drawn as
// a web page is: a header, a side bar of buttons, a grid of rounded cards
// with borders, text, inner boxes and buttons. Times the search at points
// all over it, and at points on text alone, where most candidate edges are.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "imaging/PanelSearch.h"

namespace {

constexpr int W = 1920, H = 1080;

// W x H 32-bit pixels stored row after row, 4 bytes each, so a row is W * 4 bytes, as PanelsAround
// is passed; it starts as a light grey page.
class Page {
public:
    Page() : px_(static_cast<size_t>(W) * H) { Fill({0, 0, W, H}, 0xF0F0F0); }

    void Fill(RECT r, uint32_t colour)
    {
        // The rectangle is clipped to the page, right and bottom exclusive, so any part off the
        // page is skipped; every pixel written gets alpha 0xFF.
        for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, H); ++y)
            for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, W); ++x)
                px_[static_cast<size_t>(y) * W + x] = colour | 0xFF000000u;
    }

    // A box with a one-pixel border and corners rounded by `radius`, the
    // border's pixels on the curve blended half way.
    void Card(RECT r, int radius, uint32_t fill, uint32_t border)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                // cx and cy clamp the pixel's centre into the box inset by radius, so d is the
                // signed distance to the rounded outline: below zero inside, above zero outside.
                const double cx = std::clamp(x + 0.5, r.left + radius + 0.0, r.right - radius + 0.0);
                const double cy = std::clamp(y + 0.5, r.top + radius + 0.0, r.bottom - radius + 0.0);
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
                // With radius 8, the corner pixel's centre lies hypot(7.5, 7.5) = 10.61 from the
                // inset box, so d = 2.61 and the pixel keeps what lay under it.
                if (d > 0.5)
                    continue;
                // On a straight side d is -0.5, which fails the first test, so the outermost rows
                // and columns are named outright; only pixels just outside the curve (d > 0) are
                // blended.
                const bool edge = d > -0.5 || x == r.left || y == r.top || x == r.right - 1 || y == r.bottom - 1;
                Fill({x, y, x + 1, y + 1}, edge ? (d > 0 ? Half(border, px_[static_cast<size_t>(y) * W + x]) : border)
                                                : fill);
            }
    }

    // Lines of glyph strokes (stems, bars, bowls as boxes) up to `right`.
    void Text(int x0, int y, int right, int lines, uint32_t colour, std::mt19937& rng)
    {
        // Lines are 18 pixels apart; a glyph cell is 6 wide and reaches y + 10, and the loop stops
        // before a cell would pass right.
        for (int line = 0; line < lines; ++line, y += 18)
            for (int x = x0; x + 6 < right;) {
                if (rng() % 6 == 0) {  // a space
                    x += 4;
                    continue;
                }
                // Bits 0 to 3 pick the left stem, right stem, top bar and bottom bar; multiples of
                // 3 start at y (an ascender), others at y + 3; multiples of 5 add a 2 x 1 dot.
                const unsigned shape = rng() % 16;
                const int top = shape % 3 ? y + 3 : y;  // x-height or ascender
                if (shape & 1)
                    Fill({x, top, x + 1, y + 10}, colour);
                if (shape & 2)
                    Fill({x + 5, top, x + 6, y + 10}, colour);
                if (shape & 4)
                    Fill({x, top, x + 6, top + 1}, colour);
                if (shape & 8)
                    Fill({x, y + 9, x + 6, y + 10}, colour);
                if (shape % 5 == 0)
                    Fill({x + 2, y + 6, x + 4, y + 7}, colour);
                // Each glyph advances 7 or 8 pixels, a space 4.
                x += 7 + static_cast<int>(rng() % 2);
            }
    }

    const uint32_t* Pixels() const { return px_.data(); }

private:
    // Masking off each channel's low bit before the shift keeps a halved channel from spilling
    // into the next: 0xC8 and 0xF0 give 0x64 + 0x78 = 0xDC; the alpha byte is dropped and Fill
    // sets it again.
    static uint32_t Half(uint32_t a, uint32_t b)
    {
        return ((a & 0xFEFEFE) >> 1) + ((b & 0xFEFEFE) >> 1);
    }

    std::vector<uint32_t> px_;
};

// Fixed seeds draw the same page on every run; textAreas collects each card's eight-line body
// block, where the on-text points are taken.
Page WebPage(std::vector<RECT>& textAreas)
{
    std::mt19937 rng(7);
    Page p;
    p.Fill({0, 0, W, 56}, 0xFFFFFF);
    p.Fill({0, 56, W, 57}, 0xD0D0D0);
    p.Text(24, 20, 400, 1, 0x202020, rng);
    for (int i = 0; i < 5; ++i)
        p.Card({1300 + 110 * i, 12, 1400 + 110 * i, 44}, 4, 0xF6F6F6, 0xC8C8C8);
    p.Fill({0, 57, 280, H}, 0xFAFAFA);
    p.Fill({280, 57, 281, H}, 0xE0E0E0);
    for (int i = 0; i < 14; ++i) {
        p.Card({16, 80 + 44 * i, 264, 116 + 44 * i}, 4, i == 3 ? 0xE4ECF8 : 0xFAFAFA, 0xE8E8E8);
        p.Text(32, 93 + 44 * i, 240, 1, 0x303030, rng);
    }
    // Cards at x 312, 852 and 1392 and y 88 and 578 end at 1908 and 1044, inside the page.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            const int x = 312 + 540 * col, y = 88 + 490 * row;
            p.Card({x, y, x + 516, y + 466}, 8, 0xFFFFFF, 0xDCDCDC);
            p.Text(x + 24, y + 24, x + 400, 1, 0x101010, rng);
            p.Text(x + 24, y + 60, x + 492, 8, 0x303030, rng);
            // Eight lines of 18 pixels make the block 144 high.
            textAreas.push_back({x + 24, y + 60, x + 492, y + 60 + 8 * 18});
            p.Card({x + 24, y + 220, x + 492, y + 380}, 6, 0xF4F6F8, 0xE0E4E8);
            p.Text(x + 40, y + 236, x + 476, 7, 0x24292E, rng);
            p.Card({x + 24, y + 404, x + 144, y + 440}, 6, 0x2F6FEB, 0x2F6FEB);
            p.Text(x + 44, y + 417, x + 124, 1, 0xFFFFFF, rng);
            p.Card({x + 160, y + 404, x + 280, y + 440}, 6, 0xFFFFFF, 0xC0C0C0);
        }
    return p;
}

// v is taken by value so the caller's order is kept; share 1.0 clamps to the last index, the
// maximum, and 0.95 of 2000 picks index 1900.
double Percentile(std::vector<double> v, double share)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(share * v.size()))];
}

void Report(const char* what, const Page& page, const std::vector<POINT>& points)
{
    std::vector<double> ms;
    size_t panels = 0;
    for (const POINT& pt : points) {
        const auto start = std::chrono::steady_clock::now();
        // Each point is timed alone; the panels found are summed only to print the average per
        // point.
        panels += PanelsAround(page.Pixels(), W, H, W * 4, pt).size();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%-22s %6zu points  median %6.3f ms  p95 %6.3f ms  max %6.3f ms  %.1f panels each\n", what,
                points.size(), Percentile(ms, 0.5), Percentile(ms, 0.95), Percentile(ms, 1.0),
                double(panels) / points.size());
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    std::vector<RECT> textAreas;
    const Page page = WebPage(textAreas);
    std::mt19937 rng(11);
    std::vector<POINT> anywhere, onText;
    // Both point lists draw from one generator in turn, so their values depend on each other and
    // on count.
    for (int i = 0; i < count; ++i) {
        anywhere.push_back({static_cast<LONG>(rng() % W), static_cast<LONG>(rng() % H)});
        const RECT& a = textAreas[rng() % textAreas.size()];
        onText.push_back({a.left + static_cast<LONG>(rng() % (a.right - a.left)),
                          a.top + static_cast<LONG>(rng() % (a.bottom - a.top))});
    }
    std::printf("PanelsAround, %dx%d page of cards and text (target: a few ms at p95)\n", W, H);
    Report("anywhere", page, anywhere);
    Report("on text", page, onText);
    // One search at the first on-text point is printed, so its rectangles can be checked against
    // the page by eye.
    const std::vector<RECT> at = PanelsAround(page.Pixels(), W, H, W * 4, onText.front());
    std::printf("at (%d, %d):", onText.front().x, onText.front().y);
    for (const RECT& r : at)
        std::printf(" {%d, %d, %d, %d}", r.left, r.top, r.right, r.bottom);
    std::printf("\n");
    return 0;
}
