// The timed capture's countdown.
#include <gtest/gtest.h>

#include "frame/Countdown.h"
#include "frame/Readouts.h"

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
