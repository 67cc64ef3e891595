/*
 * Defines the play modes and their texts; names must keep the order of the values.
 */
#pragma once
#include <array>

#include "engine/reflect/Codec.h"

namespace ls {

enum class ModeType { Survival = 0, Hunter = 1, Campaign = 2 };

template <>
struct EnumNames<ModeType> {
    static constexpr std::array<const char*, 3> names{"Survival", "Hunter", "Campaign"};
};

}  // namespace ls
