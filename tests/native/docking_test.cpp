// Where the tool window docks beside the frame, and the frame's first place.
#include <gtest/gtest.h>

#include <vector>

#include "frame/Docking.h"
#include "windowing/Desktop.h"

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

// The tool window's corner is the main monitor's work area's, wherever the
// taskbar is docked and whatever the other monitors are.
TEST(Corner, TheMainMonitorsWorkAreaWhereverTheTaskbarIs)
{
    const RECT tool{500, 300, 581, 384};  // 81 x 84, anywhere
    const RECT screen{0, 0, 1280, 800};
    const struct { std::vector<Monitor> monitors; RECT at; const char* what; } cases[] = {
        {{{screen, {0, 0, 1280, 752}}}, {1199, 668, 1280, 752}, "taskbar at the bottom: above it"},
        {{{screen, {0, 0, 1220, 800}}}, {1139, 716, 1220, 800}, "taskbar on the right: left of it"},
        {{{screen, {0, 40, 1280, 800}}}, {1199, 716, 1280, 800}, "taskbar at the top: the screen's corner"},
        {{{screen, {60, 0, 1280, 800}}}, {1199, 716, 1280, 800}, "taskbar on the left: the screen's corner"},
        {{{screen, screen}}, {1199, 716, 1280, 800}, "taskbar hidden: the screen's corner"},
        {{{{-1920, 0, 0, 1080}, {-1920, 0, 0, 1040}}, {screen, {0, 0, 1280, 752}}}, {1199, 668, 1280, 752},
         "the main monitor second in the list"},
        {{{screen, {0, 0, 0, 0}}}, {1199, 716, 1280, 800}, "no work area reported: the monitor's"},
        {{}, tool, "no monitor: it stays"},
    };
    for (const auto& c : cases) {
        const RECT r = InMainWorkAreaCorner(tool, c.monitors);
        EXPECT_TRUE(r.left == c.at.left && r.top == c.at.top && r.right == c.at.right && r.bottom == c.at.bottom)
            << c.what << ": " << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
    }
}

}  // namespace
