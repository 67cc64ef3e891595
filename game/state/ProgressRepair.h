#pragma once
#include <string>

#include "game/state/GameData.h"

namespace ls {

// Brings a record read from disk back within the game's invariants: levels 1 to 30, the equipped rifle
// one of the five and owned, five rifle entries with rifle 0 owned, upgrade bounds within the catalogue's
// four-entry tables, and every counter from 0 up to one past its bound (the "maxed" state). Returns the
// names of the fields it changed, comma-separated; empty when the record was sound.
std::string RepairProgress(GameData& d);

}  // namespace ls
