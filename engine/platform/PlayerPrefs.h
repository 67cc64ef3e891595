#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace ls {

// Integers by key in one small JSON file, written through on every change (temp file + rename), so
// nothing needs an explicit flush. A missing or unreadable file reads as empty; an unreadable one is
// reported once and replaced by the next change.
class PrefsStore {
public:
    explicit PrefsStore(std::filesystem::path file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& file() const { return file_; }

private:
    void Store();

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
};

// The game's stored preferences: a PrefsStore on "prefs.json" in the data folder, re-bound when the
// data folder changes. Main thread only.
class PlayerPrefs {
public:
    static constexpr std::string_view kFileName = "prefs.json";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

private:
    static PrefsStore& Store();
};

}  // namespace ls
