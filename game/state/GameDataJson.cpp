/*
 * Converts the progress record to ordered JSON and back. Both directions walk the record's own
 * Fields list, so names and order are kept in one place, and the rifles go through the same
 * templates as the record. Reading starts from a default record, overwrites what the JSON holds,
 * and throws std::invalid_argument with the field's path at the first value that does not fit.
 */
#include "game/state/GameDataJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Json.h"

namespace ls {

namespace {

// The shortest decimal that reads back as the same float, so 0.1f dumps as 0.1 rather than
// 0.10000000149011612.
double ShortestDecimal(float f) {
    char text[32];
    // to_chars adds no terminator, so one is written before strtod reads the text; the shortest
    // form of a float leaves ample room for it.
    auto end = std::to_chars(text, text + sizeof text, f).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

template <class Record>
OrderedJson FieldsToJson(const Record& record) {
    OrderedJson out = OrderedJson::object();
    Record::Fields(record, [&](const char* name, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, float>) {
            out[name] = ShortestDecimal(field);
        } else if constexpr (std::is_same_v<T, std::vector<GunData>>) {
            auto guns = OrderedJson::array();
            for (const auto& g : field) guns.push_back(FieldsToJson(g));
            out[name] = std::move(guns);
        } else {
            out[name] = field;
        }
    });
    return out;
}

[[noreturn]] void Refuse(const std::string& path, const std::string& what) {
    throw std::invalid_argument(path + ": " + what);
}

// min and max must themselves fit in 32 bits, since the final cast relies on the range check.
std::int32_t Integer(const Json& v, const std::string& path, std::int64_t min, std::int64_t max) {
    if (!v.is_number_integer()) Refuse(path, "expected a whole number");
    // Unsigned JSON numbers above INT64_MAX would wrap in get<int64_t>.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
        Refuse(path, "must be between " + std::to_string(min) + " and " + std::to_string(max));
    auto n = v.get<std::int64_t>();
    if (n < min || n > max)
        Refuse(path, "must be between " + std::to_string(min) + " and " + std::to_string(max));
    return static_cast<std::int32_t>(n);
}

std::int64_t MinFor(std::string_view field) {
    return field == "levelsUnlocked" ? 1 : 0;
}
// Fields are matched by bare name, so a rifle's integers pass through here too and get the full
// non-negative range. equipedGun stops at 4, the last index of five rifles.
std::int64_t MaxFor(std::string_view field) {
    if (field == "levelsUnlocked") return 30;
    if (field == "equipedGun") return static_cast<std::int64_t>(GameData::kRifleCount) - 1;
    return std::numeric_limits<std::int32_t>::max();
}

template <class Record>
void FieldsFromJson(const Json& json, const std::string& path, Record& out) {
    if (!json.is_object()) Refuse(path.empty() ? "the record" : path, "expected a JSON object");
    std::set<std::string, std::less<>> known;
    Record::Fields(out, [&](const char* name, auto& field) {
        known.insert(name);
        auto it = json.find(name);
        // A missing field keeps the value already in out, so a file holding only a balance of 50
        // loads with 1 diamond and the other defaults.
        if (it == json.end()) return;
        const std::string where = path.empty() ? std::string(name) : path + "." + name;
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) Refuse(where, "expected true or false");
            field = it->template get<bool>();
        } else if constexpr (std::is_same_v<T, float>) {
            if (!it->is_number()) Refuse(where, "expected a number");
            double d = it->template get<double>();
            // Anything below FLT_MAX plus half its step rounds to a finite float.
            const double limit = double{std::numeric_limits<float>::max()} + std::ldexp(1.0, 103);
            // Written as a negated comparison so that NaN is refused along with negative numbers.
            if (!(d >= 0) || d >= limit) Refuse(where, "must be a number from 0");
            field = static_cast<float>(d);
        } else if constexpr (std::is_same_v<T, std::vector<GunData>>) {
            // The count must match exactly, because the entries are read by index into a vector
            // that already has kRifleCount elements.
            if (!it->is_array() || it->size() != GameData::kRifleCount)
                Refuse(where, "expected an array of " + std::to_string(GameData::kRifleCount) + " rifles");
            for (std::size_t i = 0; i < GameData::kRifleCount; ++i)
                FieldsFromJson((*it)[i], where + "[" + std::to_string(i) + "]", field[i]);
        } else {
            field = Integer(*it, where, MinFor(name), MaxFor(name));
        }
    });
    // Runs after the walk, when known holds every declared name, so a misspelt key is refused
    // instead of being silently dropped.
    for (const auto& [key, value] : json.items())
        if (!known.count(key)) Refuse(path.empty() ? key : path + "." + key, "unknown field");
}

}  // namespace

OrderedJson GameDataToJson(const GameData& data) {
    return FieldsToJson(data);
}

// The record is built locally, so a throw leaves the caller's own data untouched.
GameData GameDataFromJson(const Json& json) {
    GameData data;
    FieldsFromJson(json, "", data);
    return data;
}

}  // namespace ls
