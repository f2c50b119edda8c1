// The double-click's fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixtures.h"
#include "frame/FrameFit.h"

namespace {

using namespace frame_fixtures;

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
    // What the system's hit test gives the click: the plain window, past an
    // overlay the mouse goes through though it is not marked so (layered
    // and clear there, or with a region that leaves the point out).
    SeenWindow hitPlain = plain;
    hitPlain.hit = true;
    const SeenWindow overlay = Window(L"Overlay", {0, 0, 1280, 800}, WS_VISIBLE, WS_EX_LAYERED);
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
        {{overlay, hitPlain, desktop}, {400, 300}, {300, 200, 700, 500}, "past an overlay the click goes through"},
        {{Window(L"Disabled", {250, 150, 800, 600}, WS_VISIBLE | WS_DISABLED), hitPlain}, {400, 300},
         {250, 150, 800, 600}, "a disabled window, which a click passes, is seen"},
        {{Window(L"InTheGap", {1400, 650, 1600, 750})}, {1500, 700}, {1500, 450, 1650, 600},
         "in the gap below B: on B, by the pointer"},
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

}  // namespace
