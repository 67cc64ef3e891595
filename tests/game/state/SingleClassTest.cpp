/*
 * Covers two separate parts of the saved state. The first test follows SingleClass: the first
 * component added becomes the shared Instance and stays so through a scene load, while a later one
 * fills its own data from the save file that SaveData wrote just before. The second sends a vector
 * of Item through JsonHelper to text and back, then feeds it text of the wrong shape.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "game/state/JsonHelper.h"
#include "game/state/SaveAndLoadManager.h"
#include "game/state/SingleClass.h"
#include "support/TempDataFolder.h"

using namespace ls;

namespace {
class HolderTest : public ::testing::Test {
protected:
    ls::testing::TempDataFolder folder_;
    const std::filesystem::path& dir_ = folder_.path();
};

struct Item {
    int price = 0;
    std::string name;
    std::vector<int> steps;
    template <class B>
    static void Describe(B& b) {
        // The order of these calls is the order of the keys in the compact text the test expects.
        b.Field("price", &Item::price);
        b.Field("name", &Item::name);
        b.Field("steps", &Item::steps);
    }
};
}  // namespace

TEST_F(HolderTest, FirstHolderOwnsTheRecordAcrossScenesAndLaterOnesKeepTheirOwn) {
    World world;
    GameObject* first = GameObject::Create("holder");
    auto* a = first->AddComponent<SingleClass>();
    EXPECT_EQ(SingleClass::Instance.get(), a);
    EXPECT_EQ(a->data, GameData()) << "first start: the defaults";
    EXPECT_TRUE(std::filesystem::exists(SaveAndLoadManager::FilePath()));

    a->data.balance = 555;
    SaveAndLoadManager::SaveData(a->data);
    auto* b = GameObject::Create("second")->AddComponent<SingleClass>();
    EXPECT_EQ(SingleClass::Instance.get(), a);
    EXPECT_EQ(b->data.balance, 555) << "a later holder reads the save into its own copy";
    b->data.balance = 1;
    EXPECT_EQ(a->data.balance, 555);

    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({"objects": []})"), "next", err)) << err;
    EXPECT_EQ(SingleClass::Instance.get(), a) << "the holder survives scene loads";
    // A null result shows that the load did clear the old scene, so the first holder outlived a
    // real change.
    EXPECT_EQ(GameObject::Find("second"), nullptr);
}

TEST(JsonHelper, ArraysTravelAsTheItemsOfAWrapperObject) {
    std::vector<Item> items{{100, "Hunter", {1, 2}}, {250, "Longshot", {}}};
    std::string compact = JsonHelper::ToJson(items);
    EXPECT_EQ(
        compact,
        R"({"Items":[{"price":100,"name":"Hunter","steps":[1,2]},{"price":250,"name":"Longshot","steps":[]}]})");
    std::string pretty = JsonHelper::ToJson(items, true);
    EXPECT_NE(pretty.find("\n    \"Items\": ["), std::string::npos);
    auto back = JsonHelper::FromJson<Item>(pretty);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name, "Longshot");
    EXPECT_EQ(back[0].steps, (std::vector<int>{1, 2}));
    // Neither a bare array without the wrapper nor a field of the wrong type throws: both give an
    // empty vector.
    EXPECT_TRUE(JsonHelper::FromJson<Item>("[1, 2]").empty());
    EXPECT_TRUE(JsonHelper::FromJson<Item>(R"({"Items": [{"price": "x"}]})").empty());
}
