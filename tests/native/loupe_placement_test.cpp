// The loupe: the pixel it shows, its size and its place.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FrameFixtures.h"
#include "frame/LoupePlacement.h"
#include "frame/Readouts.h"

namespace {

using namespace frame_fixtures;

bool Overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The loupe: the edge pixel for each step, its size at each scale, and its
// place beside the pixels it shows: on their monitor, over neither them,
// the frame nor the tool window, flipped where there is no room.
TEST(Loupe, ShowsTheEdgePixelBesideItOnItsMonitor)
{
    const RECT frame{500, 300, 700, 500};
    EXPECT_EQ(LoupeEdgePixel(frame, LoupeOn::RightEdge).x, 699);
    EXPECT_EQ(LoupeEdgePixel(frame, LoupeOn::RightEdge).y, 400);
    EXPECT_EQ(LoupeEdgePixel(frame, LoupeOn::BottomEdge).y, 499);
    EXPECT_EQ(LoupeEdgePixel(frame, SizingEdge::TopLeft).x, 500);
    EXPECT_EQ(LoupeEdgePixel(frame, SizingEdge::TopLeft).y, 300);
    EXPECT_EQ(LoupeEdgePixel(frame, SizingEdge::Left).y, 400);

    const struct { int dpi, zoom; } scales[] = {{96, 8}, {120, 10}, {144, 12}, {192, 16}, {72, 6}};
    for (const auto& s : scales) {
        const LoupeLayout l = LoupeLayoutFor(s.dpi);
        EXPECT_EQ(l.zoom, s.zoom) << s.dpi;
        EXPECT_EQ(l.pixels % 2, 1);
        EXPECT_GE(l.window.cy, l.pixels * l.zoom);
    }

    const LoupeLayout l = LoupeLayoutFor(96);
    const RECT tool{419, 300, 500, 384}, monitor{0, 0, 1280, 800};
    const struct { RECT frame; POINT at; RECT tool; const char* what; } cases[] = {
        {frame, {699, 400}, tool, "the right edge, room everywhere"},
        {{1000, 500, 1279, 799}, {1278, 798}, tool, "the bottom-right corner of the screen: flipped up and left"},
        {{0, 0, 200, 200}, {0, 0}, tool, "the top-left corner: below and right"},
        {{500, 300, 700, 500}, {699, 499}, {720, 520, 900, 700}, "the tool window below right: elsewhere"},
        {{1000, 100, 1280, 700}, {1279, 400}, tool, "the right edge on the screen's: beside the frame"},
        {{300, 0, 1100, 800}, {1099, 799}, tool, "a frame as tall as the screen: beside it"},
    };
    for (const auto& c : cases) {
        const std::optional<RECT> placed = PlaceLoupe(c.at, l, c.frame, c.tool, monitor);
        ASSERT_TRUE(placed) << c.what;
        const RECT r = *placed;
        const LONG half = l.pixels / 2;
        const RECT shown{c.at.x - half, c.at.y - half, c.at.x + half + 1, c.at.y + half + 1};
        EXPECT_EQ(r.right - r.left, l.window.cx) << c.what;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 1280 && r.bottom <= 800) << c.what << ": " << Show(r);
        EXPECT_FALSE(Overlaps(r, shown)) << c.what << ": " << Show(r);
        EXPECT_FALSE(Overlaps(r, c.frame)) << c.what << ": " << Show(r);
        EXPECT_FALSE(Overlaps(r, c.tool)) << c.what << ": " << Show(r);
    }
    // A frame over the whole monitor leaves the loupe no place.
    EXPECT_FALSE(PlaceLoupe({1279, 400}, l, monitor, tool, monitor));
    // Where it stands, it stays while that covers nothing; once the edge
    // comes under it, or the frame grows over it (a size typed), it goes
    // elsewhere.
    const RECT first = *PlaceLoupe({699, 400}, l, frame, tool, monitor);
    const RECT next = *PlaceLoupe({700, 400}, l, RECT{500, 300, 701, 500}, tool, monitor, first);
    EXPECT_TRUE(SameRect(next, first)) << Show(next);
    const RECT under = *PlaceLoupe({first.left + 5, 400}, l, RECT{500, 300, first.left + 6, 500}, tool, monitor, first);
    EXPECT_FALSE(SameRect(under, first)) << Show(under);
    const RECT grown{500, 300, first.right + 20, first.bottom + 20};
    const RECT over = *PlaceLoupe(LoupeEdgePixel(grown, LoupeOn::Corner), l, grown, tool, monitor, first);
    EXPECT_FALSE(Overlaps(over, grown)) << Show(over);
    EXPECT_EQ(PixelReadout(POINT{1279, -4}), L"1279, -4");
}

}  // namespace
