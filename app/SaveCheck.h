#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "game/state/GameData.h"

namespace ls::app {

// What `longshot-save check` found in a save file.
struct SaveCheckResult {
    bool readable = false;
    std::string error;                 // one line, when it is not readable
    std::vector<std::string> repairs;  // "levelsUnlocked: 99 -> 30", in the record's field order
    std::filesystem::path keptAs;      // with repair: where the original bytes were copied
};

// The values the game would repair in a record read from disk, one "field: old -> new" line each (rifle
// fields as "carData[2].Damageupgradecount").
std::vector<std::string> RepairReport(const GameData& before, const GameData& after);

// Reads the save at `file` and lists what the game would repair when it loads it. With `repair`, a save
// that needs it is rewritten repaired, its original bytes first copied aside as "<file>.before-repair"
// (or ".2", ".3", ... when taken: no kept copy is replaced); a sound or unreadable save is left alone.
// Throws std::system_error when a file cannot be written.
SaveCheckResult CheckSave(const std::filesystem::path& file, bool repair);

}  // namespace ls::app
