// The frame's drawing list and its readout, at every scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "FrameFixtures.h"
#include "frame/FrameLayout.h"
#include "frame/Readouts.h"

namespace {

using namespace frame_fixtures;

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

TEST(Readout, ShowsTheWindowsSize)
{
    EXPECT_EQ(SizeReadout(RECT{0, 0, 640, 480}), L"640 \u00D7 480");
    EXPECT_EQ(SizeReadout(RECT{-20, 30, 130, 180}), L"150 \u00D7 150");
}

// Whether r overlaps a mark drawn with pen p.
bool TouchesAMark(const RECT& r, const FrameDrawing& d)
{
    auto overlaps = [&r](LONG l, LONG t, LONG rt, LONG b) {
        return r.left < rt && l < r.right && r.top < b && t < r.bottom;
    };
    const int half = d.penWidth / 2 + 1;
    if (overlaps(d.circle.left - half, d.circle.top - half, d.circle.right + half, d.circle.bottom + half))
        return true;
    for (const Stroke& s : d.corners)
        if (overlaps(std::min(s.x0, s.x1) - half, std::min(s.y0, s.y1) - half, std::max(s.x0, s.x1) + half,
                     std::max(s.y0, s.y1) + half))
            return true;
    return false;
}

// The readout, as wide as "9999 × 9999" in the dialog's face, below the
// circle and clear of the marks: at the display's scale where there is room,
// else marks and readout together at a smaller scale, down to 100 %. Frames
// of 150 x 150 with a border of 8 pixels at 100 % (Windows 10's) or 4
// (Wine's), and a roomy one.
TEST(Readout, SitsBelowTheCircleClearOfTheMarksAtEveryScale)
{
    const auto measure = [](int dpi) { return SIZE{ScaledForDpi(91, dpi), ScaledForDpi(13, dpi)}; };
    const struct { int w, h, dpi, drawnAt; } cases[] = {
        {400, 300, 96, 96},   {400, 300, 144, 144}, {400, 300, 192, 192},
        {142, 142, 96, 96},   {134, 134, 96, 96},   {130, 130, 144, 96},
        {126, 126, 144, 96},  {140, 140, 192, 96},  {118, 118, 192, 96},
        {300, 142, 192, 120}, {1000, 1000, 192, 192},
        // Scales that are not a multiple of 24 DPI step to the next one
        // below: 110 % and 115 % (106, 110 DPI), 130 %, 175 %.
        {400, 300, 106, 106}, {126, 126, 106, 96}, {134, 134, 110, 110}, {126, 126, 110, 96},
        {400, 300, 125, 125}, {160, 160, 125, 125}, {134, 134, 125, 96},
        {190, 190, 168, 144}, {134, 134, 168, 96}, {1000, 1000, 480, 480}, {400, 400, 480, 312},
    };
    for (const auto& c : cases) {
        const FrameLayout layout = LayOutFrame(c.w, c.h, c.dpi, measure);
        const FrameDrawing d = FrameDrawingFor(c.w, c.h, layout.dpi);
        const RECT& r = layout.readout;
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.dpi);
        EXPECT_EQ(layout.dpi, c.drawnAt) << what;
        ASSERT_TRUE(layout.showReadout) << what;
        EXPECT_EQ(r.right - r.left, measure(layout.dpi).cx) << what;
        EXPECT_EQ(r.bottom - r.top, measure(layout.dpi).cy) << what;
        EXPECT_LE(std::abs((r.left + r.right) - c.w), 1) << what << ": not centred";
        EXPECT_GT(r.top, d.circle.bottom) << what;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= c.w && r.bottom <= c.h) << what << ": " << Show(r);
        EXPECT_FALSE(TouchesAMark(r, d)) << what << ": " << Show(r);
    }
    // Where not even 100 % leaves room, the marks come without a readout.
    const FrameLayout cramped = LayOutFrame(100, 100, 144, measure);
    EXPECT_EQ(cramped.dpi, 96);
    EXPECT_FALSE(cramped.showReadout);
}

}  // namespace
