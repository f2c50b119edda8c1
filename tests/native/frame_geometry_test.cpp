// Docking rule and the frame's drawing list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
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

namespace {

// A 1280 x 800 screen, a frame with a 4-pixel border, the system's largest
// tracking size a little beyond the screen.
const FrameLimits kLimits{{0, 0, 1280, 800}, {4, 4, 4, 4}, {150, 150}, {1292, 812}};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r)
{
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "}";
}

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

// A window's visible bounds, its extended frame bounds where the system
// gives them; the frame takes them, no smaller than the minimum from their
// top-left corner and no larger than the maximum.
TEST(Fit, TakesTheVisibleBoundsWithinTheLimits)
{
    const RECT window{288, 192, 712, 508};
    const RECT extended{295, 200, 705, 500};  // without resize borders and shadow
    const RECT empty{300, 200, 300, 200}, inverted{705, 500, 295, 200};
    EXPECT_TRUE(SameRect(VisibleBounds(window, &extended), extended));
    EXPECT_TRUE(SameRect(VisibleBounds(window, nullptr), window));
    EXPECT_TRUE(SameRect(VisibleBounds(window, &empty), window));
    EXPECT_TRUE(SameRect(VisibleBounds(window, &inverted), window));

    const struct { RECT bounds, frame; const char* what; } cases[] = {
        {extended, extended, "as it is"},
        {{300, 200, 400, 280}, {300, 200, 450, 350}, "smaller: the minimum from its top-left corner"},
        {{300, 200, 400, 700}, {300, 200, 450, 700}, "narrower only"},
        {{-10, -10, 5000, 5000}, {-10, -10, 1282, 802}, "larger: the maximum"},
        {{-300, -300, -200, -200}, {-145, -145, 5, 5}, "off the screen: its inside's corner on it"},
    };
    for (const auto& c : cases) {
        const RECT r = FrameFittedTo(c.bounds, kLimits);
        EXPECT_TRUE(SameRect(r, c.frame)) << c.what << ": " << Show(r);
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
    };
    for (const auto& c : cases) {
        const FrameLayout layout = LayOutFrame(c.w, c.h, c.dpi, measure);
        const FrameDrawing d = FrameDrawingFor(c.w, c.h, layout.dpi);
        const RECT& r = layout.readout;
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.dpi);
        EXPECT_EQ(layout.dpi, c.drawnAt) << what;
        EXPECT_EQ(r.right - r.left, measure(layout.dpi).cx) << what;
        EXPECT_EQ(r.bottom - r.top, measure(layout.dpi).cy) << what;
        EXPECT_LE(std::abs((r.left + r.right) - c.w), 1) << what << ": not centred";
        EXPECT_GT(r.top, d.circle.bottom) << what;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= c.w && r.bottom <= c.h) << what << ": " << Show(r);
        EXPECT_FALSE(TouchesAMark(r, d)) << what << ": " << Show(r);
    }
}

}  // namespace
