// The shipped Campaign levels: each loads on its own in the gameplay scene with the targets it asks for.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/nav/NavMesh.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/Environment.h"
#include "game/creatures/EnemyAI.h"
#include "game/creatures/SharkSpawner.h"
#include "game/gameplay/EnvironmentSetting.h"
#include "game/gameplay/GameplayTestKit.h"
#include "game/gameplay/LevelCheck.h"
#include "game/gameplay/MissionsTextTyping.h"

namespace ls {
namespace {

using testing::GameplayTest;

class LevelsSceneTest : public GameplayTest {};

TEST_F(LevelsSceneTest, ALevelLoadsAloneWithItsTargetsAndEveryLevelNamesCreaturesItHolds) {
    struct Case {
        int level;
        int targets;  // the sum of the level's target counts, from its row in docs/levels.md
        float wind;   // its wind from the left, across the line of fire (+x from the stand facing +z)
    };
    for (const Case c : {Case{1, 1, 0}, Case{15, 3, 2.5f}, Case{30, 4, 6}}) {
        SCOPED_TRACE(c.level);
        LogCapture log;
        Holders(ModeType::Campaign, c.level);
        std::string err;
        ASSERT_TRUE(world.LoadSceneNow("GameplayScene", err)) << err;
        Frames(1);
        EXPECT_EQ(log.ErrorCount(), 0);
        GamePlayScene* game = GamePlayScene::instance.get();
        ASSERT_TRUE(game);
        ASSERT_EQ(game->level.size(), 30u);
        for (int i = 0; i < 30; ++i) {
            const LevelsData& l = game->level[i];
            ASSERT_TRUE(l.LevelsObject) << "level " << i + 1;
            EXPECT_EQ(l.LevelsObject->activeSelf(), i == c.level - 1) << "level " << i + 1;
            EXPECT_EQ(LevelFault(l), "") << "level " << i + 1;
        }
        EXPECT_EQ(game->remainingTargets(), c.targets);
        const Transform* start = game->level[c.level - 1].Playerpos.get();
        ASSERT_TRUE(start && game->player);
        EXPECT_LT(Vector3::Distance(game->player->transform()->position(), start->position()), 0.01f);
        // The level brings its own wind holder, which every bullet of the play takes over.
        const Environment* wind = AS_SniperKit::Environment.get();
        ASSERT_TRUE(wind);
        EXPECT_TRUE(wind->transform()->IsChildOf(game->level[c.level - 1].LevelsObject->transform()));
        EXPECT_NEAR(wind->WindSpeed.x, c.wind, 1e-4f);
        EXPECT_NEAR(wind->WindSpeed.z, 0, 1e-4f);
        if (auto* mission = world.FindObjectOfType<MissionsTextTyping>(true))
            EXPECT_EQ(mission->story.size(), 30u);
        if (auto* setting = world.FindObjectOfType<EnvironmentSetting>(true))
            EXPECT_EQ(setting->levelEnvironment.size(), 30u);
        ModesSelection::instance.reset();
        LevelsSelection::instance.reset();
    }
}

// The Hunter grounds: the herd spawner makes only the kinds the objectives count, and the runners among
// them get the flee point.
TEST_F(LevelsSceneTest, TheHunterHerdIsOfTheObjectivesKindsAndItsRunnersHaveAFleePoint) {
    LogCapture log;
    Holders(ModeType::Hunter, 1);
    std::string err;
    ASSERT_TRUE(world.LoadSceneNow("GameplayScene", err)) << err;
    Frames(1);
    GamePlayScene* game = GamePlayScene::instance.get();
    ASSERT_TRUE(game);
    Time::SetTimeScale(1);
    game->IsPause = false;
    game->StartLevel();
    Seconds(30);
    ObjectivesManager* objectives = game->hunterMode.objectivesManager.get();
    ASSERT_TRUE(objectives);
    EXPECT_EQ(objectives->targetNames, (std::vector<std::string>{"Triceratops", "Stegosaurus", "Raptor"}));
    int herd = 0;
    for (EnemyAI* ai : world.FindObjectsOfType<EnemyAI>()) {
        const std::string& name = ai->gameObject()->name();
        EXPECT_NE(std::find(objectives->targetNames.begin(), objectives->targetNames.end(), name),
                  objectives->targetNames.end())
            << name;
        if (name == "Stegosaurus") EXPECT_TRUE(ai->fleePoint) << "a runner without a flee point";
        ++herd;
    }
    EXPECT_GE(herd, 4) << "one spawn attempt every 4 seconds over 8 points";
    EXPECT_EQ(log.Count("Assign the fleepoint"), 0);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// The Hunter herd's and the Survival attackers' spawn points stand on the navigation mesh of their mode's
// terrain, each with a path to the player's stand (so no wave can wait on a creature that cannot move).
TEST_F(LevelsSceneTest, ModeSpawnPointsReachThePlayerOverTheNavigationMesh) {
    for (ModeType mode : {ModeType::Hunter, ModeType::Survival}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Holders(mode, 1);
        std::string err;
        ASSERT_TRUE(world.LoadSceneNow("GameplayScene", err)) << err;
        Frames(2);
        GamePlayScene* game = GamePlayScene::instance.get();
        ASSERT_TRUE(game && game->player);
        GameObject* holder =
            (mode == ModeType::Hunter ? game->hunterMode.spawner : game->survivalMode.spawner).get();
        ASSERT_TRUE(holder);
        auto* spawner = holder->GetComponent<SharkSpawner>();
        ASSERT_TRUE(spawner);
        std::vector<Ref<Transform>> points = spawner->enemyPositions;
        if (spawner->fleePoint) points.push_back(spawner->fleePoint);
        EXPECT_GE(points.size(), 8u);
        const Vector3 stand = game->player->transform()->position();
        NavMeshPath path;
        for (const Ref<Transform>& point : points) {
            ASSERT_TRUE(point);
            const Vector3 at = point->position();
            NavMeshHit hit;
            EXPECT_TRUE(NavMesh::SamplePosition(at, hit, 2.0f)) << at.x << ", " << at.z;
            EXPECT_TRUE(NavMesh::CalculatePath(at, stand, NavMesh::AllAreas, path)) << at.x << ", " << at.z;
            EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << at.x << ", " << at.z;
        }
        ModesSelection::instance.reset();
        LevelsSelection::instance.reset();
    }
}

}  // namespace
}  // namespace ls
