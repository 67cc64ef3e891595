/*
 * Keeps the progress record on disk and recovers from a missing or damaged file. At start-up
 * LoadAtStartUp first has SaveDefualtData leave a decodable file in place, then LoadData reads it
 * back. Both go through ReadSave, which sorts failures in two: content that is no save becomes
 * UnreadableSave, while other file errors pass through unchanged.
 */
#include "game/state/SaveAndLoadManager.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"
#include "game/state/SaveFileCodec.h"

namespace ls {

namespace {
GameData ReadSave(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(file, kMaxSaveFileBytes);
    } catch (const std::length_error& e) {
        throw UnreadableSave(UnreadableSave::Kind::NotNrbf, e.what());
    } catch (const std::system_error& e) {
        // A folder, FIFO or device where the save belongs is no save: kept aside like a damaged one.
        const int code = e.code().value();
        if (code == EISDIR || code == EINVAL) throw UnreadableSave(UnreadableSave::Kind::NotNrbf, e.what());
        // Other errors, such as a denied read, say nothing about the content, so they must not
        // lead to the file being moved aside.
        throw;
    }
    return DecodeSave(bytes);
}

}  // namespace

std::filesystem::path SaveAndLoadManager::FilePath() {
    return DataFolder::persistentDataPath() / fileName;
}

void SaveAndLoadManager::SaveData(const GameData& data) {
    WriteFileAtomically(FilePath(), EncodeSave(data));
}

void SaveAndLoadManager::SaveDefualtData(GameData& data) {
    const std::filesystem::path file = FilePath();
    // A temporary left by a write that never finished holds nothing the save does not: the rename that
    // would have made it the save never happened.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    // symlink_status does not follow links, so a dangling link counts as something present, not as
    // a missing save.
    if (std::filesystem::symlink_status(file).type() != std::filesystem::file_type::not_found) {
        try {
            // Decoded only as a test; the result is dropped and LoadData reads the file again.
            ReadSave(file);
            return;
        } catch (const UnreadableSave& e) {
            const std::filesystem::path kept = MoveAside(file, file.parent_path() / unreadableFileName);
            Debug::LogError(std::string(fileName) + " is unreadable (" + e.what() + "); kept as " +
                            kept.filename().string() + " and replaced by a new record");
        }
    }
    data.InitializeCarNames();
    try {
        SaveData(data);
    } catch (const std::system_error& e) {
        // The separate type lets LoadAtStartUp tell a failed write from a failed read.
        throw SaveNotWritten(e.what());
    }
}

std::optional<GameData> SaveAndLoadManager::LoadData() {
    const std::filesystem::path file = FilePath();
    if (!std::filesystem::exists(file)) {
        Debug::LogError("No Data File Saved");
        return std::nullopt;
    }
    try {
        return ReadSave(file);
    } catch (const UnreadableSave& e) {
        if (e.kind() == UnreadableSave::Kind::NotGameData) return std::nullopt;
        throw;
    }
}

GameData SaveAndLoadManager::LoadAtStartUp() {
    GameData data;
    try {
        SaveDefualtData(data);
        // Assigned only after a complete decode, so a throw leaves the new record in data.
        if (auto loaded = LoadData()) data = std::move(*loaded);
    } catch (const SaveNotWritten& e) {
        // Must come before the std::exception handler, which would also match this type.
        Debug::LogError(std::string("Cannot write ") + std::string(fileName) + ": " + e.what());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Cannot read ") + std::string(fileName) + ": " + e.what());
    }
    return data;
}

}  // namespace ls
