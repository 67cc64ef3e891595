// The shot cameras in the shipped gameplay scene with the real player: a killing long shot through the
// equipped rifle hides the player's view and the play's interface for the kill-shot camera, at normal speed,
// and a key pressed mid-flight lands the kill and gives everything back.
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/JsonAsset.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/GameplayTestKit.h"
#include "game/player/PlayerView.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunKit.h"
#include "game/weapons/Hit_BodyKit.h"

namespace ls {
namespace {

class GameplayShotCameraTest : public testing::GameplayTest {
protected:
    void Load() {
        std::string text, err;
        ASSERT_TRUE(Assets::ReadText("scenes/GameplayScene.json", text, err)) << err;
        Json doc;
        ASSERT_TRUE(ParseJsonText(text, doc, err)) << err;
        ASSERT_TRUE(world.LoadSceneDocument(doc, "GameplayScene", err)) << err;
        Frames(1);
        game = GamePlayScene::instance.get();
        ASSERT_TRUE(game);
    }
    bool Shown(const Ref<GameObject>& go) const { return go && go->activeInHierarchy(); }
};

TEST_F(GameplayShotCameraTest, SkippingAKillShotFlightGivesBackViewInterfaceAndNormalSpeed) {
    Load();
    GameObject::Find("OK")->GetComponent<Button>()->onClick.Invoke();
    Frames(1);
    ASSERT_FALSE(game->IsPause);
    ASSERT_TRUE(AS_SniperKit::ActionCam) << "the rig is in the scene";
    ASSERT_TRUE(game->fpsCamera && game->cfPanel && game->mainCanvas);
    EXPECT_TRUE(Shown(game->cfPanel) && Shown(game->mainCanvas));

    DamageManagerKit* trex = nullptr;
    for (DamageManagerKit* dm : world.FindObjectsOfType<DamageManagerKit>())
        if (dm->CompareTag("Enemy") && dm->hp > 0) trex = dm;
    ASSERT_TRUE(trex);
    trex->hp = 10;  // one body shot kills
    Ref<DamageManagerKit> victim = trex;
    Vector3 body = trex->transform()->position();
    for (Hit_BodyKit* zone : trex->gameObject()->GetComponentsInChildren<Hit_BodyKit>())
        if (zone->hitPoint == "Body")
            if (Collider* c = zone->GetComponent<Collider>()) body = c->bounds().center;

    Camera* view = TakeOverPlayerView();
    ASSERT_TRUE(view);
    GunKit* gun = view->GetComponentInChildren<GunKit>();
    ASSERT_TRUE(gun);
    Seconds(1);
    ASSERT_GT(Vector3::Distance(view->transform()->position(), body), 30) << "a long shot";
    view->transform()->LookAt(body);
    gun->Shoot();
    Frames(10);
    Bullet* flying = nullptr;
    for (Bullet* b : world.FindObjectsOfType<Bullet>())
        if (b->isBulletCam()) flying = b;
    ASSERT_TRUE(flying) << "the kill-shot camera rides the bullet";
    Ref<Bullet> bullet = flying;
    EXPECT_FALSE(game->fpsCamera->activeSelf());
    EXPECT_FALSE(Shown(game->cfPanel));
    EXPECT_FALSE(Shown(game->mainCanvas));
    EXPECT_FLOAT_EQ(Time::timeScale, 1);

    InputInjector::KeyDown(KeyCode::Return);
    Frames(1);
    InputInjector::KeyUp(KeyCode::Return);
    Frames(1);
    EXPECT_FALSE(bullet);
    EXPECT_TRUE(!victim || victim->hp <= 0);
    EXPECT_TRUE(game->fpsCamera->activeSelf());
    EXPECT_EQ(Camera::main(), view);
    EXPECT_TRUE(Shown(game->cfPanel));
    EXPECT_TRUE(Shown(game->mainCanvas));
    EXPECT_FALSE(AS_SniperKit::ActionCam->cameraTemp);
    EXPECT_FALSE(game->IsPause);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, ActionCamera::baseFixedTimeStep());
}

}  // namespace
}  // namespace ls
