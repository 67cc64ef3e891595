/*
 * Translates between GameData and the object graph that the nrbf reader and writer work on.
 * Encoding takes class descriptions cached per library name and fills in values by position;
 * decoding finds members by name, checks their types and lays them over a fresh record. Both
 * directions walk the records' own Fields lists, so a field added there reaches the descriptions,
 * the writer and the reader together. The cache is the only state kept between calls, and a mutex
 * guards it.
 */
#include "game/state/SaveFileCodec.h"

#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

namespace ls {

namespace {

// Maps a field's C++ type to its stored type. A field of another scalar type needs its own branch
// here.
template <class T>
nrbf::TypeInfo TypeOf() {
    if constexpr (std::is_same_v<T, std::int32_t>) return nrbf::TypeInfo::Int32();
    if constexpr (std::is_same_v<T, float>) return nrbf::TypeInfo::Single();
    if constexpr (std::is_same_v<T, bool>) return nrbf::TypeInfo::Boolean();
}

struct Classes {
    std::shared_ptr<const nrbf::ClassInfo> game;
    std::shared_ptr<const nrbf::ClassInfo> gun;
};

Classes MakeClasses(std::string_view library) {
    auto gun = std::make_shared<nrbf::ClassInfo>();
    gun->name = "GunData";
    gun->library = std::string(library);
    // Visited only for its field names and types; the values are not used.
    const GunData gunDefaults;
    GunData::Fields(gunDefaults, [&](const char* name, const auto& field) {
        gun->members.push_back({name, TypeOf<std::decay_t<decltype(field)>>()});
    });
    auto game = std::make_shared<nrbf::ClassInfo>();
    game->name = "GameData";
    game->library = std::string(library);
    const GameData gameDefaults;
    GameData::Fields(gameDefaults, [&](const char* name, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        // The rifle list is declared as an array class of the same library; the other fields are
        // scalars that TypeOf can map.
        if constexpr (std::is_same_v<T, std::vector<GunData>>)
            game->members.push_back({name, nrbf::TypeInfo::Class("GunData[]", std::string(library))});
        else
            game->members.push_back({name, TypeOf<T>()});
    });
    return {std::move(game), std::move(gun)};
}

const Classes& ClassesFor(std::string_view library) {
    static std::mutex mutex;
    static std::map<std::string, Classes, std::less<>> cache;
    // The lock covers lookup and insertion. The returned reference outlives it because std::map
    // insertions do not move existing entries and nothing here erases any.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(library);
    if (it == cache.end()) it = cache.emplace(std::string(library), MakeClasses(library)).first;
    return it->second;
}

[[noreturn]] void Bad(const std::string& what) {
    throw UnreadableSave(UnreadableSave::Kind::BadRecord, what);
}

template <class Record>
void ReadFields(const nrbf::ClassObject& object, Record& out) {
    Record::Fields(out, [&](const char* name, auto& field) {
        using T = std::decay_t<decltype(field)>;
        // The rifle list is skipped at compile time and left to ReadCarData, since it may be null
        // and needs checks per entry.
        if constexpr (!std::is_same_v<T, std::vector<GunData>>) {
            const nrbf::Value* v = object.Get(name);
            if (!v) Bad(object.info->name + " has no member " + name);
            // get_if matches the exact alternative: an integer stored where a float is declared is
            // refused, not converted.
            const T* typed = std::get_if<T>(v);
            if (!typed) Bad(object.info->name + "." + name + " has the wrong type");
            field = *typed;
        }
    });
}

void ReadCarData(const nrbf::ClassObject& root, GameData& out) {
    const nrbf::Value* v = root.Get("carData");
    if (!v) Bad("GameData has no member carData");
    if (std::holds_alternative<std::nullptr_t>(*v)) return;  // keeps the fresh rifles
    const auto* array = std::get_if<nrbf::ArrayPtr>(v);
    if (!array) Bad("GameData.carData is not an array");
    const auto& items = (*array)->items;
    // Stops at the shorter list: with five fresh rifles, three stored entries replace 0 to 2 and
    // leave 3 and 4 fresh, while of seven stored entries the last two are not even type-checked.
    for (std::size_t i = 0; i < items.size() && i < out.carData.size(); ++i) {
        if (std::holds_alternative<std::nullptr_t>(items[i])) continue;
        const auto* gun = std::get_if<nrbf::ClassPtr>(&items[i]);
        if (!gun || (*gun)->info->name != "GunData")
            Bad("GameData.carData[" + std::to_string(i) + "] is not a GunData");
        GunData entry;
        ReadFields(**gun, entry);
        out.carData[i] = entry;
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeSave(const GameData& data, std::string_view library) {
    const Classes& classes = ClassesFor(library);
    auto guns = std::make_shared<nrbf::ArrayObject>();
    guns->element = nrbf::TypeInfo::Class("GunData", std::string(library));
    for (const GunData& g : data.carData) {
        auto gun = std::make_shared<nrbf::ClassObject>(classes.gun);
        // Values are placed by position, so this walk must follow the order in which MakeClasses
        // listed the members.
        std::size_t i = 0;
        GunData::Fields(g, [&](const char*, const auto& field) { gun->values[i++] = field; });
        guns->items.emplace_back(std::move(gun));
    }
    auto root = std::make_shared<nrbf::ClassObject>(classes.game);
    std::size_t i = 0;
    GameData::Fields(data, [&](const char*, const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::vector<GunData>>)
            root->values[i++] = guns;
        else
            root->values[i++] = field;
    });
    return nrbf::Write(root);
}

GameData DecodeSave(std::span<const std::uint8_t> bytes) {
    nrbf::Value root;
    try {
        root = nrbf::Read(bytes);
    } catch (const nrbf::Error& e) {
        // Rethrown as UnreadableSave so that start-up recovery handles a broken stream like other
        // unreadable content.
        throw UnreadableSave(UnreadableSave::Kind::NotNrbf, e.what());
    }
    const auto* object = std::get_if<nrbf::ClassPtr>(&root);
    // Only the class name is compared; the library name plays no part.
    if (!object || (*object)->info->name != "GameData")
        throw UnreadableSave(UnreadableSave::Kind::NotGameData,
                             object ? "the root object is a " + (*object)->info->name + ", not a GameData"
                                    : "the root object is not a GameData");
    GameData out;
    ReadFields(**object, out);
    ReadCarData(**object, out);
    return out;
}

}  // namespace ls
