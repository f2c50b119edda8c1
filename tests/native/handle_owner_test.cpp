// The owner of a system handle gives it back exactly once.
#include <gtest/gtest.h>

#include <vector>

#include "framework/Handle.h"

namespace {

std::vector<int> g_closed;

struct RecordingTraits {
    static void Close(int* h) { g_closed.push_back(*h); }
};
using Owner = CHandleOwner<int*, RecordingTraits>;

TEST(HandleOwner, GivesBackEachHandleOnce)
{
    int a = 1, b = 2;
    g_closed.clear();
    {
        Owner owner(&a);
        owner.Reset(&a);  // the handle it holds: kept, not closed
        EXPECT_EQ(static_cast<int*>(owner), &a);
        EXPECT_TRUE(g_closed.empty());
        owner.Reset(&b);
        EXPECT_EQ(g_closed, std::vector<int>{1});
        owner.Reset();
        EXPECT_EQ(g_closed, (std::vector<int>{1, 2}));
        owner.Reset(&a);
    }
    EXPECT_EQ(g_closed, (std::vector<int>{1, 2, 1}));
}

}  // namespace
