#pragma once
// GameData as JSON for the save inspector: an object with the record's field names in declaration
// order, carData as an array of objects with the GunData field names.
#include "engine/reflect/Field.h"
#include "game/state/GameData.h"

namespace ls {

OrderedJson GameDataToJson(const GameData& data);

// Fields left out take the values of a new record (carData entries those of the new record's entry at
// the same index). Refuses, with std::invalid_argument naming the field: unknown fields, wrong types,
// numbers outside 32 bits, negative counts, levelsUnlocked outside 1..30, equipedGun outside 0..4, and a
// carData that is not an array of exactly GameData::kRifleCount objects.
GameData GameDataFromJson(const Json& json);

}  // namespace ls
