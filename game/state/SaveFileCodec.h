#pragma once
// The save file's encoding: GameData as the .NET binary formatter writes it (MS-NRBF), with GameData
// and GunData declared in one library record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/Nrbf.h"
#include "game/state/GameData.h"

namespace ls {

// No save is anywhere near this; a larger file is not read into memory.
inline constexpr std::size_t kMaxSaveFileBytes = 1 << 20;

class UnreadableSave : public std::runtime_error {
public:
    enum class Kind {
        NotNrbf,      // not an MS-NRBF stream, truncated, or otherwise malformed
        NotGameData,  // a well-formed stream whose root is another class
        BadRecord,    // a GameData root with members missing or of the wrong type
    };
    UnreadableSave(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

std::vector<std::uint8_t> EncodeSave(const GameData& data, std::string_view library = nrbf::kGameCodeLibrary);

// Accepts any library name. Members are matched by name; unknown members are ignored. carData is
// brought to kRifleCount entries: missing or null entries read as fresh ones, extra entries are dropped.
// Throws UnreadableSave.
GameData DecodeSave(std::span<const std::uint8_t> bytes);

}  // namespace ls
