// The shipped Campaign levels: each loads on its own in the gameplay scene with the targets it asks for.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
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
    };
    for (const Case c : {Case{1, 1}, Case{15, 3}, Case{30, 4}}) {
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
        if (auto* mission = world.FindObjectOfType<MissionsTextTyping>(true))
            EXPECT_EQ(mission->story.size(), 30u);
        if (auto* setting = world.FindObjectOfType<EnvironmentSetting>(true))
            EXPECT_EQ(setting->levelEnvironment.size(), 30u);
        ModesSelection::instance.reset();
        LevelsSelection::instance.reset();
    }
}

}  // namespace
}  // namespace ls
