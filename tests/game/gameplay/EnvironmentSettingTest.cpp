// The gameplay scene's look by mode and level.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/gameplay/EnvironmentSetting.h"
#include "game/menus/LevelsSelection.h"
#include "game/menus/ModesSelection.h"

using namespace ls;

namespace {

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
    EnvironmentSettingTest() { RenderSettings::Reset(); }
    ~EnvironmentSettingTest() override { RenderSettings::Reset(); }

    EnvironmentSetting* Setting() {
        GameObject* go = GameObject::Create("Environment");
        auto* s = go->AddComponent<EnvironmentSetting>();
        s->environment.resize(5);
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
    GameObject* terrain = GameObject::Find("Terrain4(Clone)");
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->transform()->position(), Vector3(4, 0, 0));
}

TEST_F(EnvironmentSettingTest, MissingEntriesKeepTheSceneLook) {
    Holders(ModeType::Campaign, 31);  // beyond the table
    EnvironmentSetting* s = Setting();
    world.Frame();
    EXPECT_EQ(GameObject::Find("Terrain0(Clone)"), nullptr);
    s->environment.resize(2);
    s->SetEnvironment(4);  // beyond the environment list
    s->SetEnvironment(-1);
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(world.FindObjectsOfType<EnvironmentSetting>().size(), 1u);
}

}  // namespace
