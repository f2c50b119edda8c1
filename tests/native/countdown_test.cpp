// The timed capture's countdown.
#include <gtest/gtest.h>

#include <string>

#include "frame/Countdown.h"
#include "frame/Readouts.h"

namespace {

// The seconds it shows, rounded up, and the timer's next wait, which falls
// on each change and on the end itself.
TEST(Countdown, ShowsWholeSecondsAndWakesAtEachChangeAndTheEnd)
{
    Countdown c;
    c.Start(10000, 5);
    const struct { uint64_t now; int left; uint32_t next; } cases[] = {
        {10000, 5, 1000}, {10001, 5, 999}, {10999, 5, 1}, {11000, 4, 1000},
        {14001, 1, 999},  {14999, 1, 1},   {15000, 0, 0}, {16000, 0, 0},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(c.SecondsLeft(k.now), k.left) << k.now;
        EXPECT_EQ(c.MsToNextChange(k.now), k.next) << k.now;
    }
    EXPECT_EQ(SecondsReadout(5), L"5");
}

// Every way a countdown goes, and what the frame takes afterwards: the
// mouse and keys are the frame's again however it ends but a capture taken
// at zero (which removes the frame), and one refused at zero (a modal box
// of Vistrel is open) gives them back too.
TEST(Countdown, EveryWayItEndsGivesTheFrameItsInputBack)
{
    enum Event { Start, Tick4s, Tick5s, Stop };
    using P = Countdown::Phase;
    const struct { const char* what; std::initializer_list<Event> events; P phase; bool asked; } cases[] = {
        {"not started", {}, P::Off, false},
        {"counting", {Start, Tick4s}, P::Counting, false},
        {"the button", {Start, Tick4s, Stop}, P::Off, false},
        {"zero: the capture is asked for", {Start, Tick5s}, P::AtZero, true},
        {"zero under a modal box: refused", {Start, Tick5s, Stop}, P::Off, true},
        {"the frame closed while counting", {Start, Stop}, P::Off, false},
        {"started twice: the first end holds", {Start, Tick4s, Start, Tick5s}, P::AtZero, true},
        {"restarted after the button", {Start, Stop, Start, Tick4s}, P::Counting, false},
    };
    for (const auto& c : cases) {
        Countdown k;
        bool asked = false;
        int askedTimes = 0;
        for (Event e : c.events)
            switch (e) {
            case Start: k.Start(1000, 5); break;
            case Tick4s: askedTimes += k.Tick(5000); break;
            case Tick5s: askedTimes += k.Tick(6000) + k.Tick(6001); break;  // asked once only
            case Stop: k.Stop(); break;
            }
        asked = askedTimes > 0;
        EXPECT_EQ(k.Now(), c.phase) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_LE(askedTimes, 1) << c.what;
        const Countdown::FrameInput in = k.Input();
        const bool off = c.phase == P::Off;
        EXPECT_EQ(in.mouse, off) << c.what;
        EXPECT_EQ(in.keys, off) << c.what;
        EXPECT_EQ(in.seconds, !off) << c.what;
    }
}

}  // namespace
