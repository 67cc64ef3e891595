/*
 * Works out the numbers and texts of a play as free functions that keep no changing state, so a
 * result depends on the arguments alone. Score sums are done in 64 bits and brought back to 32 by
 * Saturate. Odd input such as a negative time, an empty table or an unknown zone code gets a fixed
 * answer instead of an error.
 */
#include "game/gameplay/GameplayRules.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace ls {

namespace {
// Clamps before the cast, since narrowing a value outside the 32-bit range would change it.
int32_t Saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
}  // namespace

// Example: score 100 at 125 units gives multiplier 5, 12 whole tenths and so factor 13, hence 100
// x 5 x 13 = 6500.
int32_t KillPoints(int32_t score, float distance) {
    int64_t multiplier = 1;
    // The bounds are tested from the farthest down, so the first match is the highest; NaN fails
    // each test and keeps 1.
    if (distance > 150)
        multiplier = 10;
    else if (distance > 100)
        multiplier = 5;
    else if (distance > 50)
        multiplier = 2;
    // Whole tenths, kept within a range where the product cannot overflow 64 bits either.
    double tenths = std::floor(static_cast<double>(distance) * 0.1);
    if (!(tenths > 0)) tenths = 0;  // also NaN
    // Brings an infinite distance down to a number the cast below can represent.
    if (tenths > 1e9) tenths = 1e9;
    const int64_t factor = static_cast<int64_t>(tenths) + 1;
    return Saturate(static_cast<int64_t>(score) * multiplier * factor);
}

int32_t SaturatedAdd(int32_t a, int32_t b) {
    // Widening one operand makes the sum 64-bit, so INT32_MAX + 1 stays INT32_MAX.
    return Saturate(static_cast<int64_t>(a) + b);
}

// Example: 90061 seconds is one day and 3661 seconds, which gives "1.01:01:01".
std::string TimeText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const int64_t days = seconds / 86400;
    const int h = static_cast<int>(seconds / 3600 % 24);
    const int m = static_cast<int>(seconds / 60 % 60);
    const int s = static_cast<int>(seconds % 60);
    char buf[48];
    if (days > 0)
        std::snprintf(buf, sizeof buf, "%lld.%02d:%02d:%02d", static_cast<long long>(days), h, m, s);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

// Example: with {3, 5, 8}, wave 2 has 5 creatures and wave 7 has 8.
int WaveSize(const std::vector<int>& table, int wave) {
    if (wave < 1 || table.empty()) return 0;
    const size_t i = static_cast<size_t>(wave - 1);
    return i < table.size() ? table[i] : table.back();
}

std::string PopUpText(int score, const std::string& shotType) {
    if (shotType.empty()) return "+ " + std::to_string(score);
    return shotType + " Shot  +" + std::to_string(score);
}

// The array order is the zone code, shared with ZoneName, so change both together; callers have to
// check for nullptr.
const char* HitLabel(int suffix) {
    static constexpr const char* labels[] = {"Body shot", "Head shot", "Arm shot", "Leg shot", "Ass shot"};
    return suffix >= 0 && suffix < 5 ? labels[suffix] : nullptr;
}

const char* ZoneName(int suffix) {
    static constexpr const char* names[] = {"Body", "Head", "Arm", "Leg", "Hindquarters"};
    return suffix >= 0 && suffix < 5 ? names[suffix] : "Hit";
}

// Example: 200 units at speed 400 with gravity -10 and crosswind 4 gives 0.5 s, drop 1.25 and
// drift 2.
ShotFigures ShotDebriefFigures(float distance, float muzzleVelocity, float gravity, float crosswind) {
    ShotFigures f;
    // Written as negations so that NaN also returns zeros, and a zero speed is never divided by.
    if (!(distance > 0) || !(muzzleVelocity > 0)) return f;
    f.flightTime = distance / muzzleVelocity;
    f.drop = 0.5f * std::fabs(gravity) * f.flightTime * f.flightTime;
    f.drift = std::fabs(crosswind) * f.flightTime;
    return f;
}

bool PresetsZoom(int level) {
    return level == 4 || level == 7 || level == 9 || level == 22;
}

const std::array<ObjectiveRow, kObjectiveRows>& ObjectiveTable() {
    // Columns follow the order of targetNames in ObjectivesManager: {2, 0, 1} asks two of the
    // first kind and one of the third.
    static constexpr std::array<ObjectiveRow, kObjectiveRows> table{{{1, 0, 0},
                                                                     {0, 1, 0},
                                                                     {0, 0, 1},
                                                                     {1, 1, 0},
                                                                     {0, 1, 1},
                                                                     {1, 1, 1},
                                                                     {2, 0, 1},
                                                                     {2, 2, 1},
                                                                     {2, 3, 2},
                                                                     {3, 3, 3},
                                                                     {1, 0, 4},
                                                                     {3, 4, 2},
                                                                     {2, 5, 2},
                                                                     {0, 0, 3},
                                                                     {2, 0, 5}}};
    return table;
}

}  // namespace ls
