// The gameplay scene's look by mode and level.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/JsonAsset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/gameplay/EnvironmentSetting.h"
#include "game/menus/LevelsSelection.h"
#include "game/menus/ModesSelection.h"

using namespace ls;

namespace {

// Checks which environment a mode and level select, and what applying one does to the render
// settings, the suns and the ground. Table gives level n the environment (n - 1) % 4, so index 4
// can only come from the mode and never from the table. The fixture gives each of five
// environments its own colours, fog flag and terrain position, so a result tells which one was
// applied. Holders and Setting both have to run before the first world frame, in which the setting
// reads the mode and level and places the ground. The render settings and the log are then
// compared with the chosen index.
std::vector<LevelEnvironment> Table() {
    std::vector<LevelEnvironment> t(30);
    for (int i = 0; i < 30; ++i) t[i] = {i + 1, static_cast<EnvironmentNum>(i % 4)};  // never African
    return t;
}

TEST(EnvironmentIndex, HunterAndSurvivalIgnoreTheLevelCampaignFollowsTheTable) {
    const auto table = Table();
    struct Case {
        ModeType mode;
        int level;
        int expected;
    };
    // Campaign level 30 is row 29, and 29 % 4 = 1. Survival level 7 would be 2 by the table, so
    // its 1 shows that the table is not used. Levels 0 and 31 lie outside the table and give -1.
    const Case cases[] = {{ModeType::Hunter, 1, 4},     {ModeType::Hunter, 30, 4},
                          {ModeType::Hunter, 99, 4},    {ModeType::Survival, 1, 1},
                          {ModeType::Survival, 7, 1},   {ModeType::Campaign, 1, 0},
                          {ModeType::Campaign, 3, 2},   {ModeType::Campaign, 30, 1},
                          {ModeType::Campaign, 31, -1}, {ModeType::Campaign, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(EnvironmentIndexFor(c.mode, c.level, table), c.expected)
            << static_cast<int>(c.mode) << " level " << c.level;
}

class EnvironmentSettingTest : public ::testing::Test {
protected:
    // The render settings are static and outlive the world, so they are reset before and after
    // each test to keep one test's look out of the next.
    EnvironmentSettingTest() { RenderSettings::Reset(); }
    ~EnvironmentSettingTest() override { RenderSettings::Reset(); }

    EnvironmentSetting* Setting() {
        GameObject* go = GameObject::Create("Environment");
        auto* s = go->AddComponent<EnvironmentSetting>();
        s->environment.resize(5);
        // The index can be read back from the result: environment 4 has red ambient 0.4, green fog
        // colour 0.4, no fog because 4 is even, and its terrain at x = 4.
        for (int i = 0; i < 5; ++i) {
            auto& e = s->environment[i];
            e.ambientColor = Color(0.1f * i, 0, 0, 1);
            e.fogColor = Color(0, 0.1f * i, 0, 1);
            e.enableFog = i % 2 == 1;
            GameObject* terrain = GameObject::Create("Terrain" + std::to_string(i));
            terrain->transform()->setPosition({float(i), 0, 0});
            e.terrainPrefab = terrain;
        }
        s->levelEnvironment = Table();
        return s;
    }
    void Holders(ModeType mode, int level) {
        GameObject* go = GameObject::Create("Holders");
        go->AddComponent<ModesSelection>()->modeType = mode;
        go->AddComponent<LevelsSelection>()->CurrentLevel = level;
        // The setting finds the mode and level through these static instances, so they have to
        // point at this test's holder before the frame runs.
        ModesSelection::instance = go->GetComponent<ModesSelection>();
        LevelsSelection::instance = go->GetComponent<LevelsSelection>();
    }

    World world;
};

TEST_F(EnvironmentSettingTest, HunterPlayGetsTheAfricanLookWhateverLevelWasChosen) {
    Holders(ModeType::Hunter, 3);
    Setting();
    world.Frame();
    EXPECT_FLOAT_EQ(RenderSettings::ambientLight.r, 0.4f);
    EXPECT_FLOAT_EQ(RenderSettings::fogColor.g, 0.4f);
    EXPECT_FALSE(RenderSettings::fog);
    // The ground is a copy of the template, found by its "(Clone)" name; the template keeps its
    // own name and stays in the scene beside it.
    GameObject* terrain = GameObject::Find("Terrain4(Clone)");
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->transform()->position(), Vector3(4, 0, 0));
}

// Bad data is one line each and never a crash: a level missing from the table still gets ground (the
// first environment), an index past the list or an environment without a terrain changes nothing.
TEST_F(EnvironmentSettingTest, BadEntriesAreOneLineEachAndAPlayStillGetsGround) {
    Holders(ModeType::Campaign, 31);  // beyond the table
    EnvironmentSetting* s = Setting();
    LogCapture log;
    world.Frame();
    EXPECT_NE(GameObject::Find("Terrain0(Clone)"), nullptr);
    EXPECT_EQ(log.Count("Campaign level 31 has no entry in the level table of 30"), 1);

    RenderSettings::Reset();
    // With two environments left, 2 is the first index past the end, 4 lies further out and -1
    // lies before the start.
    s->environment.resize(2);
    for (int bad : {4, -1, 2}) s->SetEnvironment(bad);
    EXPECT_EQ(log.Count("no environment 4 (the scene has 2)"), 1);
    EXPECT_EQ(log.Count("no environment -1 (the scene has 2)"), 1);
    EXPECT_EQ(log.Count("no environment 2 (the scene has 2)"), 1);
    // Environment 1 has fog on, so fog still being off after the reset shows that none of the
    // refused indexes was bent to the last valid one.
    EXPECT_FALSE(RenderSettings::fog);

    s->environment[1].terrainPrefab = {};
    s->SetEnvironment(1);
    EXPECT_EQ(log.Count("environment 1 has no terrain template"), 1);
    // One line for the missing level, three for the bad indexes and one for the missing terrain.
    EXPECT_EQ(log.ErrorCount(), 5);
    EXPECT_EQ(s->terrain(), GameObject::Find("Terrain0(Clone)")) << "the ground in place stays";
}

// An environment's own sun puts out the scene's; switching environments replaces the ground.
TEST_F(EnvironmentSettingTest, TheEnvironmentsSunAndGroundReplaceTheScenes) {
    auto sun = [](GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform());
        Light* l = go->AddComponent<Light>();
        l->type = LightType::Directional;
        return l;
    };
    Light* sceneSun = sun(nullptr, "Scene Sun");
    GameObject* lamp = GameObject::Create("Lamp");
    Light* point = lamp->AddComponent<Light>();  // not a sun: stays on
    Holders(ModeType::Survival, 1);
    EnvironmentSetting* s = Setting();
    GameObject* night = s->environment[1].terrainPrefab.get();
    sun(night, "Moon");
    // Done after the moon is attached, so the light inside the template is inactive with it and
    // does not count as a second sun in the scene.
    night->SetActive(false);  // a template does not run
    world.Frame();
    GameObject* copy = s->terrain();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Terrain1(Clone)");
    EXPECT_FALSE(sceneSun->enabled());
    EXPECT_TRUE(point->enabled());
    // The copy comes from an inactive template; switching it on makes sure its light is reached by
    // the lookup below.
    copy->SetActive(true);
    ASSERT_NE(copy->GetComponentInChildren<Light>(), nullptr);
    EXPECT_TRUE(copy->GetComponentInChildren<Light>()->enabled());

    // A Ref turns false once its object is destroyed, which a plain pointer cannot show; the frame
    // after the switch gives the removal time to happen.
    Ref<GameObject> first = copy;
    s->SetEnvironment(2);
    world.Frame();
    EXPECT_FALSE(first) << "the first ground went";
    EXPECT_NE(GameObject::Find("Terrain2(Clone)"), nullptr);
}

// A scene naming a terrain template that is not there is refused in one line naming the file.
TEST_F(EnvironmentSettingTest, AMissingTerrainTemplateRefusesTheSceneInOneLine) {
    const char* scene = R"({"name": "S", "objects": [{"name": "World", "components": [
        {"type": "EnvironmentSetting", "environment": [{"terrainPrefab": "templates/TerrainNowhere.json"}]}]}]})";
    Json doc;
    std::string err;
    ASSERT_TRUE(ParseJsonText(scene, doc, err)) << err;
    EXPECT_FALSE(world.LoadSceneDocument(doc, "S", err));
    EXPECT_NE(err.find("TerrainNowhere.json"), std::string::npos) << err;
    // The message is meant for a one-line log entry, so it may not contain a line break.
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
}

}  // namespace
