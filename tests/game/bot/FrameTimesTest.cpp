// The autoplay's frame-time percentiles, read from a histogram of microseconds.
#include <gtest/gtest.h>

#include "app/FrameTimes.h"

using ls::app::FrameTimes;

TEST(FrameTimes, PercentilesAreTheSortedListsElementsToTheMicrosecond) {
    struct Case {
        const char* name;
        std::vector<float> ms;
        float p50, p99, max;
    };
    // Sorted, the p-th is element floor(p x count): of four frames, p50 is the third and p99 the fourth.
    const Case cases[] = {
        {"none", {}, 0, 0, 0},
        {"one", {0.07f}, 0.07f, 0.07f, 0.07f},
        {"four, unsorted", {3.0f, 0.5f, 2.0f, 1.0f}, 2.0f, 3.0f, 3.0f},
        {"a hundred alike", std::vector<float>(100, 0.25f), 0.25f, 0.25f, 0.25f},
        {"past the last bin", {0.1f, 75.0f}, 49.999f, 49.999f, 75.0f},
        {"negative reads as 0", {-1.0f}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTimes t;
        for (float ms : c.ms) t.Add(ms);
        EXPECT_EQ(t.count(), c.ms.size());
        EXPECT_NEAR(t.At(0.5), c.p50, 0.0011);
        EXPECT_NEAR(t.At(0.99), c.p99, 0.0011);
        EXPECT_FLOAT_EQ(t.max(), c.max);
    }
}
