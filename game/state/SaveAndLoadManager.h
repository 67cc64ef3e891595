#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "game/state/GameData.h"

namespace ls {

// The defaults written at start-up could not be stored (a full disk, a read-only folder).
class SaveNotWritten : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads and writes the save file "Saved GameData" in the data folder. Keeps no state.
// File errors are not caught here (std::system_error); callers decide.
class SaveAndLoadManager {
public:
    static constexpr std::string_view fileName = "Saved GameData";
    // Where an unreadable save is kept before defaults replace it; when that name is taken, the first free
    // one of "<name>.2", "<name>.3", ..., so no kept copy is ever replaced.
    static constexpr std::string_view unreadableFileName = "Saved GameData.unreadable";

    static std::filesystem::path FilePath();

    // Replaces the save file with `data`. The new content goes to a temporary file that is renamed over
    // the save, so a crash mid-save leaves the previous save intact.
    static void SaveData(const GameData& data);

    // Start-up: makes sure a readable save exists. A temporary left by an interrupted save is removed; a
    // readable save is left alone. With no file, resets data's rifles and saves data (SaveNotWritten when
    // that fails). An unreadable file (not MS-NRBF, truncated, not a GameData, not a regular file) is
    // first kept aside under unreadableFileName, with one error line saying so, then handled as no file.
    static void SaveDefualtData(GameData& data);

    // A new record read from the save file. Nothing, with the error "No Data File Saved", when there is
    // no file; nothing when the file's root is not a GameData. Throws UnreadableSave for a malformed file.
    static std::optional<GameData> LoadData();

    // The holder's start-up steps: a new record, SaveDefualtData, then LoadData; any failure to read
    // keeps the new record (and is logged: "Cannot read ..." or, for the defaults, "Cannot write ...").
    static GameData LoadAtStartUp();
};

}  // namespace ls
