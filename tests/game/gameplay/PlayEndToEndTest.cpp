// Whole plays of the shipped gameplay scene, headless at a fixed step: the mission panel's OK through its
// button, kills through the creatures' damage managers, and the end of the play.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonAsset.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/GameComplete.h"
#include "game/gameplay/GameplayTestKit.h"
#include "game/player/PlayerView.h"
#include "game/weapons/GunKit.h"
#include "game/weapons/Hit_BodyKit.h"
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
    EXPECT_EQ(game->remainingTargets(), 1);
    GunKit* gun = Camera::main()->GetComponentInChildren<GunKit>();
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->AmmoIn, 50);
    auto alive = Creatures();
    ASSERT_EQ(alive.size(), 1u) << "only level 1's creature is out";
    HeadShot(alive[0], 60);
    ASSERT_TRUE(GamePlayScene::instance);
    EXPECT_LE(GamePlayScene::instance->remainingTargets(), 0);
    const int score = GameComplete::Score;
    EXPECT_GT(score, 0) << "the kills' points are handed over";
    for (int i = 0; i < 400 && world.activeSceneName() != "GameOver"; ++i) world.Frame();
    EXPECT_EQ(world.activeSceneName(), "GameOver");
    EXPECT_TRUE(ls::testing::HandedOverCompletion());
    EXPECT_FALSE(ls::testing::HandedOverFailure());
}

// Once the play runs, a click on the view is the game's (it locks the cursor for mouse look): the HUD's
// pictures and texts (the pain overlay and the hit-direction pictures cover the whole screen) take no
// pointer input; the pause button does.
TEST_F(PlayEndToEndTest, TheHudTakesNoClickMeantForTheViewButThePauseButton) {
    Load(true);
    Frames(2);
    PressOk();
    Frames(3);
    UISystem* ui = UISystem::Get();
    ASSERT_TRUE(ui);
    for (Vector2 p : {Vector2(640, 360), Vector2(300, 200), Vector2(1000, 500), Vector2(60, 660)}) {
        Graphic* g = ui->Raycast(p);
        EXPECT_EQ(g, nullptr) << "a click at " << p.x << ", " << p.y << " lands on "
                              << (g ? g->gameObject()->name() : std::string("nothing"));
    }
    GameObject* pause = GameObject::Find("Pause");
    ASSERT_TRUE(pause);
    auto* rect = pause->GetComponent<RectTransform>();
    ASSERT_TRUE(rect);
    const Rect r = rect->screenRect();  // top-left origin; the pointer's is bottom left
    Graphic* g = ui->Raycast(Vector2(r.x + r.width / 2, Screen::height() - (r.y + r.height / 2)));
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->gameObject() == pause || g->transform()->IsChildOf(pause->transform()));
}

// The real rifle, aimed at each head in turn: the first kill goes through the kill-shot camera and the
// freeze, and the creatures after it, standing in the same level group, must still take their own hits.
TEST_F(PlayEndToEndTest, TwoRifleKillsInARowThroughTheKillShotCamera) {
    Holders(ModeType::Campaign, 14);  // two T-rex, 285 and 320 units out
    Load(false);
    PressOk();
    Frames(1);
    Camera* cam = TakeOverPlayerView();
    ASSERT_TRUE(cam);
    GunKit* gun = cam->GetComponentInChildren<GunKit>();
    ASSERT_TRUE(gun);
    auto alive = Creatures();
    ASSERT_GE(alive.size(), 2u);
    const Vector3 eye = cam->transform()->position();
    std::sort(alive.begin(), alive.end(), [&](DamageManagerKit* a, DamageManagerKit* b) {
        return Vector3::Distance(eye, a->transform()->position()) <
               Vector3::Distance(eye, b->transform()->position());
    });
    std::vector<Ref<DamageManagerKit>> targets(alive.begin(), alive.begin() + 2);
    Seconds(1);
    for (size_t i = 0; i < targets.size(); ++i) {
        DamageManagerKit* dm = targets[i].get();
        ASSERT_TRUE(dm) << "creature " << i << " went before its shot";
        Vector3 head = dm->transform()->position();
        for (Hit_BodyKit* zone : dm->gameObject()->GetComponentsInChildren<Hit_BodyKit>())
            if (zone->hitPoint == "Head")
                if (Collider* c = zone->GetComponent<Collider>()) head = c->bounds().center;
        // The view and the rifle come back after the kill-shot camera; the shot waits for them.
        for (int f = 0;
             f < 1200 && !(gun->gameObject()->activeInHierarchy() && gun->state() == GunKit::kReady); ++f)
            world.Frame();
        ASSERT_TRUE(gun->gameObject()->activeInHierarchy()) << "the rifle never came back after kill " << i;
        cam->transform()->LookAt(head);
        gun->Shoot();
        for (int f = 0; f < 1200 && targets[i] && targets[i]->hp > 0; ++f) world.Frame();
        EXPECT_TRUE(!targets[i] || targets[i]->hp <= 0) << "shot " << i + 1 << " did not kill";
    }
}

TEST_F(PlayEndToEndTest, SurvivalCompletesWaveOne) {
    Holders(ModeType::Survival, 1);
    Load(false);
    PressOk();
    Frames(1);
    EXPECT_EQ(TextOf(game->uiContainer.wavesPanel), "Wave  1");
    // The spawner sends wave 1 out one creature at a time; each is shot as it comes.
    for (int i = 0; i < 60 && game->survivalMode.enemyKilled < 3; ++i) {
        for (DamageManagerKit* dm : Creatures()) HeadShot(dm, 150);
        if (game->survivalMode.enemyKilled < 3) Seconds(0.5f);
    }
    EXPECT_EQ(game->survivalMode.enemyGenerate, 3) << "wave 1 is 3 creatures";
    EXPECT_EQ(game->survivalMode.enemyKilled, 3);
    Seconds(0.6f);
    EXPECT_TRUE(Shown(game->uiContainer.survivalWaveCompletePanel));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(game->IsPause);
    EXPECT_GT(game->survivalSeconds(), 0) << "the stopped timer reported the time";
}

}  // namespace
}  // namespace ls
