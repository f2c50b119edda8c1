// The frame placed to the pixel: keys, a typed size, the ratio under Shift.
#include <gtest/gtest.h>

#include <string>

#include "FrameFixtures.h"
#include "frame/FrameKeys.h"
#include "frame/SizeEntry.h"

namespace {

using namespace frame_fixtures;

// Each key and modifier's step; the minimum and the maximum; a frame kept
// partly on the screen as the mouse keeps it (some of its inside there).
TEST(Keys, StepsWithinTheLimits)
{
    using K = ArrowKey;
    const struct { RECT frame; K key; bool ctrl, shift; RECT after; const char* what; } cases[] = {
        {{500, 300, 700, 500}, K::Right, false, false, {501, 300, 701, 500}, "move right"},
        {{500, 300, 700, 500}, K::Left, true, false, {490, 300, 690, 500}, "move left by 10"},
        {{500, 300, 700, 500}, K::Up, false, false, {500, 299, 700, 499}, "move up"},
        {{500, 300, 700, 500}, K::Down, true, false, {500, 310, 700, 510}, "move down by 10"},
        {{500, 300, 700, 500}, K::Right, false, true, {500, 300, 701, 500}, "right edge out"},
        {{500, 300, 700, 500}, K::Left, false, true, {500, 300, 699, 500}, "right edge in"},
        {{500, 300, 700, 500}, K::Down, true, true, {500, 300, 700, 510}, "bottom edge out by 10"},
        {{500, 300, 700, 500}, K::Up, true, true, {500, 300, 700, 490}, "bottom edge in by 10"},
        {{500, 300, 655, 500}, K::Left, true, true, {500, 300, 650, 500}, "a 10 step stops at the minimum"},
        {{500, 300, 650, 450}, K::Left, false, true, {500, 300, 650, 450}, "no narrower than the minimum"},
        {{500, 300, 650, 450}, K::Up, true, true, {500, 300, 650, 450}, "no shorter than the minimum"},
        {{0, 0, 1290, 500}, K::Right, true, true, {0, 0, 1292, 500}, "no wider than the maximum"},
        {{-195, 300, 5, 500}, K::Left, false, false, {-195, 300, 5, 500}, "its inside's last column stays on"},
        {{-190, 300, 10, 500}, K::Left, true, false, {-195, 300, 5, 500}, "a 10 step stops there"},
        {{1275, 300, 1475, 500}, K::Right, false, false, {1275, 300, 1475, 500}, "its inside's first column"},
        {{500, -195, 700, 5}, K::Up, false, false, {500, -195, 700, 5}, "its inside's last row"},
        {{500, 795, 700, 995}, K::Down, false, false, {500, 795, 700, 995}, "its inside's first row"},
        {{-195, 300, 5, 500}, K::Left, false, true, {-195, 300, 5, 500}, "its right edge stays on too"},
        {{-100, 300, 100, 500}, K::Left, false, false, {-101, 300, 99, 500}, "partly off, it goes on"},
        {{700, 500, 500, 300}, K::Right, false, false, {701, 500, 851, 650}, "an inverted rectangle"},
    };
    for (const auto& c : cases) {
        const RECT r = FrameAfterKey(c.frame, c.key, c.ctrl, c.shift, kLimits);
        EXPECT_TRUE(SameRect(r, c.after)) << c.what << ": " << Show(r);
    }
}

// Keys keep some of the frame's inside on a monitor, not merely within the
// monitors' span: a frame on B stops above the gap below it, one on both
// goes on as far as A takes it, and one off every monitor comes back.
TEST(Keys, StayOnAMonitorWhereMonitorsLeaveGaps)
{
    using K = ArrowKey;
    const struct { RECT frame; K key; bool ctrl, shift; RECT after; const char* what; } cases[] = {
        {{1400, 590, 1600, 790}, K::Down, true, false, {1400, 595, 1600, 795}, "down on B: its last row"},
        {{1400, 595, 1600, 795}, K::Down, false, false, {1400, 595, 1600, 795}, "no further into the gap"},
        {{1200, 590, 1400, 790}, K::Down, true, false, {1200, 600, 1400, 800}, "over A too: on it goes"},
        {{1275, 650, 1475, 850}, K::Right, true, false, {1275, 650, 1475, 850}, "right below B: A's edge"},
        {{1270, 650, 1470, 850}, K::Right, true, false, {1275, 650, 1475, 850}, "a 10 step stops there"},
        {{1270, 300, 1470, 500}, K::Right, true, false, {1280, 300, 1480, 500}, "right beside B: onto B"},
        {{1400, 300, 1600, 455}, K::Down, false, true, {1400, 300, 1600, 456}, "an edge grows into the gap"},
        {{1400, 450, 1600, 750}, K::Up, true, true, {1400, 450, 1600, 740}, "and comes back"},
        {{1400, 650, 1600, 850}, K::Left, false, false, {1275, 650, 1475, 850}, "off every monitor: back on A"},
    };
    for (const auto& c : cases) {
        const RECT r = FrameAfterKey(c.frame, c.key, c.ctrl, c.shift, kTwo);
        EXPECT_TRUE(SameRect(r, c.after)) << c.what << ": " << Show(r);
    }
}

// The largest frame is what the system reports for dragging at the frame's
// scale, or where it reports nothing, the monitors' span and the border.
TEST(Keys, TheLargestFrameIsNeverZero)
{
    const SIZE reported = LargestFrame({2316, 812}, kTwo.monitors, kTwo.border, kTwo.minimum);
    EXPECT_EQ(reported.cx, 2316);
    EXPECT_EQ(reported.cy, 812);
    const SIZE none = LargestFrame({0, 0}, kTwo.monitors, kTwo.border, kTwo.minimum);
    EXPECT_EQ(none.cx, 2312);
    EXPECT_EQ(none.cy, 808);
    FrameLimits limits = kTwo;
    limits.maximum = none;
    const RECT r = FrameAfterKey({500, 300, 700, 500}, ArrowKey::Right, false, true, limits);
    EXPECT_TRUE(SameRect(r, {500, 300, 701, 500})) << Show(r);
    const SIZE tiny = LargestFrame({0, 0}, {}, {}, kTwo.minimum);
    EXPECT_EQ(tiny.cx, 150);
}

// Shift is held for an arrow that comes from the keypad while NumLock is
// on, whatever Windows says of Shift then.
TEST(Keys, TheKeypadsArrowsUnderNumLockCameWithShift)
{
    EXPECT_TRUE(ShiftedByNumLock(false, true));
    EXPECT_FALSE(ShiftedByNumLock(false, false));  // NumLock off: a keypad arrow, unshifted
    EXPECT_FALSE(ShiftedByNumLock(true, true));    // the arrow keys themselves
}

// The size typed into the frame: digits, one separator, digits; erasing
// goes back over each, and the entry closes once nothing is left.
TEST(SizeEntry, TakesWidthSeparatorHeightAndErases)
{
    const struct { const wchar_t* typed; const wchar_t* shown; bool complete; LONG w, h; } cases[] = {
        {L"640x480", L"640 \u00D7 480", true, 640, 480},
        {L"640*480", L"640 \u00D7 480", true, 640, 480},
        {L"1280 720", L"1280 \u00D7 720", true, 1280, 720},
        {L"1280\t720", L"1280 \u00D7 720", true, 1280, 720},
        {L"800X600", L"800 \u00D7 600", true, 800, 600},
        {L"640", L"640", false, 0, 0},
        {L"640x", L"640 \u00D7 ", false, 0, 0},
        {L"640x0", L"640 \u00D7 0", false, 0, 0},
        {L"123456789x12", L"12345 \u00D7 12", true, 12345, 12},  // five digits at the most
        {L"64xx0", L"64 \u00D7 0", false, 0, 0},                  // one separator
    };
    for (const auto& c : cases) {
        SizeEntry e;
        for (const wchar_t* p = c.typed; *p; ++p)
            e.Type(*p);
        EXPECT_TRUE(e.IsOpen()) << c.typed;
        EXPECT_EQ(e.Text(), c.shown) << c.typed;
        SIZE size{};
        EXPECT_EQ(e.Complete(size), c.complete) << c.typed;
        if (c.complete) {
            EXPECT_EQ(size.cx, c.w) << c.typed;
            EXPECT_EQ(size.cy, c.h) << c.typed;
        }
    }
    SizeEntry e;
    EXPECT_FALSE(e.Type(L'x')) << "a separator opens no entry";
    EXPECT_FALSE(e.Type(L'a'));
    EXPECT_FALSE(e.IsOpen());
    for (wchar_t c : std::wstring(L"64x4"))
        e.Type(c);
    e.Erase();
    EXPECT_EQ(e.Text(), L"64 \u00D7 ");
    e.Erase();
    EXPECT_EQ(e.Text(), L"64");
    e.Erase();
    e.Erase();
    EXPECT_FALSE(e.IsOpen()) << "erased to nothing";
    e.Type(L'7');
    e.Drop();
    EXPECT_FALSE(e.IsOpen());
}

// A typed size keeps the frame's top-left corner, within the minimum, the
// maximum and the monitors.
TEST(SizeEntry, AppliesWithinTheLimits)
{
    const struct { RECT frame; SIZE size; RECT after; const char* what; } cases[] = {
        {{100, 50, 400, 350}, {640, 480}, {100, 50, 740, 530}, "as typed"},
        {{100, 50, 400, 350}, {20, 10}, {100, 50, 250, 200}, "no smaller than the minimum"},
        {{100, 50, 400, 350}, {99999, 99999}, {100, 50, 2416, 862}, "no larger than the maximum"},
        {{-290, 300, 5, 500}, {150, 150}, {-290, 300, 5, 450}, "off the left: its right edge stays on A"},
    };
    for (const auto& c : cases) {
        const RECT r = FrameSizedTo(c.frame, c.size, kTwo);
        EXPECT_TRUE(SameRect(r, c.after)) << c.what << ": " << Show(r);
    }
}

// A border dragged with Shift keeps the frame's ratio from the drag's
// start, led by the side moved most, from the side across from the drag.
TEST(Ratio, ADragWithShiftKeepsTheRatioWithinAPixel)
{
    using E = SizingEdge;
    const RECT start{100, 100, 500, 400};  // 4:3
    const struct { RECT proposed; E edge; RECT kept; const char* what; } cases[] = {
        {{100, 100, 600, 400}, E::Right, {100, 100, 600, 475}, "the right edge: the height follows"},
        {{100, 100, 500, 550}, E::Bottom, {100, 100, 700, 550}, "the bottom edge: the width follows"},
        {{100, 100, 700, 420}, E::BottomRight, {100, 100, 700, 550}, "a corner, moved most across"},
        {{100, 100, 520, 700}, E::BottomRight, {100, 100, 900, 700}, "a corner, moved most down"},
        {{50, 80, 500, 400}, E::TopLeft, {50, 62, 500, 400}, "the top-left corner: bottom-right stays"},
        {{100, 100, 200, 400}, E::Right, {100, 100, 300, 250}, "down to the minimum, the ratio kept"},
        {{100, 100, 5000, 400}, E::Right, {100, 100, 1316, 1012}, "up to the maximum, the ratio kept"},
    };
    for (const auto& c : cases) {
        FrameLimits limits = kTwo;
        limits.maximum = {2416, 912};
        const RECT r = FrameKeepingRatio(start, c.proposed, c.edge, limits);
        EXPECT_TRUE(SameRect(r, c.kept)) << c.what << ": " << Show(r);
        // The width within a pixel of the height's at 4:3.
        EXPECT_LE(std::abs((r.right - r.left) * 3 - (r.bottom - r.top) * 4), 4) << c.what;
    }
}

}  // namespace
