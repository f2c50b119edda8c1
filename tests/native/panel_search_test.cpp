// The panels a picture shows around a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "imaging/PanelSearch.h"

namespace {

std::string Show(const std::vector<RECT>& rects)
{
    std::string s;
    for (const RECT& r : rects)
        s += " {" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
             std::to_string(r.bottom) + "}";
    return s.empty() ? " none" : s;
}

bool Same(const std::vector<RECT>& a, const std::vector<RECT>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const RECT& x, const RECT& y) {
               return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
           });
}

// A picture to paint on, laid out as a screen grab may be: rows padded past
// their pixels, and the fourth byte of each pixel anything.
class Picture {
public:
    Picture(int width, int height, uint32_t colour) : w_(width), h_(height), pitch_(width + 3), px_(pitch_ * height)
    {
        for (size_t i = 0; i < px_.size(); ++i)
            px_[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFF000000u;
        Fill({0, 0, width, height}, colour);
    }

    void Set(int x, int y, uint32_t colour)
    {
        uint32_t& p = px_[static_cast<size_t>(y) * pitch_ + x];
        p = (p & 0xFF000000u) | (colour & 0xFFFFFFu);
    }

    void Fill(RECT r, uint32_t colour)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                Set(x, y, colour);
    }

    // A one-pixel line just inside r.
    void Outline(RECT r, uint32_t colour)
    {
        Fill({r.left, r.top, r.right, r.top + 1}, colour);
        Fill({r.left, r.bottom - 1, r.right, r.bottom}, colour);
        Fill({r.left, r.top, r.left + 1, r.bottom}, colour);
        Fill({r.right - 1, r.top, r.right, r.bottom}, colour);
    }

    // Text-like strokes: glyphs 5 x 9 on a 7-pixel pitch, of stems, bars and
    // boxes, as varied as letters.
    void Text(int x, int y, int glyphs, uint32_t colour)
    {
        for (int g = 0; g < glyphs; ++g, x += 7) {
            const unsigned shape = (g * 37u + 11u) % 13u;
            const int top = shape % 3 == 0 ? y + 3 : y;  // x-height or full
            if (shape & 1)
                Fill({x, top, x + 1, y + 9}, colour);
            if (shape & 2)
                Fill({x + 4, top, x + 5, y + 9}, colour);
            if (shape & 4)
                Fill({x, top, x + 5, top + 1}, colour);
            if (shape & 8)
                Fill({x, y + 8, x + 5, y + 9}, colour);
            if (shape % 5 == 0)
                Fill({x + 2, y + 5, x + 3, y + 7}, colour);
        }
    }

    // Monospace text, as code is set: 8-pixel cells, stems from the x-height
    // or the ascender, 4 above it, down to the baseline 12 below y, and bowls
    // whose bars stop short of their stems' round ends. Letters of
    // "bcdhlnortu" and spaces.
    void Mono(int x, int y, const char* text, uint32_t colour)
    {
        static const struct {
            char letter;
            char left, middle, right;  // stems: 'A' ascender, 'X' x-height, 'B' bowl
            bool top, bottom;          // bars at the x-height and the baseline
        } kGlyphs[] = {
            {'b', 'A', 0, 'B', true, true}, {'c', 'B', 0, 0, true, true},   {'d', 'B', 0, 'A', true, true},
            {'h', 'A', 0, 'X', true, false}, {'l', 0, 'A', 0, false, false}, {'n', 'X', 0, 'X', true, false},
            {'o', 'B', 0, 'B', true, true},  {'r', 'X', 0, 0, true, false},   {'t', 0, 'A', 0, true, false},
            {'u', 'X', 0, 'X', false, true},
        };
        const int xHeight = y + 4, base = y + 12;
        for (; *text; ++text, x += 8)
            for (const auto& g : kGlyphs) {
                if (g.letter != *text)
                    continue;
                for (const auto& [kind, dx] : {std::pair{g.left, 0}, {g.middle, 2}, {g.right, 5}})
                    if (kind)
                        Fill({x + dx, kind == 'A' ? y : kind == 'X' ? xHeight : xHeight + 1, x + dx + 1,
                              kind == 'B' ? base - 1 : base},
                             colour);
                if (g.top)
                    Fill({x + 1, xHeight, x + 5, xHeight + 1}, colour);
                if (g.bottom)
                    Fill({x + 1, base - 1, x + 5, base}, colour);
            }
    }

    // A box of `colour` from (left, top) to (right, bottom) in fractions of
    // pixels, corners rounded by radius, each pixel its covered share.
    void Smooth(double left, double top, double right, double bottom, double radius, uint32_t colour)
    {
        constexpr int kSub = 8;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                int in = 0;
                for (int sy = 0; sy < kSub; ++sy)
                    for (int sx = 0; sx < kSub; ++sx) {
                        const double px = x + (sx + 0.5) / kSub, py = y + (sy + 0.5) / kSub;
                        const double cx = std::clamp(px, left + radius, right - radius);
                        const double cy = std::clamp(py, top + radius, bottom - radius);
                        in += px >= left && px < right && py >= top && py < bottom &&
                              std::hypot(px - cx, py - cy) <= radius;
                    }
                if (in > 0)
                    Set(x, y, Blend(px_[static_cast<size_t>(y) * pitch_ + x], colour, in / double(kSub * kSub)));
            }
    }

    std::vector<RECT> Panels(POINT pt) const
    {
        return PanelsAround(px_.data(), w_, h_, static_cast<ptrdiff_t>(pitch_) * 4, pt);
    }

private:
    static uint32_t Blend(uint32_t under, uint32_t over, double share)
    {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const double a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
            out |= static_cast<uint32_t>(std::lround(a + (b - a) * share)) << shift;
        }
        return out;
    }

    int w_, h_;
    size_t pitch_;
    std::vector<uint32_t> px_;
};

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0x808080;
constexpr RECT kBox{20, 20, 100, 80};

Picture FaintCard()  // as light themes draw them: 8 apart on each channel
{
    Picture p(120, 100, 0xF3F3F3);
    p.Fill(kBox, 0xFBFBFB);
    return p;
}

Picture LineBox()
{
    Picture p(120, 100, kWhite);
    p.Outline(kBox, kGrey);
    return p;
}

// Three deep: a filled box, a line box on the same fill, a filled box.
Picture Nested()
{
    Picture p(120, 100, 0x202020);
    p.Fill({10, 10, 110, 90}, 0x404040);
    p.Outline(kBox, 0xA0A0A0);
    p.Fill({30, 30, 90, 70}, 0x808080);
    return p;
}

// Text the colour of what lies beyond the panel, clipped by its right side
// (a stem on the side, six pixels long) and touching its top (a bar).
Picture TextTouching()
{
    Picture p(120, 100, kBlack);
    p.Fill(kBox, kWhite);
    p.Text(27, 44, 10, kBlack);
    p.Fill({99, 47, 100, 53}, kBlack);
    p.Fill({50, 20, 55, 21}, kBlack);
    return p;
}

// Anti-aliased and rounded, too faint for either half of the change at the
// sides to count on its own: 0xF2 to 0xFF over a pixel of 0xF8.
Picture Smoothed()
{
    Picture p(120, 100, 0xF2F2F2);
    p.Smooth(20.5, 20.5, 99.5, 79.5, 6, kWhite);
    return p;
}

Picture GentleGradient()
{
    Picture p(120, 100, 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
            p.Set(x, y, static_cast<uint32_t>(x * 255 / 119) << 16 | static_cast<uint32_t>(y * 255 / 99) << 8 | 0x40);
    return p;
}

// A card on a background that darkens across it.
Picture CardOnGradient()
{
    Picture p = GentleGradient();
    p.Fill(kBox, kWhite);
    return p;
}

// A card with a band across it whose red steps 9 a pixel, more than an
// edge's contrast, from black to nearly red: only the band's ends are
// edges, and its steps crowd out no side beyond it.
Picture SteepBand()
{
    Picture p(120, 100, kGrey);
    p.Fill({10, 10, 110, 90}, kWhite);
    for (int x = 20; x < 48; ++x)
        p.Fill({x, 10, x + 1, 90}, static_cast<uint32_t>(9 * (x - 20)) << 16);
    return p;
}

// A divider across the whole picture: the picture's sides close the panes.
Picture Divided()
{
    Picture p(120, 100, kWhite);
    p.Fill({0, 30, 120, 31}, kGrey);
    return p;
}

// A header over a side bar and the main part, split by lines.
Picture Page()
{
    Picture p(120, 100, kWhite);
    p.Fill({0, 20, 120, 21}, kGrey);
    p.Fill({30, 21, 31, 100}, kGrey);
    return p;
}

Picture WithSmall(int size)
{
    Picture p(120, 100, kWhite);
    p.Fill(kBox, 0xE0E0E0);
    p.Fill({48, 48, 48 + size, 48 + size}, kGrey);
    return p;
}

TEST(PanelSearch, FindsThePanelsAroundThePoint)
{
    const struct {
        const char* what;
        std::function<Picture()> picture;
        POINT pt;
        std::vector<RECT> panels;
    } cases[] = {
        {"a faint card", FaintCard, {50, 50}, {kBox}},
        {"on the card's first column", FaintCard, {20, 79}, {kBox}},
        {"just outside it", FaintCard, {19, 50}, {}},
        {"a box drawn as a line, the line in", LineBox, {50, 50}, {kBox}},
        {"on the line", LineBox, {20, 35}, {kBox}},
        {"on the line's corner", LineBox, {99, 79}, {kBox}},
        {"nested three deep, innermost first", Nested, {60, 50}, {{30, 30, 90, 70}, kBox, {10, 10, 110, 90}}},
        {"between the inner two", Nested, {25, 50}, {kBox, {10, 10, 110, 90}}},
        {"text touching two sides", TextTouching, {27, 46}, {kBox}},
        {"anti-aliased, rounded and faint", Smoothed, {60, 50}, {kBox}},
        {"on its anti-aliased side", Smoothed, {20, 50}, {kBox}},
        {"a gentle gradient", GentleGradient, {60, 50}, {}},
        {"past a steep gradient", SteepBand, {80, 50}, {{48, 10, 110, 90}, {20, 10, 110, 90}, {10, 10, 110, 90}}},
        {"on it", SteepBand, {30, 50}, {{20, 10, 48, 90}, {10, 10, 48, 90}, {10, 10, 110, 90}}},
        {"a card on a gradient", CardOnGradient, {60, 50}, {kBox}},
        {"above a divider", Divided, {50, 10}, {{0, 0, 120, 31}}},
        {"below it", Divided, {50, 60}, {{0, 30, 120, 100}}},
        {"the main part, its lines in", Page, {70, 60}, {{30, 20, 120, 100}, {0, 20, 120, 100}}},
        {"the side bar", Page, {10, 60}, {{0, 20, 31, 100}, {0, 20, 120, 100}}},
        {"a box smaller than a panel", [] { return WithSmall(kPanelMinimum - 1); }, {50, 50}, {kBox}},
        {"the smallest panel", [] { return WithSmall(kPanelMinimum); }, {50, 50}, {{48, 48, 56, 56}, kBox}},
        {"outside, left", LineBox, {-1, 50}, {}},
        {"outside, right", LineBox, {120, 50}, {}},
        {"outside, below", LineBox, {50, 100}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<RECT> found = c.picture().Panels(c.pt);
        EXPECT_TRUE(Same(found, c.panels)) << c.what << ":" << Show(found);
    }
}

// Wherever the point falls in a paragraph, no letter and no run of letters
// is a panel: the innermost is the card around them. The letters line up
// from line to line, as in a table or code, so that their stems nearly
// make lines.
TEST(PanelSearch, TextMakesNoPanels)
{
    Picture p(200, 120, 0xF0F0F0);
    const RECT card{10, 10, 190, 110};
    p.Fill(card, kWhite);
    for (int line = 0; line < 6; ++line)
        p.Text(18, 18 + 14 * line, 23, 0x202020);
    for (int y = 16; y < 104; y += 3)
        for (int x = 16; x < 184; x += 5) {
            const std::vector<RECT> found = p.Panels({x, y});
            ASSERT_TRUE(Same(found, {card})) << "at " << x << ", " << y << ":" << Show(found);
        }
}

// A card of identical lines of monospace text, set close, inside two more
// panels: each glyph's stems line up with those above and below, 3 pixels
// apart, and the edges of its strokes crowd every way from a point in the
// card. Wherever the point falls, they hide none of the panels.
TEST(PanelSearch, AlignedTextHidesNoPanel)
{
    Picture p(280, 210, 0xF0F0F0);
    const std::vector<RECT> panels{{40, 40, 240, 170}, {30, 30, 250, 180}, {20, 20, 260, 190}};
    const uint32_t fills[] = {kWhite, 0xDCE6F8, kWhite}, borders[] = {0x404040, 0x2F5597, kGrey};
    for (size_t i = panels.size(); i-- > 0;) {
        p.Fill(panels[i], fills[i]);
        p.Outline(panels[i], borders[i]);
    }
    for (int y = 46; y + 12 < 168; y += 15)
        p.Mono(47, y, "hub nod told rub cold", 0x202020);
    for (int y = 42; y < 168; y += 4)
        for (int x = 42; x < 238; x += 7) {
            const std::vector<RECT> found = p.Panels({x, y});
            ASSERT_TRUE(Same(found, panels)) << "at " << x << ", " << y << ":" << Show(found);
        }
}

// Pictures too small for any panel, of one pixel and of one line, are safe.
TEST(PanelSearch, TinyPicturesGiveNothing)
{
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 1}, {1, 9}, {9, 1}, {3, 3}, {7, 30}}) {
        Picture p(w, h, kWhite);
        p.Set(w / 2, h / 2, kBlack);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_TRUE(p.Panels({x, y}).empty()) << w << "x" << h << " at " << x << ", " << y;
    }
}

}  // namespace
