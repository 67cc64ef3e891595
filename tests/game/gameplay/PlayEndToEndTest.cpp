// Whole plays of the shipped gameplay scene, headless at a fixed step: the mission panel's OK through its
// button, kills through the creatures' damage managers, and the end of the play.
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonAsset.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/GameComplete.h"
#include "game/gameplay/GameplayTestKit.h"
#include "game/weapons/GunKit.h"
#include "support/ResultHandOver.h"

namespace ls {
namespace {

using testing::GameplayTest;

class PlayEndToEndTest : public GameplayTest {
protected:
    PlayEndToEndTest() {
        GameComplete::leveldone = GameComplete::levelfail = false;
        GameComplete::Score = 0;
    }
    // The shipped scene, with the testing set-up switched as asked.
    void Load(bool testing) {
        std::string text, err;
        ASSERT_TRUE(Assets::ReadText("scenes/GameplayScene.json", text, err)) << err;
        Json doc;
        ASSERT_TRUE(ParseJsonText(text, doc, err)) << err;
        for (Json& o : doc["objects"])
            if (o["name"] == "GamePlay") o["components"][0]["testing"] = testing;
        ASSERT_TRUE(world.LoadSceneDocument(doc, "GameplayScene", err)) << err;
        Frames(1);
        game = GamePlayScene::instance.get();
        ASSERT_TRUE(game);
    }
    void PressOk() {
        GameObject* ok = GameObject::Find("OK");
        ASSERT_TRUE(ok && ok->GetComponent<Button>());
        ok->GetComponent<Button>()->onClick.Invoke();
    }
    // The living creatures of the play, tagged "Enemy".
    std::vector<DamageManagerKit*> Creatures() {
        std::vector<DamageManagerKit*> out;
        for (DamageManagerKit* dm : world.FindObjectsOfType<DamageManagerKit>())
            if (dm->CompareTag("Enemy") && dm->hp > 0) out.push_back(dm);
        return out;
    }
    // A killing head shot as a bullet delivers it: the zone hit on the creature's damage manager, then the
    // death sequence (the kill report, the ragdoll, the kill score) over the next frames.
    void HeadShot(DamageManagerKit* dm, float distance) {
        dm->ApplyDamage(dm->hp, Vector3(0, 0, 790), dm->gameObject(), distance, 1);
        Seconds(0.5f);
    }
};

TEST_F(PlayEndToEndTest, CampaignLevelOneFromTheMissionPanelToTheResultScreen) {
    Load(true);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(game->IsPause);
    Frames(2);
    PressOk();
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(game->remainingTargets(), 2);
    GunKit* gun = Camera::main()->GetComponentInChildren<GunKit>();
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->AmmoIn, 50);
    auto alive = Creatures();
    ASSERT_EQ(alive.size(), 3u) << "only level 1's creatures are out";
    HeadShot(alive[0], 150);
    EXPECT_EQ(GamePlayScene::instance->remainingTargets(), 1);
    HeadShot(alive[1], 300);
    ASSERT_TRUE(GamePlayScene::instance);
    EXPECT_LE(GamePlayScene::instance->remainingTargets(), 0);
    const int score = GameComplete::Score;
    EXPECT_GT(score, 0) << "the kills' points are handed over";
    for (int i = 0; i < 400 && world.activeSceneName() != "GameOver"; ++i) world.Frame();
    EXPECT_EQ(world.activeSceneName(), "GameOver");
    EXPECT_TRUE(ls::testing::HandedOverCompletion());
    EXPECT_FALSE(ls::testing::HandedOverFailure());
}

TEST_F(PlayEndToEndTest, SurvivalCompletesWaveOne) {
    Holders(ModeType::Survival, 1);
    Load(false);
    PressOk();
    Frames(1);
    EXPECT_EQ(TextOf(game->uiContainer.wavesPanel), "Wave  1");
    Seconds(2);
    auto alive = Creatures();
    ASSERT_EQ(alive.size(), 3u) << "wave 1 is out";
    for (DamageManagerKit* dm : alive) HeadShot(dm, 200);
    EXPECT_EQ(game->survivalMode.enemyKilled, 3);
    Seconds(0.6f);
    EXPECT_TRUE(Shown(game->uiContainer.survivalWaveCompletePanel));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(game->IsPause);
    EXPECT_GT(game->survivalSeconds(), 0) << "the stopped timer reported the time";
}

}  // namespace
}  // namespace ls
