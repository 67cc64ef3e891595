#include "game/state/SaveAndLoadManager.h"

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
    if (std::filesystem::exists(file)) {
        try {
            ReadSave(file);
            return;
        } catch (const UnreadableSave& e) {
            std::filesystem::rename(file, file.parent_path() / unreadableFileName);
            Debug::LogError(std::string(fileName) + " is unreadable (" + e.what() + "); kept as " +
                            std::string(unreadableFileName) + " and replaced by a new record");
        }
    }
    data.InitializeCarNames();
    SaveData(data);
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
        if (auto loaded = LoadData()) data = std::move(*loaded);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Cannot read ") + std::string(fileName) + ": " + e.what());
    }
    return data;
}

}  // namespace ls
