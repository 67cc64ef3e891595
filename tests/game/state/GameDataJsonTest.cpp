/*
 * Checks the JSON form of a save record in both directions. A record filled with extreme values
 * must come back equal, and input outside the game's ranges must be refused by an exception whose
 * text names the field and the rule it breaks.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "game/state/GameDataJson.h"

namespace ls {
namespace {

TEST(GameDataJson, RoundTripsWithShortFloats) {
    GameData d;
    // Written as a double, 0.1f would read 0.10000000149011612; the shortest text that gives the
    // same float back is expected instead. The next record is the largest finite float.
    d.survivalRecord = 0.1f;
    d.huntingRecord = 3.4028235e38f;
    d.carData[4].unlocked = true;
    d.carData[4].GunId = 2147483647;
    auto json = GameDataToJson(d);
    EXPECT_EQ(json.begin().key(), "balance");  // declaration order
    EXPECT_EQ(json["survivalRecord"].dump(), "0.1");
    EXPECT_EQ(GameDataFromJson(json), d);
}

TEST(GameDataJson, RefusesWhatTheGameCouldNotHold) {
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 if narrowed to a signed integer
    // before the range check. 1e39 is a valid double but too large for a float.
    const std::pair<const char*, const char*> cases[] = {
        {R"([1])", "the record: expected a JSON object"},
        {R"({"balance": 18446744073709551615})", "balance: must be between 0 and 2147483647"},
        {R"({"balance": 2147483648})", "balance: must be between 0 and 2147483647"},
        {R"({"levelsUnlocked": 0})", "levelsUnlocked: must be between 1 and 30"},
        {R"({"equipedGun": 5})", "equipedGun: must be between 0 and 4"},
        {R"({"survivalRecord": -1})", "survivalRecord: must be a number from 0"},
        {R"({"survivalRecord": 1e39})", "survivalRecord: must be a number from 0"},
        {R"({"survivalRecord": "12"})", "survivalRecord: expected a number"},
        {R"({"carData": null})", "carData: expected an array of 5 rifles"},
        {R"({"carData": [{}, {}, {}, {}, 7]})", "carData[4]: expected a JSON object"},
        {R"({"carData": [{}, {}, {"gunId": 1}, {}, {}]})", "carData[2].gunId: unknown field"},
    };
    for (const auto& [text, message] : cases) {
        try {
            GameDataFromJson(nlohmann::json::parse(text));
            ADD_FAILURE() << text << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), message) << text;
        }
    }
}

}  // namespace
}  // namespace ls
