/*
 * Checks a save file by decoding it, repairing a copy of the record and listing where the two
 * differ. CheckSave drives this: RepairReport turns both records into JSON and Compare walks them
 * side by side, so the report follows what the JSON form holds. The file is written only when a
 * repair was asked for and the list is not empty.
 */
#include "app/SaveCheck.h"

#include <system_error>

#include "engine/core/Json.h"
#include "engine/platform/FileIO.h"
#include "game/state/GameDataJson.h"
#include "game/state/ProgressRepair.h"
#include "game/state/SaveFileCodec.h"

namespace ls::app {

namespace {
// Follows the key order of `before`; a key found on one side only is passed over. Array elements
// are compared by recursion and must be objects, since their keys are read: a field in element 2
// of "carData" gets the prefix "carData[2].".
void Compare(const OrderedJson& before, const OrderedJson& after, const std::string& prefix,
             std::vector<std::string>& out) {
    for (auto it = before.begin(); it != before.end(); ++it) {
        const std::string name = prefix + it.key();
        if (!after.contains(it.key())) continue;
        const OrderedJson& now = after[it.key()];
        if (it->is_array() && now.is_array()) {
            if (it->size() != now.size())
                out.push_back(name + ": " + std::to_string(it->size()) + " entries -> " +
                              std::to_string(now.size()));
            // Stops at the shorter array: with 3 and 2 entries, the size line is followed by
            // comparisons of 0 and 1 only.
            for (size_t i = 0; i < it->size() && i < now.size(); ++i)
                Compare((*it)[i], now[i], name + "[" + std::to_string(i) + "].", out);
        } else if (*it != now) {
            out.push_back(name + ": " + it->dump() + " -> " + now.dump());
        }
    }
}

// The first of "<file>.before-repair", ".2", ".3", ... that names nothing yet.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".before-repair";
    std::error_code ec;
    if (!std::filesystem::exists(base, ec)) return base;
    for (int n = 2; n <= 1000; ++n) {
        const std::string candidate = base + "." + std::to_string(n);
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
    // Thrown before CheckSave has written anything, so the save is still as it was.
    throw std::system_error(std::make_error_code(std::errc::file_exists), base + ": no free name to keep it");
}
}  // namespace

std::vector<std::string> RepairReport(const GameData& before, const GameData& after) {
    std::vector<std::string> out;
    Compare(GameDataToJson(before), GameDataToJson(after), "", out);
    return out;
}

SaveCheckResult CheckSave(const std::filesystem::path& file, bool repair) {
    SaveCheckResult r;
    std::vector<std::uint8_t> bytes;
    GameData data;
    try {
        bytes = ReadFileBytes(file, kMaxSaveFileBytes);
        data = DecodeSave(bytes);
    } catch (const std::system_error& e) {
        // The specific exceptions are caught before std::exception, their base, which would
        // otherwise take them.
        r.error = e.what();
        return r;
    } catch (const std::length_error&) {
        r.error = file.string() + ": not a readable save: too large to be a save";
        return r;
    } catch (const std::exception& e) {
        r.error = file.string() + ": not a readable save: " + e.what();
        return r;
    }
    r.readable = true;
    // The repair works on a copy, as `data` is needed unchanged for the comparison.
    GameData repaired = data;
    RepairProgress(repaired);
    r.repairs = RepairReport(data, repaired);
    if (!repair || r.repairs.empty()) return r;
    // The copy first: whatever stops the tool on the way, a save is always there.
    r.keptAs = FreeAsideName(file);
    // Writes the bytes as they were read, not encoded again, so the copy is exact. If this throws,
    // the next line is not reached and the save stays untouched.
    WriteFileAtomically(r.keptAs, bytes);
    WriteFileAtomically(file, EncodeSave(repaired));
    return r;
}

}  // namespace ls::app
