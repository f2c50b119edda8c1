// The double-click's fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixtures.h"
#include "frame/ChildElements.h"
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

// The child windows a double-click finds in the top-level window: the
// innermost around the point and its ancestors, each clipped to what they
// show; hidden ones, group boxes and those the mouse goes through passed
// over; and where the window's own drawing is searched for panels.
TEST(Fit, FindsTheInnermostChildWindowAndWhereToLookForPanels)
{
    const RECT client{108, 130, 892, 692};
    const auto child = [](int parent, RECT bounds) {
        SeenChild c;
        c.parent = parent;
        c.bounds = bounds;
        c.client = RECT{bounds.left + 2, bounds.top + 2, bounds.right - 2, bounds.bottom - 2};
        return c;
    };
    std::vector<SeenChild> children = {
        child(-1, {110, 140, 500, 690}),  // 0: a pane
        child(0, {150, 200, 480, 600}),   // 1: a list in it
        child(1, {200, 300, 300, 340}),   // 2: a button in the list
        child(0, {120, 150, 490, 680}),   // 3: hidden, over most of the pane
        child(0, {140, 190, 490, 610}),   // 4: a group box around the list
        child(-1, {100, 100, 900, 700}),  // 5: an overlay the mouse goes through
        child(-1, {850, 600, 1000, 800}), // 6: hanging out of the window
        child(1, {460, 580, 700, 700}),   // 7: in the list, mostly beyond it
    };
    children[3].visible = false;
    children[4].groupBox = true;
    children[5].mouseThrough = true;
    const RECT none{};
    const struct { POINT at; std::vector<RECT> chain; RECT painted; const char* what; } cases[] = {
        {{250, 320}, {{200, 300, 300, 340}, {150, 200, 480, 600}, {110, 140, 500, 690}}, none,
         "a button in a list in a pane"},
        {{160, 650}, {{110, 140, 500, 690}}, none, "the pane alone, past the hidden child and the group box"},
        {{700, 400}, {}, client, "no child: the window's own drawing"},
        {{870, 650}, {{850, 600, 892, 692}}, none, "a child cut to the window's client area"},
        {{470, 590}, {{460, 580, 478, 598}, {150, 200, 480, 600}, {110, 140, 500, 690}}, none,
         "a child cut to its parent's client area"},
        {{50, 50}, {}, none, "outside the client area"},
    };
    for (const auto& c : cases) {
        const ChildrenFound found = ChildrenAt(c.at, client, children);
        ASSERT_EQ(found.chain.size(), c.chain.size()) << c.what;
        for (size_t i = 0; i < c.chain.size(); ++i)
            EXPECT_TRUE(SameRect(found.chain[i], c.chain[i])) << c.what << " " << i << ": " << Show(found.chain[i]);
        EXPECT_TRUE(SameRect(found.painted, c.painted)) << c.what << ": " << Show(found.painted);
    }
    // One child over the whole client area (a browser's, a new app's): it
    // draws everything, and its pixels are searched.
    const ChildrenFound surface = ChildrenAt({500, 400}, client, {child(-1, client)});
    EXPECT_TRUE(SameRect(surface.painted, client)) << Show(surface.painted);
    // A parent that is its own ancestor gives nothing and ends.
    std::vector<SeenChild> loop = {child(1, {200, 200, 300, 300}), child(0, {150, 150, 350, 350})};
    EXPECT_TRUE(ChildrenAt({250, 250}, client, loop).chain.size() <= 2);
}

// The frames the wheel steps through: the panels and child windows found,
// innermost first, the window, its monitor's work area and the monitor;
// each grown to the minimum as a fit grows it, none twice, and an element
// that does not hold the one before passed over.
TEST(Fit, TheChainGoesOutFromTheInnermostElementToTheMonitor)
{
    const SeenWindow plain = Window(L"Plain", {100, 100, 900, 700});
    const std::vector<RECT> inner = {{300, 300, 340, 330}, {290, 290, 360, 350}, {200, 200, 600, 600}};
    const std::vector<RECT> expected = {
        {300, 300, 450, 450},  // the panel, grown to the minimum
        {200, 200, 600, 600},  // the enclosing panel's frame is beside the panel's, not around it: passed over
        {100, 100, 900, 700}, {0, 0, 1280, 752}, {0, 0, 1280, 800}};
    const std::vector<RECT> chain = FitChain({310, 310}, plain, inner, kTwo);
    ASSERT_EQ(chain.size(), expected.size());
    for (size_t i = 0; i < chain.size(); ++i)
        EXPECT_TRUE(SameRect(chain[i], expected[i])) << i << ": " << Show(chain[i]);

    const SeenWindow max = Window(L"Max", {-8, -8, 1288, 760}, WS_VISIBLE | WS_MAXIMIZE);
    const std::vector<RECT> maxChain = FitChain({600, 300}, max, {}, kTwo);
    ASSERT_EQ(maxChain.size(), 2u);
    EXPECT_TRUE(SameRect(maxChain[0], {0, 0, 1280, 752}));
    EXPECT_TRUE(SameRect(maxChain[1], {0, 0, 1280, 800}));

    const SeenWindow desktop = Window(L"WorkerW", {0, 0, 2304, 800});
    const std::vector<RECT> desktopChain = FitChain({1500, 300}, desktop, inner, kTwo);
    ASSERT_EQ(desktopChain.size(), 1u);
    EXPECT_TRUE(SameRect(desktopChain[0], {1280, 0, 2304, 600}));

    // A window hanging past its work area (over the taskbar): the work area
    // does not hold it and is passed over.
    const SeenWindow low = Window(L"Low", {100, 500, 900, 790});
    const std::vector<RECT> lowChain = FitChain({300, 600}, low, {}, kTwo);
    ASSERT_EQ(lowChain.size(), 2u);
    EXPECT_TRUE(SameRect(lowChain[1], {0, 0, 1280, 800}));
}

}  // namespace
