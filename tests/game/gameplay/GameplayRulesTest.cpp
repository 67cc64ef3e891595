// The play's arithmetic, checked against values worked out by hand.
#include <gtest/gtest.h>

#include <limits>

#include "game/gameplay/GameplayRules.h"

using namespace ls;

namespace {

// Pins the pure functions behind scores, clocks, wave sizes, labels and the shot debrief to fixed
// numbers. None of them needs a world or a frame, so each test only calls a function with its
// inputs. The cases sit on the bounds where a rule changes, such as a distance of exactly 50, a
// full day of seconds or the last entry of a wave table.
TEST(KillPoints, DistanceBonusWithTheLowerMultiplierAtEachBound) {
    struct Case {
        int score;
        float distance;
        int points;
    };
    // Points are score x multiplier x (whole tens of the distance + 1). The multiplier is 1 up to
    // 50, 2 up to 100, 5 up to 150 and 10 beyond; a bound itself belongs to the lower step.
    const Case cases[] = {
        {10, 120, 650},      // 10 x 5 x (12 + 1)
        {10, 45, 50},        // 10 x 1 x (4 + 1)
        {10, 50, 60},        // exactly 50: x1, 6 tenths
        {10, 50.5f, 120},    // past 50: x2
        {10, 100, 220},      // exactly 100: x2 x 11
        {10, 150, 800},      // exactly 150: x5 x 16
        {10, 150.1f, 1600},  // past 150: x10 x 16
        {20, 800, 16200},    // a rifle shot across the plain: 20 x 10 x 81
        {10, 0, 10},        {0, 1500, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KillPoints(c.score, c.distance), c.points) << c.score << " at " << c.distance;
}

TEST(KillPoints, SaturatesInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(KillPoints(kMax, 1500), kMax);
    // Even the tens of this distance are far beyond an int, so the limit has to hold for the
    // distance as well as for the product.
    EXPECT_EQ(KillPoints(1000000, 1e30f), kMax);
    EXPECT_EQ(KillPoints(-kMax, 1500), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(SaturatedAdd(kMax - 5, 100), kMax);
    EXPECT_EQ(SaturatedAdd(7, -3), 4);
}

TEST(TimeText, HoursMinutesSecondsAndDaysInFront) {
    // 90061 is 86400 + 3661: one day, one hour, one minute and one second. A negative time reads
    // as zero.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},      {60, "00:01:00"},      {3661, "01:01:01"},
        {86399, "23:59:59"}, {86400, "1.00:00:00"}, {90061, "1.01:01:01"}, {-5, "00:00:00"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(TimeText(seconds), text) << seconds;
}

TEST(WaveSize, TableEntryLastEntryRepeatedNothingBeforeTheFirstWave) {
    // Waves count from one, so wave 3 is the last entry and wave 40 repeats it; an empty table has
    // no entry to repeat and gives 0.
    const std::vector<int> table{3, 5, 7};
    EXPECT_EQ(WaveSize(table, 0), 0);
    EXPECT_EQ(WaveSize(table, -1), 0);
    EXPECT_EQ(WaveSize(table, 1), 3);
    EXPECT_EQ(WaveSize(table, 3), 7);
    EXPECT_EQ(WaveSize(table, 4), 7);
    EXPECT_EQ(WaveSize(table, 40), 7);
    EXPECT_EQ(WaveSize({}, 1), 0);
}

TEST(PopUpText, PlusAndScoreOrTheZoneLabelWithShot) {
    EXPECT_EQ(PopUpText(50, ""), "+ 50");
    EXPECT_EQ(PopUpText(50, "Head"), "Head Shot  +50");
    EXPECT_EQ(PopUpText(0, "Leg"), "Leg Shot  +0");
}

TEST(ObjectiveTable, RowsInTableOrder) {
    const auto& t = ObjectiveTable();
    EXPECT_EQ(t[0], (ObjectiveRow{1, 0, 0}));
    EXPECT_EQ(t[5], (ObjectiveRow{1, 1, 1}));
    EXPECT_EQ(t[9], (ObjectiveRow{3, 3, 3}));
    EXPECT_EQ(t[12], (ObjectiveRow{2, 5, 2}));
    EXPECT_EQ(t[14], (ObjectiveRow{2, 0, 5}));
}

TEST(HitLabels, ZoneCodesZeroToFourOthersUnknown) {
    EXPECT_STREQ(HitLabel(0), "Body shot");
    EXPECT_STREQ(HitLabel(1), "Head shot");
    EXPECT_STREQ(HitLabel(4), "Ass shot");
    // An unknown code gives a null pointer here, while ZoneName answers with the general word
    // "Hit", so only HitLabel's callers have to check for null.
    EXPECT_EQ(HitLabel(5), nullptr);
    EXPECT_EQ(HitLabel(-1), nullptr);
    EXPECT_STREQ(ZoneName(1), "Head");
    EXPECT_STREQ(ZoneName(9), "Hit");
}

TEST(ShotDebriefFigures, FlightDropAndDriftAtRifleSpeed) {
    // 790 units at 790 units/s: one second; half of 9.81 down; a 1.5 units/s crosswind carries 1.5 aside.
    ShotFigures f = ShotDebriefFigures(790, 790, -9.81f, 1.5f);
    EXPECT_FLOAT_EQ(f.flightTime, 1);
    EXPECT_FLOAT_EQ(f.drop, 4.905f);
    EXPECT_FLOAT_EQ(f.drift, 1.5f);
    // 395 units: half a second, a quarter of the drop, half the drift, whichever side the wind blows.
    f = ShotDebriefFigures(395, 790, -9.81f, -1.5f);
    // Time is 395 / 790 = 0.5 s. The drop grows with its square, 0.5 x 9.81 x 0.25 = 1.22625, the
    // drift only in proportion, 1.5 x 0.5 = 0.75 without a sign.
    EXPECT_FLOAT_EQ(f.flightTime, 0.5f);
    EXPECT_FLOAT_EQ(f.drop, 1.22625f);
    EXPECT_FLOAT_EQ(f.drift, 0.75f);
    f = ShotDebriefFigures(0, 790, -9.81f, 1.5f);
    EXPECT_EQ(f.flightTime, 0);
    // A speed of zero gives a drop of zero instead of a division by it.
    EXPECT_EQ(ShotDebriefFigures(400, 0, -9.81f, 1).drop, 0);
}

TEST(PresetsZoom, OnlyLevelsFourSevenNineAndTwentyTwo) {
    for (int level = 0; level <= 31; ++level)
        EXPECT_EQ(PresetsZoom(level), level == 4 || level == 7 || level == 9 || level == 22) << level;
}

}  // namespace
