// Docking rule and the frame's drawing list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "frame/FrameGeometry.h"

namespace {

// The frame's moves dock by the rule; the first press always docks to the
// left edge, even off the screen.
TEST(Docking, LeftOfTheFrameElseRightTopFollows)
{
    const RECT tool{1199, 716, 1280, 800};  // 81 x 84
    const struct { RECT frame; LONG x; } cases[] = {
        {{500, 300, 700, 500}, 419},   // room on the left
        {{81, 10, 300, 200}, 0},       // exactly 0 stays left
        {{80, 10, 300, 200}, 300},     // negative goes to the right edge
        {{40, -50, 260, 150}, 260},    // top off the screen is kept
    };
    for (const auto& c : cases) {
        const RECT r = DockToolWindow(tool, c.frame);
        EXPECT_EQ(r.left, c.x);
        EXPECT_EQ(r.top, c.frame.top);
        EXPECT_EQ(r.right - r.left, 81);
        EXPECT_EQ(r.bottom - r.top, 84);
        const RECT first = DockToLeftEdge(tool, c.frame);
        EXPECT_EQ(first.left, c.frame.left - 81);
        EXPECT_EQ(first.top, c.frame.top);
        EXPECT_EQ(first.right, c.frame.left);
        EXPECT_EQ(first.bottom - first.top, 84);
    }
}

TEST(Centring, EachTermHalvedOnItsOwn)
{
    const struct { LONG right, bottom; int w, h; LONG x, y; } cases[] = {
        {1920, 1080, 181, 181, 870, 450},   // not (1920 - 181) / 2 = 869
        {1920, 1080, 200, 150, 860, 465},
        {1281, 801, 181, 161, 550, 320},    // odd desktop and frame
        {100, 100, 181, 181, -40, -40},     // wider than the desktop
    };
    for (const auto& c : cases) {
        const POINT p = CentredOrigin(c.right, c.bottom, c.w, c.h);
        EXPECT_EQ(p.x, c.x) << c.right << " " << c.w;
        EXPECT_EQ(p.y, c.y) << c.bottom << " " << c.h;
    }
}

TEST(Drawing, MarksFollowTheClientSizeRoundingTheCentreDown)
{
    for (auto [w, h] : {std::pair{200, 160}, std::pair{201, 161}}) {
        const FrameDrawing d = FrameDrawingFor(w, h);
        const int cx = w / 2, cy = h / 2;
        EXPECT_EQ(d.circle.left, cx - 25);
        EXPECT_EQ(d.circle.top, cy - 25);
        EXPECT_EQ(d.circle.right, cx + 25);
        EXPECT_EQ(d.circle.bottom, cy + 25);
        EXPECT_EQ(d.centreLine.y0, cy);
        EXPECT_EQ(d.centreLine.x1 - d.centreLine.x0, 50);
        const int lengths[8] = {40, 40, 50, 40, 50, 40, 50, 50};
        for (int i = 0; i < 8; ++i) {
            const Stroke& s = d.corners[i];
            EXPECT_EQ(std::abs(s.x1 - s.x0) + std::abs(s.y1 - s.y0), lengths[i]) << i;
        }
        EXPECT_EQ(d.corners[2].x0, w - 10);
        EXPECT_EQ(d.corners[2].x1, w - 60);
        EXPECT_EQ(d.corners[7].y0, h - 10);
        EXPECT_EQ(d.corners[7].y1, h - 60);
        EXPECT_EQ(d.penWidth, 2);
    }
}

// On a scaled display the marks, their insets and the pen grow with the
// scale; the artwork comes from the nearest drawing not smaller than asked.
TEST(Drawing, MarksAndArtworkGrowWithTheScale)
{
    const struct { int dpi, radius, inset, pen; ArtDrawing art; int artW, artH; } cases[] = {
        {96, 25, 10, 2, ArtDrawing::At100, 57, 42},
        {120, 31, 13, 3, ArtDrawing::At150, 71, 53},
        {144, 38, 15, 3, ArtDrawing::At150, 86, 63},
        {192, 50, 20, 4, ArtDrawing::At200, 114, 84},
        {288, 75, 30, 6, ArtDrawing::At200, 171, 126},
    };
    for (const auto& c : cases) {
        const FrameDrawing d = FrameDrawingFor(400, 300, c.dpi);
        EXPECT_EQ(d.circle.right - d.circle.left, 2 * c.radius) << c.dpi;
        EXPECT_EQ(d.corners[0].x0, c.inset) << c.dpi;
        EXPECT_EQ(d.corners[6].x0, 400 - c.inset) << c.dpi;
        EXPECT_EQ(d.penWidth, c.pen) << c.dpi;
        const ArtChoice art = ArtworkFor(57, 42, c.dpi);
        EXPECT_EQ(art.drawing, c.art) << c.dpi;
        EXPECT_EQ(art.cx, c.artW) << c.dpi;
        EXPECT_EQ(art.cy, c.artH) << c.dpi;
    }
}

}  // namespace
