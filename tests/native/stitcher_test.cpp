// Stitching the grabs of a scrolling window: a synthetic page of text-like
// rows, with blank gaps, seen through a frame that scrolls by given offsets,
// with a sticky header and footer, a scrollbar, a caret, an animation and
// programs that paint uncovered rows late.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "imaging/Stitcher.h"

namespace {

using Step = Stitcher::Step;
using Rows = std::vector<std::vector<uint32_t>>;

constexpr uint32_t kPaper = 0xFFFFFF, kInk = 0x202020;
constexpr int kWidth = 160, kHeight = 140;

uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// Lines of 10 rows of ink specks over lengths from 20 pixels to the whole
// width, every row unlike any other, apart by 2 to 6 blank rows: fewer
// than the least overlap, so that every overlap holds text. `blanks` makes
// longer stretches of blank rows (first row, rows).
Rows TextPage(int rows, const std::vector<std::pair<int, int>>& blanks = {})
{
    Rows page;
    uint32_t n = 1;
    while (int(page.size()) < rows) {
        const int length = 20 + int(Hash(n * 7919) % (kWidth - 36));
        for (int r = 0; r < 10 && int(page.size()) < rows; ++r, ++n) {
            std::vector<uint32_t> row(kWidth, kPaper);
            for (int x = 8; x < 8 + length; ++x)
                if (Hash(n * 65537 + x) % 5 < 2)
                    row[x] = kInk + (Hash(n + x) % 64) * 0x010101;
            page.push_back(row);
        }
        for (int gap = 2 + int(Hash(n) % 5); gap > 0 && int(page.size()) < rows; --gap)
            page.emplace_back(kWidth, kPaper);
    }
    for (const auto& [from, count] : blanks)
        for (int r = from; r < from + count; ++r)
            page[r].assign(kWidth, kPaper);
    return page;
}

// Bands that stay put: distinct rows of their own colour, with `padding`
// rows of paper at the edge towards the page.
Rows Band(int rows, uint32_t colour, int padding, bool paddingAtTop)
{
    Rows band(rows, std::vector<uint32_t>(kWidth, colour));
    for (int r = 0; r < rows; ++r) {
        const bool pad = paddingAtTop ? r < padding : r >= rows - padding;
        for (int x = 0; x < kWidth; ++x)
            band[r][x] = pad ? kPaper : (Hash(colour + r * 977 + x) % 3 == 0 ? kInk : colour);
    }
    return band;
}

// The frame over a window showing the page: the header, the page from a
// given row, the footer; a scrollbar along the right edge of the whole
// frame; a caret and an animation that go with the page.
struct Window {
    Rows page;
    Rows header, footer;
    bool scrollbar = false;
    int caretRow = -1;      // page rows [caretRow, caretRow + 14) at x 50, 51
    int animationRow = -1;  // page rows [animationRow, + 16) at x [60, 84)
    static constexpr int kStride = kWidth + 3;

    int Body() const { return kHeight - int(header.size()) - int(footer.size()); }

    // A grab with the page at `offset`, in a buffer whose rows are wider
    // than the picture and whose unused bytes are noise. `frame` numbers the
    // grab, for what blinks and animates.
    std::vector<uint32_t> Shot(int offset, int frame = 0) const
    {
        Rows rows = header;
        for (int r = 0; r < Body(); ++r) {
            const int p = offset + r;
            rows.push_back(p >= 0 && p < int(page.size()) ? page[p] : std::vector<uint32_t>(kWidth, kPaper));
            if (caretRow >= 0 && p >= caretRow && p < caretRow + 14 && frame % 2 == 0)
                rows.back()[50] = rows.back()[51] = 0x000000;
            if (animationRow >= 0 && p >= animationRow && p < animationRow + 16)
                for (int x = 60; x < 84; ++x)
                    rows.back()[x] = Hash(frame * 131 + p * 7 + x) & 0xFFFFFF;
        }
        rows.insert(rows.end(), footer.begin(), footer.end());
        if (scrollbar) {
            const int span = int(page.size()) - Body(), thumb = std::max(10, kHeight * Body() / int(page.size()));
            const int top = span > 0 ? offset * (kHeight - thumb) / span : 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = kWidth - 8; x < kWidth; ++x)
                    rows[y][x] = y >= top && y < top + thumb ? 0x808080 : 0xE0E0E0;
        }
        std::vector<uint32_t> shot(size_t(kStride) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kStride; ++x)
                shot[size_t(y) * kStride + x] =
                    (x < kWidth ? rows[y][x] : 0x00123456) | (Hash(y * 1000 + x + frame) << 24);
        return shot;
    }
};

// A grab whose last `stale` body rows are not painted yet: the paper of the
// background, or the pixels the screen had there before the move.
std::vector<uint32_t> StaleShot(const Window& w, int offset, int stale, const std::vector<uint32_t>* before)
{
    std::vector<uint32_t> shot = w.Shot(offset);
    const int bottom = int(w.header.size()) + w.Body();
    for (int y = bottom - stale; y < bottom; ++y)
        for (int x = 0; x < kWidth; ++x)
            shot[size_t(y) * Window::kStride + x] = before ? (*before)[size_t(y) * Window::kStride + x] : kPaper;
    return shot;
}

Step Add(Stitcher& s, const std::vector<uint32_t>& shot) { return s.Add(shot.data(), Window::kStride); }

// Feeds the page at each offset, the first at 0, and the last twice: the
// screen at rest confirms the rows it shows. `rest` repeats each picture,
// as the screen rests between wheel notches. Returns the steps.
std::vector<Step> Scroll(Stitcher& s, const Window& w, const std::vector<int>& offsets, bool rest = false)
{
    std::vector<Step> steps;
    for (size_t i = 0; i < offsets.size(); ++i) {
        const std::vector<uint32_t> shot = w.Shot(offsets[i], int(i));
        steps.push_back(Add(s, shot));
        if (rest || i + 1 == offsets.size())
            steps.push_back(Add(s, shot));
    }
    return steps;
}

std::vector<int> Steps(int from, int to, int step)
{
    std::vector<int> offsets;
    for (int o = from; step > 0 ? o < to : o > to; o += step)
        offsets.push_back(o);
    offsets.push_back(to);
    return offsets;
}

// The result is the header, page rows [from, to) and the footer, pixel for
// pixel with the unused byte 0, except in the given column ranges (a
// scrollbar, a caret) and in the cells of `skip` (an animation).
struct Cells {
    int rowFrom = 0, rows = 0, x = 0, columns = 0;
};
void ExpectStitched(const Stitcher& s, const Window& w, int from, int to,
                    const std::vector<std::pair<int, int>>& skipColumns = {}, Cells skip = {})
{
    ASSERT_TRUE(s.Scrolled());
    Rows want = w.header;
    want.insert(want.end(), w.page.begin() + from, w.page.begin() + to);
    want.insert(want.end(), w.footer.begin(), w.footer.end());
    ASSERT_EQ(s.Rows(), int(want.size()));
    for (int y = 0; y < s.Rows(); ++y) {
        const int p = y - int(w.header.size()) + from;
        for (int x = 0; x < kWidth; ++x) {
            if (std::any_of(skipColumns.begin(), skipColumns.end(),
                            [x](const std::pair<int, int>& c) { return x >= c.first && x < c.second; }))
                continue;
            if (p >= skip.rowFrom && p < skip.rowFrom + skip.rows && x >= skip.x && x < skip.x + skip.columns)
                continue;
            ASSERT_EQ(s.Row(y)[x], want[y][x]) << "row " << y << " (page row " << p << "), x " << x;
        }
    }
}

bool Any(const std::vector<Step>& steps, Step step) { return std::count(steps.begin(), steps.end(), step) > 0; }

// Each step size from a pixel to the scrolling part less the least overlap
// is followed, with or without bands: steps a few rows short of half the
// scrolling part as a continuous scroll (each row must be seen twice, and
// the overlap must keep rows of content the picture before already had),
// larger ones with the screen at rest between them.
TEST(Stitcher, FollowsEachStepSizeAndAppendsEachRowOnce)
{
    const struct { int step, header, footer; bool rest; } cases[] = {
        {1, 0, 0, false},   {2, 0, 0, false},   {7, 0, 0, false},   {16, 0, 0, false},
        {65, 0, 0, false},  {70, 0, 0, true},   {100, 0, 0, true},  {124, 0, 0, true},
        {1, 14, 10, false}, {5, 14, 10, false}, {53, 14, 10, false}, {102, 14, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + ", bands " + std::to_string(c.header));
        Window w{TextPage(900), Band(c.header, 0x3050A0, 0, false), Band(c.footer, 0xA05030, 0, true)};
        Stitcher s(kWidth, kHeight, 2000);
        const int end = int(w.page.size()) - w.Body();
        const std::vector<Step> steps = Scroll(s, w, Steps(0, end, c.step), c.rest);
        EXPECT_FALSE(Any(steps, Step::TooFast));
        EXPECT_FALSE(s.Paused());
        ExpectStitched(s, w, 0, end + w.Body());
    }
}

// A page scaled up (a picture zoomed, a screen at 200 % or 300 %) repeats
// every row: no row differs from both its neighbours, yet each run of
// equal rows starts at one place, and every step is followed.
TEST(Stitcher, PagesWhoseEveryRowRepeatsAreFollowed)
{
    const struct { int repeat, step; } cases[] = {{2, 1}, {2, 7}, {2, 40}, {3, 3}, {3, 20}, {3, 41}};
    for (const auto& c : cases) {
        SCOPED_TRACE("rows " + std::to_string(c.repeat) + " times, step " + std::to_string(c.step));
        const Rows text = TextPage(450);
        Window w{Rows(), Band(12, 0x3050A0, 0, false), Rows()};
        for (int y = 0; y < 900; ++y)
            w.page.push_back(text[size_t(y / c.repeat)]);
        Stitcher s(kWidth, kHeight, 2000);
        const int end = 600;
        EXPECT_FALSE(Any(Scroll(s, w, Steps(0, end, c.step)), Step::TooFast));
        ExpectStitched(s, w, 0, end + w.Body());
    }
}

// Scrolling back adds nothing the pictures have not both shown, and loses
// nothing; scrolling down again past the last row taken resumes there.
TEST(Stitcher, BackScrollAddsNothingAndResumesWhereItStopped)
{
    const std::vector<std::vector<int>> runs = {
        {0, 30, 60, 90, 60, 30, 0, 30, 60, 90, 120, 150},                  // back to the top and down again
        {0, 40, 80, 120, 119, 100, 60, 61, 100, 140, 180, 160, 200, 240},  // small and large steps back
        {0, 50, 100, 150, 200, 150, 100, 50, 100, 150, 200, 250, 300},
    };
    for (const auto& offsets : runs) {
        Window w{TextPage(500), Band(12, 0x206040, 2, false), Band(8, 0x604020, 0, true)};
        Stitcher s(kWidth, kHeight, 2000);
        int most = 0;
        for (size_t i = 0; i < offsets.size(); ++i) {
            EXPECT_NE(Add(s, w.Shot(offsets[i])), Step::TooFast) << i;
            most = std::max(most, offsets[i]);
            // Only rows some picture has shown, however far back it went.
            EXPECT_LE(s.Rows(), 20 + most + w.Body()) << i;
        }
        Add(s, w.Shot(offsets.back()));
        ExpectStitched(s, w, 0, offsets.back() + w.Body());
    }
}

// Bands that stay put while the page scrolls come out once, at the top and
// the bottom, whatever the page shows next to them: here the header ends
// and the footer starts with rows of paper like the page's gaps, which fit
// both the band and the page. The wheel's notches leave the screen at rest
// between steps, which must not take the footer's paper for the page. Of
// the footer, its padding rows that looked like the page may be left out.
TEST(Stitcher, StickyBandsComeOutOnceAtTheEdges)
{
    const struct { int header, headerPad, footer, footerPad, step; bool rest; } cases[] = {
        {20, 0, 12, 0, 9, false}, {20, 6, 12, 0, 9, true}, {20, 0, 12, 5, 40, true},
        {30, 8, 16, 6, 3, true},  {0, 0, 12, 5, 40, true}, {24, 24, 0, 0, 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("header " + std::to_string(c.header) + " footer " + std::to_string(c.footer) + " step " +
                     std::to_string(c.step));
        Window w{TextPage(700), Band(c.header, 0x2040C0, c.headerPad, false),
                 Band(c.footer, 0xC04020, c.footerPad, true)};
        Stitcher s(kWidth, kHeight, 2000);
        const int end = int(w.page.size()) - w.Body();
        EXPECT_FALSE(Any(Scroll(s, w, Steps(0, end, c.step), c.rest), Step::TooFast));
        EXPECT_GE(s.FooterRows(), c.footer - c.footerPad);
        EXPECT_LE(s.FooterRows(), c.footer);
        Window shown = w;
        shown.footer.erase(shown.footer.begin(), shown.footer.end() - s.FooterRows());
        ExpectStitched(s, shown, 0, end + w.Body());
    }
}

// What changes on its own does not stop the match and does not make rows
// come out twice. In the scrollbar's and the caret's columns, and in the
// animation's cells, the result holds what the picture that confirmed each
// row showed there.
TEST(Stitcher, ColumnsAndPatchesThatChangeOnTheirOwn)
{
    const struct { const char* what; bool scrollbar; int caret, animation, step; } cases[] = {
        {"scrollbar, small steps", true, -1, -1, 6},
        {"scrollbar, large steps", true, -1, -1, 56},
        {"caret blinking", false, 130, -1, 11},
        {"animation", false, -1, 150, 13},
        {"all three", true, 90, 300, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w{TextPage(600), Band(14, 0x3050A0, 0, false), Band(10, 0xA05030, 0, true)};
        w.scrollbar = c.scrollbar;
        w.caretRow = c.caret;
        w.animationRow = c.animation;
        Stitcher s(kWidth, kHeight, 2000);
        const int end = int(w.page.size()) - w.Body();
        EXPECT_FALSE(Any(Scroll(s, w, Steps(0, end, c.step)), Step::TooFast));
        std::vector<std::pair<int, int>> columns;
        if (c.scrollbar)
            columns.emplace_back(kWidth - 8, kWidth);
        if (c.caret >= 0)
            columns.emplace_back(50, 52);
        ExpectStitched(s, w, 0, end + w.Body(), columns, Cells{c.animation, c.animation < 0 ? 0 : 16, 60, 24});
    }
}

// A caret blinking, or an animation, with nothing scrolling is no scroll:
// the caller takes an ordinary capture.
TEST(Stitcher, NothingScrolledSaysSo)
{
    for (const bool animation : {false, true}) {
        Window w{TextPage(400), Band(14, 0x3050A0, 0, false), {}};
        w.caretRow = 20;
        w.animationRow = animation ? 60 : -1;
        Stitcher s(kWidth, kHeight, 1000);
        EXPECT_EQ(Add(s, w.Shot(0, 0)), Step::First);
        for (int frame = 1; frame < 8; ++frame)
            EXPECT_EQ(Add(s, w.Shot(0, frame)), Step::Still) << frame;
        EXPECT_FALSE(s.Scrolled());
        EXPECT_FALSE(s.Paused());
        EXPECT_EQ(s.Rows(), 0);
        EXPECT_EQ(s.Row(0), nullptr);
    }
}

// Programs paint the rows a scroll uncovers a little after moving the
// rest: a grab can show paper or the old pixels there. Such rows are not
// taken until a later picture confirms them, whether the repainted grab
// comes next or the page has already moved on.
TEST(Stitcher, LatePaintedRowsWaitForALaterPicture)
{
    // After each late-painted grab: no other (the page moves on), the
    // repainted one, or the repainted one and the screen at rest. A row
    // painted late must still be seen in two pictures: twice the step and
    // the late rows fit in the scrolling part, or the screen rests.
    const struct { int step, stale; bool oldPixels; int grabsAfter; } cases[] = {
        {20, 20, false, 1}, {20, 8, true, 1}, {45, 20, false, 0},  {9, 9, true, 0},
        {50, 50, true, 1},  {3, 2, false, 0}, {100, 100, false, 2}, {100, 60, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " stale " + std::to_string(c.stale) +
                     (c.oldPixels ? " old pixels, " : " paper, ") + std::to_string(c.grabsAfter) + " after");
        Window w{TextPage(600), Band(14, 0x3050A0, 0, false), Band(10, 0xA05030, 0, true)};
        Stitcher s(kWidth, kHeight, 2000);
        const int end = int(w.page.size()) - w.Body();
        std::vector<uint32_t> last = w.Shot(0);
        Add(s, last);
        int stop = 0;
        for (int o = c.step; o <= end; o += c.step) {
            const std::vector<uint32_t> stale = StaleShot(w, o, c.stale, c.oldPixels ? &last : nullptr);
            EXPECT_NE(Add(s, stale), Step::TooFast) << o;
            last = w.Shot(o);
            for (int i = 0; i < c.grabsAfter; ++i)
                EXPECT_NE(Add(s, last), Step::TooFast) << o;
            stop = o;
        }
        Add(s, last);
        Add(s, last);
        ExpectStitched(s, w, 0, stop + w.Body());
    }
}

// Rows that are all alike fit any shift: a scroll through a blank stretch
// and a jump over the page look the same. Where two pictures share only
// such rows, stitching pauses rather than guess, keeping exactly what it
// has; where they share text, a blank stretch comes out as on the page.
TEST(Stitcher, BlankStretchesComeOutExactlyOrPause)
{
    // Steps [pausedFrom, pausedTo) pause; pausedTo -1: from then on.
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> blanks;
        std::vector<int> offsets;
        bool rest;
        int pausedFrom, pausedTo;
    } cases[] = {
        {"shorter than the frame, small steps", {{200, 90}}, Steps(0, 500, 7), false, 0, 0},
        {"shorter than a third of the frame, steps of a third", {{200, 40}}, Steps(0, 500, 45), false, 0, 0},
        {"overlap of a large step in the blank, then back", {{200, 60}}, {0, 110, 220, 150, 190, 230, 270, 310}, true, 4, 6},
        // From a picture ending in one blank stretch to one starting in
        // another: the blank rows fit, but the page jumped.
        {"jump between two blank stretches", {{200, 60}, {600, 60}}, {0, 20, 40, 60, 80, 100, 120, 640, 130, 150, 170, 190, 210, 230, 250, 270, 290}, false, 7, 8},
        {"taller than the frame", {{200, 320}}, Steps(0, 700, 20), false, 8, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w{TextPage(900, c.blanks), {}, {}};
        const int blankFrom = c.blanks[0].first, blankRows = c.blanks[0].second;
        Stitcher s(kWidth, kHeight, 2000);
        const std::vector<Step> steps = Scroll(s, w, c.offsets, c.rest);
        if (c.pausedTo >= 0) {
            for (int i = 0; i < int(steps.size()); ++i)
                EXPECT_EQ(steps[i] == Step::TooFast, i >= c.pausedFrom && i < c.pausedTo) << i;
            ExpectStitched(s, w, 0, c.offsets.back() + w.Body());
            continue;
        }
        // Stopped in the stretch, once pictures share only its rows: the
        // rows before it are all there, none after it.
        const auto paused = std::find(steps.begin(), steps.end(), Step::TooFast);
        EXPECT_GE(paused - steps.begin(), c.pausedFrom);
        EXPECT_TRUE(std::all_of(paused, steps.end(), [](Step step) { return step == Step::TooFast; }));
        EXPECT_TRUE(s.Paused());
        ASSERT_TRUE(s.Scrolled());
        EXPECT_GE(s.Rows(), blankFrom);
        EXPECT_LE(s.Rows(), blankFrom + blankRows);
        ExpectStitched(s, w, 0, s.Rows());
    }
}

// Scrolling faster than the grabs leaves rows seen by no two pictures:
// stitching pauses, adding nothing, until a picture overlaps the last one
// matched again, then resumes where it stopped.
TEST(Stitcher, TooFastPausesUntilTheUserComesBack)
{
    const struct { const char* what; std::vector<int> offsets; int pausedFrom, pausedTo; } cases[] = {
        {"no overlap", {0, 30, 60, 60 + 126 + 40, 60 + 126 + 90, 90, 120, 160, 200}, 3, 5},
        {"more than half a frame, twice without rest", {0, 30, 110, 190, 150, 100, 130, 170, 210}, 3, 4},
        {"away and back past the start", {0, 50, 400, 0, 20, 50, 90, 130}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w{TextPage(600), Band(14, 0x3050A0, 0, false), {}};
        Stitcher s(kWidth, kHeight, 2000);
        int rows = 0;
        for (int i = 0; i < int(c.offsets.size()); ++i) {
            const Step step = Add(s, w.Shot(c.offsets[i]));
            const bool paused = i >= c.pausedFrom && i < c.pausedTo;
            EXPECT_EQ(step == Step::TooFast, paused) << i;
            EXPECT_EQ(s.Paused(), paused) << i;
            if (paused) {
                EXPECT_EQ(s.Rows(), rows) << i;
            }
            rows = s.Rows();
        }
        Add(s, w.Shot(c.offsets.back()));
        ExpectStitched(s, w, 0, c.offsets.back() + w.Body());
    }
}

// The grab before a picture that ends a pause was elsewhere, so any of its
// rows may be painted late: it takes nothing, and the next grab confirms.
TEST(Stitcher, AfterAPauseTheNextGrabConfirms)
{
    for (const bool oldPixels : {false, true}) {
        SCOPED_TRACE(oldPixels ? "old pixels" : "paper");
        Window w{TextPage(600), Band(14, 0x3050A0, 0, false), {}};
        Stitcher s(kWidth, kHeight, 2000);
        for (const int offset : {0, 30, 60})
            Add(s, w.Shot(offset));
        const std::vector<uint32_t> away = w.Shot(400);
        EXPECT_EQ(Add(s, away), Step::TooFast);
        const int rows = s.Rows();
        // Back, the lower half still showing what the screen had far away.
        EXPECT_EQ(Add(s, StaleShot(w, 80, 60, oldPixels ? &away : nullptr)), Step::Moved);
        EXPECT_FALSE(s.Paused());
        EXPECT_EQ(s.Rows(), rows);
        Scroll(s, w, {80, 110, 140});
        ExpectStitched(s, w, 0, 140 + w.Body());
    }
    // Before the first scroll too; and the bands are decided only from a
    // grab whose rows painted late cannot hide them: moving up from the
    // picture that ended the pause, its top rows may be late, and may be
    // the header.
    Window w{TextPage(600), Band(14, 0x3050A0, 0, false), Band(10, 0xA05030, 0, true)};
    Stitcher s(kWidth, kHeight, 2000);
    EXPECT_EQ(Add(s, w.Shot(0)), Step::First);
    const std::vector<uint32_t> away = w.Shot(300);
    EXPECT_EQ(Add(s, away), Step::TooFast);
    EXPECT_EQ(Add(s, StaleShot(w, 20, 40, &away)), Step::Moved);
    EXPECT_EQ(Add(s, w.Shot(10)), Step::Moved);
    EXPECT_FALSE(s.Scrolled());
    EXPECT_EQ(Add(s, w.Shot(40)), Step::Grew);
    Scroll(s, w, {70, 100});
    ExpectStitched(s, w, 0, 100 + w.Body());
}

// The result stops at the row limit, says so, keeps what it has and
// ignores what comes after.
TEST(Stitcher, RowLimitStopsGrowingAndKeepsTheResult)
{
    for (const int maxRows : {kHeight, kHeight + 1, kHeight + 57, 400}) {
        Window w{TextPage(600), Band(14, 0x3050A0, 0, false), Band(10, 0xA05030, 0, true)};
        Stitcher s(kWidth, kHeight, maxRows);
        const std::vector<Step> steps = Scroll(s, w, Steps(0, 400, 20));
        EXPECT_TRUE(s.Full());
        EXPECT_EQ(std::count(steps.begin(), steps.end(), Step::Full) > 0, true);
        EXPECT_EQ(steps.back(), Step::Full);
        ExpectStitched(s, w, 0, maxRows - 24);
    }
}

// The result's rows are reserved once; besides them the stitcher holds two
// pictures' hashes, the bands and, until the first scroll, one picture.
TEST(Stitcher, HoldsTheResultOnceAndAFewPictures)
{
    Window w{TextPage(600), Band(14, 0x3050A0, 0, false), Band(10, 0xA05030, 0, true)};
    const int maxRows = 5000;
    const size_t result = size_t(maxRows) * kWidth * 4, picture = size_t(kWidth) * kHeight * 4;
    Stitcher s(kWidth, kHeight, maxRows);
    EXPECT_GE(s.MemoryBytes(), result + picture);
    EXPECT_LE(s.MemoryBytes(), result + 2 * picture);
    Add(s, w.Shot(0));
    const size_t before = s.MemoryBytes();
    Scroll(s, w, Steps(20, 400, 20));
    EXPECT_LE(s.MemoryBytes() + picture, before + 24 * kWidth * 4);
    EXPECT_GE(s.MemoryBytes(), result);
}

// In memory of the caller's, the picture is held once: the result's rows
// go there, and once gathered the header, body and footer lie together,
// top row first, also at the row limit. Later pictures change nothing.
TEST(Stitcher, GathersItsRowsInTheCallersMemory)
{
    for (const int maxRows : {1000, 300}) {
        SCOPED_TRACE("rows " + std::to_string(maxRows));
        Window w{TextPage(600), Band(14, 0x3050A0, 0, false), Band(10, 0xA05030, 0, true)};
        std::vector<uint32_t> rows(size_t(maxRows) * kWidth, 0xDEADBEEF);
        Stitcher s(kWidth, kHeight, maxRows, rows.data());
        Scroll(s, w, Steps(0, 400, 20));
        const int end = std::min(400 + w.Body(), maxRows - 24);
        ExpectStitched(s, w, 0, end);
        s.GatherRows();
        EXPECT_EQ(Add(s, w.Shot(100)), Step::Still);
        ExpectStitched(s, w, 0, end);
        for (int y = 0; y < s.Rows(); ++y)
            ASSERT_TRUE(std::equal(s.Row(y), s.Row(y) + kWidth, rows.begin() + ptrdiff_t(y) * kWidth)) << "row " << y;
        EXPECT_LT(s.MemoryBytes(), size_t(maxRows) * kWidth * 4 + size_t(4) * kWidth * kHeight * 4);
    }
}

TEST(Stitcher, RefusesSizesItCannotHold)
{
    EXPECT_THROW(Stitcher(0, 10, 10), std::invalid_argument);
    EXPECT_THROW(Stitcher(10, 0, 10), std::invalid_argument);
    EXPECT_THROW(Stitcher(10, 10, 9), std::invalid_argument);
    EXPECT_THROW(Stitcher(INT_MAX, 1, INT_MAX), std::bad_alloc);
}

}  // namespace
