// The weapon holder with its rifles, the scope view and the crosshair.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/GUI.h"
#include "game/weapons/CrosshairKit.h"
#include "game/weapons/GunHanddleKit.h"
#include "game/weapons/GunKitMecanimKit.h"
#include "game/weapons/WeaponZoomKit.h"

using namespace ls;

namespace {

// Finds the draw command of the last GUI frame that uses this very texture object, or null when it
// was not drawn. The pointer leads into that frame's list, so read it before running another
// frame.
const ScreenDrawCommand* Drawn(const std::shared_ptr<Texture2D>& t) {
    for (const ScreenDrawCommand& c : GUI::LastFrame().commands())
        if (c.texture == t.get()) return &c;
    return nullptr;
}

// Builds a player with a camera below it. Rifles go under the camera, which puts them in the
// hierarchy that a holder on the player searches.
class WeaponHolderTest : public ::testing::Test {
protected:
    WeaponHolderTest() : world(WorldOptions{.fixedFrameTime = 0.02f}) {
        Time::SetFixedDeltaTime(0.02f);
        player = GameObject::Create("Player");
        GameObject* view = GameObject::Create("FPSCamera", player->transform());
        cam = view->AddComponent<Camera>();
        cam->fieldOfView = 60;
    }
    // A bare rifle whose own object carries the model's renderer.
    GunKit* BareRifle(const char* name) {
        GameObject* go = GameObject::Create(name, cam->transform());
        // With the renderer on the rifle's own object, hiding the model switches off the whole
        // rifle, which the test of a rifle put away relies on.
        go->AddComponent<MeshRenderer>();
        auto* g = go->AddComponent<GunKit>();
        g->ZoomFOVLists = {30};
        return g;
    }
    // Call this after creating the rifles: the frame it runs is when the holder collects them and
    // takes out the first. The camera is set before that frame, because a holder without one
    // reports an error.
    GunHanddleKit* Holder() {
        auto* h = player->AddComponent<GunHanddleKit>();
        h->FPScamera = cam;
        world.Frame();
        return h;
    }

    World world;
    GameObject* player = nullptr;
    Camera* cam = nullptr;
};

TEST_F(WeaponHolderTest, SwitchingTakesOutOneRifleWrapsAndRefusesAnIndexOutOfRange) {
    GunKit* rifles[3] = {BareRifle("A"), BareRifle("B"), BareRifle("C")};
    GunHanddleKit* h = Holder();
    ASSERT_EQ(h->Guns.size(), 3u) << "found in the holder's hierarchy";
    EXPECT_EQ(h->currentGunKit.get(), rifles[0]);
    EXPECT_TRUE(rifles[0]->gameObject()->activeSelf());
    EXPECT_FALSE(rifles[1]->gameObject()->activeSelf());
    // Rifles that are not in hand are also given the camera and its normal view of 60 degrees.
    EXPECT_EQ(rifles[2]->NormalCamera.get(), cam);
    EXPECT_EQ(rifles[2]->fovTemp, 60);

    h->SwitchGun(2);
    EXPECT_EQ(h->currentGunKit.get(), rifles[2]);
    // Without an argument the next rifle is taken, and from index 2 of 3 that wraps to 0.
    h->SwitchGun();
    EXPECT_EQ(h->GunIndex, 0);
    EXPECT_EQ(h->currentGunKit.get(), rifles[0]);

    // An index out of range leaves GunIndex alone but still puts the rifles away, so none is
    // active until the next valid switch.
    h->SwitchGun(5);
    EXPECT_EQ(h->GunIndex, 0);
    for (GunKit* g : rifles) EXPECT_FALSE(g->gameObject()->activeSelf());

    // While the first-person camera is off (another camera has the view) nothing switches.
    h->SwitchGun(1);
    cam->setEnabled(false);
    h->SwitchGun(2);
    EXPECT_EQ(h->currentGunKit.get(), rifles[1]);
    EXPECT_TRUE(rifles[1]->gameObject()->activeSelf());

    // Commands reach the rifle in hand only.
    cam->setEnabled(true);
    h->Zoom();
    h->OffsetAdjust({1, -1});
    EXPECT_TRUE(rifles[1]->Zooming);
    EXPECT_EQ(rifles[1]->Offset, Vector2(1, -1));
    EXPECT_FALSE(rifles[0]->Zooming);
}

TEST_F(WeaponHolderTest, AHolderWithoutACameraOrRiflesSaysSoOnceAndForwardsNothing) {
    {
        LogCapture log;
        GunKit* g = BareRifle("A");
        // Added directly, not through Holder(), so that FPScamera stays unset. Three frames must
        // still give a single message.
        auto* h = player->AddComponent<GunHanddleKit>();
        world.RunFrames(3);
        EXPECT_EQ(log.Count("no FPScamera"), 1);
        EXPECT_FALSE(h->currentGunKit);
        h->Shoot();
        h->SwitchGun();
        // Without a camera the holder never takes charge of the rifle, so it stays active as it
        // was created.
        EXPECT_TRUE(g->gameObject()->activeSelf());
        // The frame after these calls completes the destruction, so the second half starts with no
        // old holder and no rifle to find.
        Destroy(h);
        Destroy(g->gameObject());
        world.Frame();
    }
    LogCapture log;
    GunHanddleKit* h = Holder();
    EXPECT_EQ(log.Count("no rifles"), 1);
    // With no rifle in hand these calls must simply return; getting through them is part of the
    // check.
    h->Shoot();
    h->Zoom();
    h->SwitchGun();
    h->HoldBreath(0);
    EXPECT_FALSE(h->currentGunKit);
}

TEST_F(WeaponHolderTest, TheScopeHidesTheModelFromTheFirstFrameAt45DegreesAndShowsItAgain) {
    std::string err;
    GameObject* rifle = Instantiate(world.LoadTemplate("templates/Rifle.json", err), cam->transform());
    ASSERT_NE(rifle, nullptr) << err;
    auto* scope = rifle->AddComponent<WeaponZoomKit>();
    scope->FPSCamera = cam;
    scope->CrosshairImg = std::make_shared<Texture2D>(32, 32);
    scope->CrosshairZoom = std::make_shared<Texture2D>(64, 64);
    GunHanddleKit* h = Holder();
    GunKit* gun = h->currentGunKit.get();
    ASSERT_NE(gun, nullptr);
    GameObject* body = rifle->transform()->Find("Body")->Find("Stock")->gameObject();
    world.Frame();
    ASSERT_NE(Drawn(scope->CrosshairImg), nullptr);

    // Starting at 60, the view is 30 + 30 x 0.9^n after n frames: about 45.9 after six and 44.3
    // after seven. The cap of 30 frames ends the loop if the zoom never gets there.
    h->Zoom();  // step 0: 30 degrees, reached a tenth of the way per frame
    int frames = 0;
    while (cam->fieldOfView > 45 && frames < 30) {
        EXPECT_TRUE(body->activeSelf()) << cam->fieldOfView;
        world.Frame();
        ++frames;
    }
    ASSERT_LE(cam->fieldOfView, 45);
    EXPECT_GT(cam->fieldOfView, 42) << "the first frame at or below 45";
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(rifle->activeSelf()) << "the scope's own object stays, or its step would stop";
    EXPECT_TRUE(scope->isZoom());
    const ScreenDrawCommand* overlay = Drawn(scope->CrosshairZoom);
    ASSERT_NE(overlay, nullptr);
    // The overlay is 1.8 times the screen height, 1296 pixels. Its picture is square, so half the
    // width is 648 and the left edge lies at -8, just off the screen.
    EXPECT_FLOAT_EQ(overlay->rect.height, 720 * 1.8f);
    EXPECT_FLOAT_EQ(overlay->rect.x, 640 - 648);
    EXPECT_EQ(Drawn(scope->CrosshairImg), nullptr);

    // Another camera taking the view shows the model again; zooming out does too.
    cam->setEnabled(false);
    world.Frame();
    EXPECT_TRUE(body->activeSelf());
    // The view is still narrower than 45 degrees, so the model is hidden again as soon as the
    // camera is back on.
    cam->setEnabled(true);
    world.Frame();
    EXPECT_FALSE(body->activeSelf());
    h->Zoom();
    world.RunFrames(20);
    EXPECT_TRUE(body->activeSelf());
}

TEST_F(WeaponHolderTest, TheScopeNeverRevivesARiflePutAway) {
    GunKit* a = BareRifle("A");
    GunKit* b = BareRifle("B");
    // The scope sits on the camera's object, not on a rifle, so it keeps running while a rifle's
    // whole object is switched off.
    auto* scope = cam->gameObject()->AddComponent<WeaponZoomKit>();
    scope->FPSCamera = cam;
    GunHanddleKit* h = Holder();
    // Bare rifles have no animation driver and leave the view alone: zoom by hand.
    cam->fieldOfView = 30;
    world.RunFrames(2);
    EXPECT_FALSE(a->gameObject()->activeSelf()) << "hidden by the scope";
    cam->fieldOfView = 60;
    world.RunFrames(2);
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "shown again by the scope";
    // The view is wide again, the state in which the scope shows what it hid. It must not do that
    // to A, which the holder has now switched off.
    h->SwitchGun(1);
    world.RunFrames(5);
    EXPECT_FALSE(a->gameObject()->activeSelf()) << "put away stays away";
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(h->currentGunKit.get(), b);
}

TEST(CrosshairKit, DrawsItsPictureAtPixelSizeInTheScreensCentre) {
    World world;
    auto* c = GameObject::Create("HUD")->AddComponent<CrosshairKit>();
    world.Frame();
    // Without a picture nothing is drawn; one assigned later appears in the next frame.
    EXPECT_TRUE(GUI::LastFrame().commands().empty());
    c->CrosshairImg = std::make_shared<Texture2D>(33, 20);
    world.Frame();
    const ScreenDrawCommand* d = Drawn(c->CrosshairImg);
    ASSERT_NE(d, nullptr);
    // Half of 33 is 16.5 and is not rounded, so the left edge lies at 623.5.
    EXPECT_FLOAT_EQ(d->rect.x, 640 - 16.5f);
    EXPECT_FLOAT_EQ(d->rect.y, 360 - 10);
    EXPECT_FLOAT_EQ(d->rect.width, 33);
    EXPECT_FLOAT_EQ(d->tint.a, 0.8f);
}

}  // namespace
