/*
 * Checks the random generator that all callers share: whole-number ranges leave out their upper
 * bound, float ranges stay within both of theirs, and seeding again with the same number replays
 * the same draws.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using namespace ls;

TEST(Random, RangesFollowTheirBoundsAndRepeatWithTheSeed) {
    Random::InitState(42);
    std::set<int> seen;
    bool sawMax = false, sawMin = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper bound of a whole-number range is excluded";
        seen.insert(v);
        float f = Random::Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        sawMin |= f == 0.0f;
        sawMax |= f == 1.0f;
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Equal or reversed bounds give back the first argument, so (5, 2) yields 5.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_LE(Random::insideUnitSphere().magnitude(), 1.0f);
    EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-4);

    Random::InitState(7);
    int a = Random::Range(0, 1000000);
    float b = Random::value();
    Random::InitState(7);
    // The draws repeat only in the same order, since each one moves the shared state on.
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::value(), b);
    (void)sawMin;
    (void)sawMax;
}
