/*
 * Keeps integer preferences in a map that is loaded once from JSON and rewritten whole after a
 * change. PrefsStore does the reading and writing; PlayerPrefs forwards each call to one shared
 * store and rebuilds it when the data folder's generation moves. Reads come from memory, and
 * writes go out through the background rename in FileIO.
 */
#include "engine/platform/PlayerPrefs.h"

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"

namespace ls {

namespace {
constexpr std::size_t kMaxPrefsBytes = 1 << 20;
}

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    // A first write may still exist only as a temporary, and without this wait the check below
    // would report no file.
    WaitForBackgroundRenames(file_);
    if (!std::filesystem::exists(file_, ec)) return;
    try {
        auto bytes = ReadFileBytes(file_, kMaxPrefsBytes);
        auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
        if (!json.is_object()) throw std::runtime_error("not a JSON object");
        for (const auto& [key, value] : json.items()) {
            if (!value.is_number_integer()) continue;  // skip what we never write, keep the rest
            auto v = value.get<std::int64_t>();
            // A number such as 2147483648, one above the int range, is skipped rather than
            // narrowed to a negative one.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) continue;
            values_.emplace(key, static_cast<int>(v));
        }
    } catch (const std::exception& e) {
        values_.clear();
        Debug::LogError("Stored preferences " + file_.string() + " are unreadable (" + e.what() +
                        "); starting without them");
    }
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefsStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // Setting the same value again costs no disk work. A missing key is stored even when the value
    // is 0, so HasKey turns true.
    if (it != values_.end() && it->second == value) return;
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    Store();
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Store();
}

void PrefsStore::DeleteAll() {
    values_.clear();
    Store();
}

// A failed write keeps the value in memory for this run and says so; preferences never stop the game.
void PrefsStore::Store() {
    // The file is built from the map alone, so entries skipped while loading are gone after the
    // first store.
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) json[key] = value;
    // The replace handler substitutes invalid UTF-8 in a key; the default would throw here,
    // outside the try block.
    std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    try {
        // The bytes are in the temporary when this returns, so the local text may go out of scope
        // while the rename is pending.
        WriteFileAtomicallyInBackground(file_,
                                        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Cannot store preferences: ") + e.what());
    }
}

PrefsStore& PlayerPrefs::Store() {
    static std::unique_ptr<PrefsStore> store;
    static std::uint64_t boundTo = 0;
    // Rebinding destroys the old store, so the returned reference must not be kept across a change
    // of folder.
    if (!store || boundTo != DataFolder::generation()) {
        boundTo = DataFolder::generation();
        store = std::make_unique<PrefsStore>(DataFolder::persistentDataPath() / kFileName);
    }
    return *store;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}

}  // namespace ls
