#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ls {

// The play's arithmetic, kept apart from the components so each rule can be checked on its own.

// Points of a kill worth `score` at `distance` units: score x M x (whole tenths of the distance + 1), with
// M = 10 past 150 units, 5 past 100, 2 past 50, else 1 (each bound exclusive). Computed in 64 bits and
// saturated to the 32-bit range, so a huge score or distance cannot wrap into a negative total.
int32_t KillPoints(int32_t score, float distance);

// Adds two scores without wrapping past the 32-bit range.
int32_t SaturatedAdd(int32_t a, int32_t b);

// Whole seconds as "hh:mm:ss"; from one day on "d.hh:mm:ss". Negative counts read as 0.
std::string TimeText(int64_t seconds);

// Creatures in Survival wave `wave` (1-based): the table's entry, the last entry past the table's end,
// 0 before the first wave or with an empty table.
int WaveSize(const std::vector<int>& table, int wave);

// The score pop-up's text: "+ 50" without a shot type, else "Head Shot  +50".
std::string PopUpText(int score, const std::string& shotType);

// The hit label stored with a kill, by zone code; nullptr for a code outside 0..4.
const char* HitLabel(int suffix);

// The zone's name as the shot debrief shows it ("Head", "Body", ...); "Hit" for an unknown code.
const char* ZoneName(int suffix);

// What the shot debrief tells of a shot: the flight time over `distance` at `muzzleVelocity`, how far
// gravity pulled the bullet down on the way, and how far the crosswind (the wind's part across the line of
// fire, horizontal) carried it aside.
struct ShotFigures {
    float flightTime = 0;
    float drop = 0;
    float drift = 0;
};
ShotFigures ShotDebriefFigures(float distance, float muzzleVelocity, float gravity, float crosswind);

// Campaign levels whose play starts with the zoom slider preset (in any mode).
bool PresetsZoom(int level);

// The Hunter objective table: row r is the objective taken when the row counter is r.
constexpr int kObjectiveRows = 15;
using ObjectiveRow = std::array<int, 3>;
const std::array<ObjectiveRow, kObjectiveRows>& ObjectiveTable();

}  // namespace ls
