// The part of a capture that the grab reads from the screen, and where it
// lands in the capture.
#include <gtest/gtest.h>

#include "imaging/ScreenPart.h"

namespace {

// whole is expected only when all of capture lies on screen. dest is where source's top-left
// corner falls inside the capture.
struct Case {
    const char* name;
    RECT capture, screen;
    RECT source;
    POINT dest;
    bool whole;
};

TEST(ScreenPart, IsTheCaptureOnTheScreenAndWhereItLands)
{
    const RECT primary{0, 0, 1280, 800};
    // This virtual screen reaches 1280 left of and 800 above the primary's origin, so its
    // coordinates go negative.
    const RECT virtualScreen{-1280, -800, 2304, 800};  // monitors left of and above the primary
    const Case cases[] = {
        {"inside", {100, 50, 250, 200}, primary, {100, 50, 250, 200}, {0, 0}, true},
        {"the whole screen", {0, 0, 1280, 800}, primary, {0, 0, 1280, 800}, {0, 0}, true},
        {"past the bottom-right", {1200, 700, 1400, 900}, primary, {1200, 700, 1280, 800}, {0, 0}, false},
        {"past the top-left", {-100, -60, 114, 107}, primary, {0, 0, 114, 107}, {100, 60}, false},
        {"beyond every edge", {-10, -20, 1290, 830}, primary, {0, 0, 1280, 800}, {10, 20}, false},
        {"off the screen", {1300, 0, 1500, 200}, primary, {1300, 0, 1280, 200}, {0, 0}, false},
        {"on a monitor left of the primary", {-900, 100, -700, 300}, virtualScreen, {-900, 100, -700, 300}, {0, 0}, true},
        {"past the virtual screen's top-left", {-1300, -820, -1100, -600}, virtualScreen,
         {-1280, -800, -1100, -600}, {20, 20}, false},
    };
    // For "past the top-left", a capture at (-100, -60) is clipped to start at 0, 0. The clipped
    // 100 and 60 become dest.
    for (const Case& c : cases) {
        const ScreenPart part = OnScreenPart(c.capture, c.screen);
        EXPECT_EQ(part.whole, c.whole) << c.name;
        // The off-screen case expects a source whose left of 1300 lies past its right of 1280. For
        // such a source, only that the result is empty is checked, not its coordinates or dest.
        if (IsEmpty(c.source)) {
            EXPECT_TRUE(IsEmpty(part.source)) << c.name;
            continue;
        }
        EXPECT_EQ(part.source.left, c.source.left) << c.name;
        EXPECT_EQ(part.source.top, c.source.top) << c.name;
        EXPECT_EQ(part.source.right, c.source.right) << c.name;
        EXPECT_EQ(part.source.bottom, c.source.bottom) << c.name;
        EXPECT_EQ(part.dest.x, c.dest.x) << c.name;
        EXPECT_EQ(part.dest.y, c.dest.y) << c.name;
    }
}

}  // namespace
