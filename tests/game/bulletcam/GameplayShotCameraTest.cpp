// The shot cameras in the shipped gameplay scene with the real player: a killing long shot through the
// equipped rifle hides the player's view and the play's interface for the kill-shot camera, at normal speed,
// and a key pressed mid-flight lands the kill and gives everything back.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Asset.h"
#include "engine/core/JsonAsset.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUI.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/bot/BallisticAim.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/bulletcam/Environment.h"
#include "game/bulletcam/KillCamSkipKit.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/GameplayTestKit.h"
#include "game/player/FPSInputControllerKit.h"
#include "game/player/PlayerView.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunHanddleKit.h"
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
    // The play under way, after the mission panel's OK.
    void Play() {
        Load();
        GameObject::Find("OK")->GetComponent<Button>()->onClick.Invoke();
        Frames(1);
        ASSERT_FALSE(game->IsPause);
    }
    GunKit* RifleInHand() const {
        for (GunHanddleKit* h : world.FindObjectsOfType<GunHanddleKit>())
            if (GunKit* g = h->currentGunKit.get()) return g;
        return nullptr;
    }
    // The centre of the on-screen fire button, in touch coordinates (bottom-left origin).
    Vector2 FireButton() const {
        for (OnScreenButton* b : world.FindObjectsOfType<OnScreenButton>())
            if (b->buttonName == "Fire1")
                if (auto* rt = b->GetComponent<RectTransform>()) {
                    const Rect r = rt->screenRect();
                    return {r.x + r.width * 0.5f,
                            static_cast<float>(Screen::height()) - (r.y + r.height * 0.5f)};
                }
        ADD_FAILURE() << "no fire button";
        return {};
    }
    static bool TextDrawn(std::string_view text) {
        if (UISystem* ui = UISystem::Get())
            for (const ScreenDrawCommand& c : ui->drawList().commands())
                if (c.text == text) return true;
        return false;
    }
    // The rifle's crosshair: a picture over the screen's centre in the immediate-mode pass.
    static bool CrosshairDrawn() {
        const Vector2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
        for (const ScreenDrawCommand& c : GUI::LastFrame().commands())
            if (c.kind == ScreenDrawKind::Texture && c.rect.Contains(centre)) return true;
        return false;
    }
    // A Trex one body shot kills, and the player's view turned on it (over 30 units away).
    Ref<DamageManagerKit> AimAtAKill(Camera*& view) {
        DamageManagerKit* trex = nullptr;
        for (DamageManagerKit* dm : world.FindObjectsOfType<DamageManagerKit>())
            if (dm->CompareTag("Enemy") && dm->hp > 0) trex = dm;
        if (!trex) return nullptr;
        trex->hp = 10;
        Vector3 body = trex->transform()->position();
        for (Hit_BodyKit* zone : trex->gameObject()->GetComponentsInChildren<Hit_BodyKit>())
            if (zone->hitPoint == "Body")
                if (Collider* c = zone->GetComponent<Collider>()) body = c->bounds().center;
        view = TakeOverPlayerView();
        if (view) view->transform()->LookAt(body);
        return trex;
    }
};

// A shot at a creature is filmed on either side of the birth ray's straight 400 units. Level 1 is shot at 60
// units, where the birth check decides the shot; levels 22 and 30 at 400-425 and 550-600, where only the
// trajectory prediction finds the creature the dropping bullet strikes. A kill is ridden by the kill-shot
// camera with the world frozen; a wound is filmed by the action camera's chase preset following the bullet
// to the creature (not past it into the ground behind). Both land, once: 10 x the body zone's 2.
TEST_F(GameplayShotCameraTest, ShotsAreFilmedOnBothSidesOfTheBirthRay) {
    struct Case {
        int level;
        bool kill;
    };
    for (Case c :
         {Case{1, true}, Case{1, false}, Case{22, true}, Case{22, false}, Case{30, true}, Case{30, false}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << (c.kill ? " kill" : " wound"));
        Holders(ModeType::Campaign, c.level);
        Play();
        ActionCamera* ac = AS_SniperKit::ActionCam.get();
        ASSERT_TRUE(ac);
        ac->RandomIndex = false;
        ac->PresetIndex = 0;  // the chase
        Camera* view = TakeOverPlayerView();
        ASSERT_TRUE(view);
        const Vector3 eye = view->transform()->position();
        // The farthest creature's body zone.
        DamageManagerKit* victim = nullptr;
        Vector3 body;
        for (Hit_BodyKit* zone : world.FindObjectsOfType<Hit_BodyKit>()) {
            DamageManagerKit* dm = zone->damageManage.get();
            Collider* col = zone->GetComponent<Collider>();
            if (!dm || !col || zone->hitPoint != "Body" || !dm->CompareTag("Enemy")) continue;
            if (victim && Vector3::Distance(eye, col->bounds().center) <= Vector3::Distance(eye, body))
                continue;
            victim = dm;
            body = col->bounds().center;
        }
        ASSERT_TRUE(victim);
        if (c.level > 1) ASSERT_GT(Vector3::Distance(eye, body), 400);
        victim->hp = c.kill ? 10 : 1000;
        Ref<DamageManagerKit> struck = victim;
        GunKit* gun = view->GetComponentInChildren<GunKit>();
        ASSERT_TRUE(gun);
        gun->Offset = Vector2();
        gun->Spread = 0;
        Seconds(1);
        Vector3 accel = Physics::gravity();
        if (Environment* env = AS_SniperKit::Environment.get()) accel += env->WindSpeed;
        const BallisticAim aim = BallisticAim::Solve(eye, body, Vector3(), 790, accel);
        ASSERT_TRUE(aim.reachable);
        view->transform()->LookAt(aim.aimPoint);
        gun->Shoot();
        Frames(3);
        Bullet* bullet = nullptr;
        for (Bullet* b : world.FindObjectsOfType<Bullet>()) bullet = b;
        ASSERT_TRUE(bullet);
        Ref<Bullet> flying = bullet;
        if (c.kill) {
            EXPECT_TRUE(bullet->isBulletCam()) << "the kill-shot camera rides the bullet";
            EXPECT_FALSE(game->fpsCamera->activeSelf());
        } else {
            EXPECT_FALSE(bullet->isBulletCam());
            EXPECT_TRUE(ac->cameraTemp) << "the action camera has the view";
            EXPECT_EQ(ac->ObjectLookAt.get(), bullet->gameObject()) << "and follows the bullet";
        }
        for (int i = 0; i < 1000 && flying; ++i) Frames(1);
        EXPECT_FALSE(flying);
        if (c.kill)
            EXPECT_TRUE(!struck || struck->hp <= 0) << "the kill landed";
        else
            EXPECT_EQ(struck->hp, 980) << "the wound landed, once";
        Seconds(4);
        EXPECT_TRUE(game->fpsCamera->activeSelf()) << "the view is back";
        EXPECT_FALSE(ac->cameraTemp);
    }
}

// The first-play hint and the crosshair belong to the player's view: neither is drawn over an action-camera
// window or a kill-shot flight, and both are back as they were once the view is.
TEST_F(GameplayShotCameraTest, HintAndCrosshairStayOffTheShotCamerasView) {
    Play();
    Frames(2);
    const char* hint = "Swipe to look around";
    ASSERT_TRUE(TextDrawn(hint)) << "a first play shows the hint";
    ASSERT_TRUE(CrosshairDrawn());

    ActionCamera* ac = AS_SniperKit::ActionCam.get();
    ac->ActionBullet(1);
    Frames(2);
    EXPECT_FALSE(TextDrawn(hint)) << "over the action camera's view";
    EXPECT_FALSE(CrosshairDrawn()) << "over the action camera's view";
    Frames(60);  // past its one real second
    ASSERT_FALSE(ac->cameraTemp);
    EXPECT_TRUE(TextDrawn(hint));
    EXPECT_TRUE(CrosshairDrawn());

    Camera* view = nullptr;
    ASSERT_TRUE(AimAtAKill(view));
    GunKit* gun = view->GetComponentInChildren<GunKit>();
    Seconds(1);
    ASSERT_TRUE(TextDrawn(hint));
    gun->Shoot();
    Frames(10);
    ASSERT_FALSE(game->fpsCamera->activeSelf()) << "the kill-shot camera rides the bullet";
    EXPECT_FALSE(TextDrawn(hint)) << "over the kill-shot camera's view";
    EXPECT_FALSE(CrosshairDrawn()) << "over the kill-shot camera's view";
    KillCamSkipKit::Skip();
    Frames(2);
    ASSERT_TRUE(game->fpsCamera->activeSelf());
    EXPECT_TRUE(TextDrawn(hint));
}

// One press, by each of the devices that can fire: while the action camera has the view it ends the film and
// nothing more; held on, it still does not fire; the next press after it is let go fires as always.
TEST_F(GameplayShotCameraTest, ThePressThatSkipsAFilmDoesNotFire) {
    Play();
    ActionCamera* ac = AS_SniperKit::ActionCam.get();
    ASSERT_TRUE(ac);
    struct Case {
        const char* what;
        std::function<void(bool)> press;
    };
    const Vector2 fire = FireButton();
    const Case cases[] = {
        {"Ctrl", [](bool down) { InputInjector::Key(KeyCode::LeftControl, down); }},
        {"mouse", [](bool down) { InputInjector::MouseButton(0, down); }},
        {"pad trigger",
         [](bool down) { InputInjector::GamepadAxisValue(GamepadAxis::RightTrigger, down ? 1 : 0); }},
        {"touch on the fire button",
         [fire](bool down) {
             if (down)
                 InputInjector::TouchBegan(1, fire);
             else
                 InputInjector::TouchEnded(1);
         }},
    };
    InputInjector::GamepadConnected(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GunKit* gun = RifleInHand();
        ASSERT_TRUE(gun);
        gun->AmmoIn = 5;
        Seconds(2);  // the rifle is ready
        ASSERT_EQ(gun->state(), GunKit::kReady);
        ac->ActionBullet(10);
        ac->SlowmotionNow(0.5f, 10);
        Frames(2);
        ASSERT_TRUE(ac->cameraTemp);
        c.press(true);
        Frames(1);
        EXPECT_FALSE(ac->cameraTemp) << "the press ends the film";
        EXPECT_FALSE(ac->slowMotionInForce());
        Seconds(1);  // held
        EXPECT_EQ(gun->AmmoIn, 5) << "the skipping press fired";
        c.press(false);
        Frames(2);
        c.press(true);
        Frames(2);
        EXPECT_EQ(gun->AmmoIn, 4) << "a fresh press fires";
        c.press(false);
        Frames(2);
    }

    // A key that fires nothing ends the film and eats no fire press: the rifle fires on the next frame.
    {
        SCOPED_TRACE("a key that fires nothing, then Ctrl");
        GunKit* gun = RifleInHand();
        gun->AmmoIn = 5;
        Seconds(2);
        ac->ActionBullet(10);
        ac->SlowmotionNow(0.5f, 10);
        Frames(2);
        ASSERT_TRUE(ac->cameraTemp);
        InputInjector::Key(KeyCode::B, true);
        Frames(1);
        EXPECT_FALSE(ac->cameraTemp) << "the key ends the film";
        InputInjector::Key(KeyCode::LeftControl, true);
        Frames(2);
        EXPECT_EQ(gun->AmmoIn, 4) << "the fire press after it fires";
        InputInjector::Key(KeyCode::LeftControl, false);
        InputInjector::Key(KeyCode::B, false);
        Frames(2);
    }

    // The same for a kill-shot flight: the click lands the kill, and fires nothing.
    SCOPED_TRACE("kill-shot flight, mouse");
    InputInjector::GamepadConnected(false);
    Frames(1);
    Camera* view = nullptr;
    ASSERT_TRUE(AimAtAKill(view));
    GunKit* gun = view->GetComponentInChildren<GunKit>();
    if (auto* input = view->GetComponentInParent<FPSInputControllerKit>()) input->setEnabled(true);
    gun->AmmoIn = 5;
    Seconds(2);
    view->transform()->LookAt(view->transform()->position() + view->transform()->forward());
    gun->Shoot();
    Frames(3);
    ASSERT_FALSE(game->fpsCamera->activeSelf()) << "the kill-shot camera rides";
    const int rounds = gun->AmmoIn;
    InputInjector::MouseButton(0, true);
    Frames(1);
    EXPECT_TRUE(game->fpsCamera->activeSelf()) << "the click ends the ride";
    Seconds(1);
    EXPECT_EQ(gun->AmmoIn, rounds) << "the skipping click fired";
    InputInjector::MouseButton(0, false);
    Frames(1);
}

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
