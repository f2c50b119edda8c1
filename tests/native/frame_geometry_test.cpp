// Docking rule and the frame's drawing list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "frame/Countdown.h"
#include "frame/FrameGeometry.h"
#include "frame/SizeEntry.h"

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
const FrameLimits kLimits{{{{0, 0, 1280, 800}, {0, 0, 1280, 760}}}, {4, 4, 4, 4}, {150, 150}, {1292, 812}};

// Two monitors of different sizes: A, the main one, 1280 x 800 with a
// 48-pixel taskbar along its bottom, and B, 1024 x 600, to its right, so
// that a gap lies below B.
const Monitor kA{{0, 0, 1280, 800}, {0, 0, 1280, 752}}, kB{{1280, 0, 2304, 600}, {1280, 0, 2304, 600}};
const FrameLimits kTwo{{kA, kB}, {4, 4, 4, 4}, {150, 150}, {2316, 812}};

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

SeenWindow Window(const wchar_t* className, RECT bounds, DWORD style = WS_VISIBLE, DWORD exStyle = 0)
{
    SeenWindow w;
    w.className = className;
    w.style = style;
    w.exStyle = exStyle;
    w.bounds = bounds;
    return w;
}

// The double-click's choice of window and the frame it gives, on the two
// monitors, beneath which the desktop's own window spans both and the
// taskbar runs along A's bottom.
TEST(Fit, TakesWhatTheUserSeesOnOneMonitor)
{
    const SeenWindow taskbar = Window(L"Shell_TrayWnd", {0, 752, 1280, 800});
    const SeenWindow desktop = Window(L"WorkerW", {0, 0, 2304, 800});
    SeenWindow progman = Window(L"Progman", {0, 0, 2304, 800}), shell = Window(L"Other", {0, 0, 2304, 800});
    shell.shell = true;
    const SeenWindow plain = Window(L"Plain", {300, 200, 700, 500});
    SeenWindow cloaked = Window(L"Cloaked", {250, 150, 800, 600}), ours = Window(L"Ours", {250, 150, 800, 600});
    cloaked.cloaked = true;
    ours.ours = true;
    const DWORD through = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    const struct {
        std::vector<SeenWindow> windows;
        POINT at;
        RECT frame;
        const char* what;
    } cases[] = {
        {{plain, taskbar, desktop}, {400, 300}, {300, 200, 700, 500}, "a window as it is"},
        {{plain, taskbar, desktop}, {600, 770}, {0, 650, 1280, 800}, "the taskbar: grown upwards on A"},
        {{plain, taskbar, desktop}, {100, 100}, {0, 0, 1280, 800}, "the bare desktop on A: A"},
        {{plain, taskbar, desktop}, {1500, 300}, {1280, 0, 2304, 600}, "the bare desktop on B: B"},
        {{progman}, {1500, 300}, {1280, 0, 2304, 600}, "the icons' window"},
        {{shell}, {100, 100}, {0, 0, 1280, 800}, "the shell's window, of any class"},
        {{Window(L"Max", {-8, -8, 1288, 760}, WS_VISIBLE | WS_MAXIMIZE), desktop}, {600, 300}, {0, 0, 1280, 752},
         "maximised on A: its work area"},
        {{Window(L"Max", {1272, -8, 2312, 608}, WS_VISIBLE | WS_MAXIMIZE), desktop}, {1500, 300},
         {1280, 0, 2304, 600}, "maximised on B"},
        {{cloaked, ours, plain}, {400, 300}, {300, 200, 700, 500}, "past cloaked and our own"},
        {{Window(L"Hidden", {250, 150, 800, 600}, 0), Window(L"Min", {250, 150, 800, 600}, WS_VISIBLE | WS_MINIMIZE),
          plain},
         {400, 300}, {300, 200, 700, 500}, "past hidden and minimised"},
        {{Window(L"Shade", {0, 0, 1280, 800}, WS_VISIBLE, through), plain}, {400, 300}, {300, 200, 700, 500},
         "past one the mouse goes through"},
        {{Window(L"Layered", {0, 0, 1280, 800}, WS_VISIBLE, WS_EX_LAYERED), plain}, {400, 300}, {0, 0, 1280, 800},
         "a layered window the mouse meets"},
        {{Window(L"Small", {300, 200, 400, 280})}, {350, 250}, {300, 200, 450, 350}, "smaller: from its corner"},
        {{Window(L"Small", {2250, 100, 2300, 180})}, {2260, 150}, {2154, 100, 2304, 250}, "small at B's edge: inwards"},
        {{Window(L"Across", {1200, 500, 1500, 700})}, {1300, 550}, {1280, 450, 1500, 600},
         "over the gap: on the monitor with most of it"},
        {{Window(L"Past", {-100, 100, 400, 400})}, {100, 200}, {0, 100, 400, 400}, "past the left edge: cut"},
        {{Window(L"Both", {1000, 100, 1600, 500})}, {1100, 200}, {1000, 100, 1600, 500}, "on both, whole: kept"},
    };
    for (const auto& c : cases) {
        RECT r{};
        ASSERT_TRUE(FrameFittedAt(c.at, c.windows, kTwo, r)) << c.what;
        EXPECT_TRUE(SameRect(r, c.frame)) << c.what << ": " << Show(r);
    }
    RECT r{};
    EXPECT_FALSE(FrameFittedAt({900, 300}, {plain}, kTwo, r)) << "no window there";
}

// A window's visible bounds, its extended frame bounds where the system
// gives them.
TEST(Fit, VisibleBoundsAreTheExtendedFrameWhereGiven)
{
    const RECT window{288, 192, 712, 508};
    const RECT extended{295, 200, 705, 500};  // without resize borders and shadow
    const RECT empty{300, 200, 300, 200}, inverted{705, 500, 295, 200};
    EXPECT_TRUE(SameRect(VisibleBounds(window, &extended), extended));
    EXPECT_TRUE(SameRect(VisibleBounds(window, nullptr), window));
    EXPECT_TRUE(SameRect(VisibleBounds(window, &empty), window));
    EXPECT_TRUE(SameRect(VisibleBounds(window, &inverted), window));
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

namespace {

// The timed capture's countdown: the seconds it shows, rounded up, and the
// timer's next wait, which falls on each change and on the end itself.
TEST(Countdown, ShowsWholeSecondsAndWakesAtEachChangeAndTheEnd)
{
    Countdown c;
    EXPECT_FALSE(c.Running());
    c.Start(10000, 5);
    const struct { uint64_t now; int left; uint32_t next; bool ended; } cases[] = {
        {10000, 5, 1000, false}, {10001, 5, 999, false}, {10999, 5, 1, false}, {11000, 4, 1000, false},
        {14001, 1, 999, false},  {14999, 1, 1, false},   {15000, 0, 0, true},   {16000, 0, 0, true},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(c.SecondsLeft(k.now), k.left) << k.now;
        EXPECT_EQ(c.MsToNextChange(k.now), k.next) << k.now;
        EXPECT_EQ(c.Ended(k.now), k.ended) << k.now;
    }
    c.Stop();
    EXPECT_FALSE(c.Running());
    EXPECT_FALSE(c.Ended(16000)) << "a stopped countdown never ends";
    EXPECT_EQ(SecondsReadout(5), L"5");
}

}  // namespace

namespace {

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

namespace {

bool Overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The loupe: the edge pixel for each step, its size at each scale, and its
// place beside the pixels it shows: on their monitor, over neither them,
// the edges through the edge pixel nor the tool window, flipped where there
// is no room.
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
    };
    for (const auto& c : cases) {
        const RECT r = PlaceLoupe(c.at, l, c.frame, c.tool, monitor);
        const LONG half = l.pixels / 2;
        const RECT shown{c.at.x - half, c.at.y - half, c.at.x + half + 1, c.at.y + half + 1};
        EXPECT_EQ(r.right - r.left, l.window.cx) << c.what;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 1280 && r.bottom <= 800) << c.what << ": " << Show(r);
        EXPECT_FALSE(Overlaps(r, shown)) << c.what << ": " << Show(r);
        EXPECT_FALSE(Overlaps(r, RECT{c.at.x, c.frame.top, c.at.x + 1, c.frame.bottom})) << c.what;
        EXPECT_FALSE(Overlaps(r, RECT{c.frame.left, c.at.y, c.frame.right, c.at.y + 1})) << c.what;
        EXPECT_FALSE(Overlaps(r, c.tool)) << c.what << ": " << Show(r);
    }
    // Where it stands, it stays while that covers nothing; once the edge
    // comes under it, it goes elsewhere.
    const RECT first = PlaceLoupe({699, 400}, l, frame, tool, monitor);
    const RECT next = PlaceLoupe({700, 400}, l, RECT{500, 300, 701, 500}, tool, monitor, first);
    EXPECT_TRUE(SameRect(next, first)) << Show(next);
    const RECT under = PlaceLoupe({first.left + 5, 400}, l, RECT{500, 300, first.left + 6, 500}, tool, monitor, first);
    EXPECT_FALSE(SameRect(under, first)) << Show(under);
    EXPECT_EQ(PixelReadout(POINT{1279, -4}), L"1279, -4");
}

}  // namespace
