// The gameplay input controller on a player built like the range's: zoom from the slider, Fire2, the wheel
// and the zoom button agreeing; fire held through the last round; the crosshair switch; the cursor lock
// deciding what the mouse does; Shift; switching rifles; a game pad going away.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/CnInputManager.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/player/CharacterMotorKit.h"
#include "game/player/FPSControllerKit.h"
#include "game/player/FPSInputControllerKit.h"
#include "game/player/MouseLockKit.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunHanddleKit.h"
#include "game/weapons/GunKitMecanimKit.h"

using namespace ls;

namespace {

// Builds a whole player, with motor, head, camera and two rifles from a template, and drives it
// mostly through injected keys, mouse, pad and on-screen controls. The input controller passes
// that input on to the motor, the look controller and the rifle in hand, and the tests read the
// result from those parts, from the slider and ammunition text, and from the number of Bullet
// objects. Zoom has several sources but one state, so slider and rifle are checked together after
// each of them.
constexpr float kFrame = 0.02f;

class FPSInputControllerKitTest : public ::testing::Test {
protected:
    FPSInputControllerKitTest() : world(WorldOptions{.fixedFrameTime = kFrame}) {
        Time::SetFixedDeltaTime(kFrame);
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {100, 1, 100};
        player = GameObject::Create("Player");
        player->setTag("Player");
        player->transform()->setPosition({0, 1.02f, 0});
        player->AddComponent<CharacterController>();
        motor = player->AddComponent<CharacterMotorKit>();
        head = GameObject::Create("FPSmain", player->transform());
        head->transform()->setLocalPosition({0, 0.6f, 0});
        GameObject* view = GameObject::Create("FPSCamera", head->transform());
        view->setTag("MainCamera");
        cam = view->AddComponent<Camera>();
        fps = player->AddComponent<FPSControllerKit>();
        fps->FPSmain = head;
        std::string err;
        GameObject* tpl = world.LoadTemplate("templates/Rifle.json", err);
        // An expect, not an assert: a fatal assertion returns from the function, which googletest
        // does not support in a constructor.
        EXPECT_NE(tpl, nullptr) << err;
        for (int i = 0; i < 2; ++i) rifles[i] = Instantiate(tpl, view->transform())->GetComponent<GunKit>();
        holder = player->AddComponent<GunHanddleKit>();
        holder->FPScamera = cam;
        slider = GameObject::Create("Zoom")->AddComponent<Slider>();
        ammo = GameObject::Create("Ammo")->AddComponent<Text>();
        input = player->AddComponent<FPSInputControllerKit>();
        input->slid = slider;
        input->ammoText = ammo;
        world.RunFrames(15);  // past the game's first FireRate
    }
    // The lock is reached through static calls, not through the world, so it is cleared here
    // before the next test.
    ~FPSInputControllerKitTest() override { MouseLockKit::SetMouseLocked(false); }
    GunKit* gun() const { return holder->currentGunKit.get(); }

    World world;
    GameObject* player = nullptr;
    GameObject* head = nullptr;
    CharacterMotorKit* motor = nullptr;
    Camera* cam = nullptr;
    FPSControllerKit* fps = nullptr;
    GunKit* rifles[2] = {};
    GunHanddleKit* holder = nullptr;
    Slider* slider = nullptr;
    Text* ammo = nullptr;
    FPSInputControllerKit* input = nullptr;
};

TEST_F(FPSInputControllerKitTest, TheSliderFire2TheWheelAndTheZoomButtonAgree) {
    EXPECT_FLOAT_EQ(slider->maxValue, 3) << "four zoom steps";
    struct Case {
        float slider;
        int index;
        bool zooming;
    };
    // The value is cut down to a whole step, 0.9 to step 0 and 1.3 to step 1, and the values above
    // 0 open the scope. The order matters: the last case leaves step 2 open, which the Fire2 part
    // below relies on.
    for (Case c : {Case{0.9f, 0, true}, Case{1.3f, 1, true}, Case{0, 0, false}, Case{2, 2, true}}) {
        slider->setValue(c.slider);
        world.Frame();
        EXPECT_EQ(gun()->IndexZoom, c.index) << c.slider;
        EXPECT_EQ(gun()->Zooming, c.zooming) << c.slider;
    }
    // Fire2 toggles the scope and moves the slider: the slider does not undo it.
    InputInjector::Button("Fire2", true);
    world.Frame();
    InputInjector::Button("Fire2", false);
    world.RunFrames(3);
    EXPECT_FALSE(gun()->Zooming);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    InputInjector::Button("Fire2", true);
    world.Frame();
    InputInjector::Button("Fire2", false);
    world.RunFrames(3);
    EXPECT_TRUE(gun()->Zooming);
    // Closing the scope put the slider to 0 but the step survived, so opening it again returns to
    // 2.
    EXPECT_EQ(gun()->IndexZoom, 2);
    EXPECT_FLOAT_EQ(slider->value(), 2);

    // The wheel steps the zoom in and, past step 0, out of the scope.
    ASSERT_TRUE(MouseLockKit::MouseLocked());
    InputInjector::Scroll({0, 1});
    world.RunFrames(2);
    EXPECT_EQ(gun()->IndexZoom, 3);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    // From step 3, three notches reach 2, 1 and 0, and the fourth leaves the scope. The frame
    // after the loop covers a notch that is acted on one frame late.
    for (int i = 0; i < 4; ++i) {
        InputInjector::Scroll({0, -1});
        world.Frame();
    }
    world.Frame();
    EXPECT_FALSE(gun()->Zooming);
    EXPECT_FLOAT_EQ(slider->value(), 0);

    // The zoom button: scope up with the slider shown, then down with it hidden.
    input->ToggleZoomBtn();
    world.RunFrames(2);
    EXPECT_TRUE(gun()->Zooming);
    EXPECT_TRUE(slider->gameObject()->activeSelf());
    EXPECT_GT(slider->value(), 0);
    input->ToggleZoomBtn();
    world.RunFrames(2);
    EXPECT_FALSE(gun()->Zooming);
    EXPECT_FALSE(slider->gameObject()->activeSelf());
}

TEST_F(FPSInputControllerKitTest, FireHeldThroughTheLastRoundShowsTheOutOfAmmunitionPanel) {
    auto* game = GameObject::Create("Game")->AddComponent<GamePlayScene>();
    GameObject* panel = GameObject::Create("AmmoEnded");
    panel->SetActive(false);
    game->AmmoEnded = panel;
    gun()->InfinityAmmo = false;
    gun()->AmmoPack = 0;
    gun()->Clip = 0;  // no bolt cycle refills: the stock handed out is all there is
    input->GiveBullets(3);
    EXPECT_EQ(ammo->text, "3");

    VirtualButton fire("Fire1");  // an on-screen fire button
    fire.Press();
    int frames = 0;
    // The button stays down, so the rifle goes on firing by itself. The limit of 200 frames, 4 s,
    // ends the loop if the rounds never run out, and the check on AmmoIn after it then fails.
    while (gun()->AmmoIn > 0 && frames < 200) {
        EXPECT_FALSE(panel->activeSelf()) << "AmmoIn " << gun()->AmmoIn;
        world.Frame();
        ++frames;
    }
    EXPECT_EQ(gun()->AmmoIn, 0);
    EXPECT_TRUE(panel->activeSelf()) << "in the frame of the shot that left none";
    EXPECT_TRUE(game->FirstFire);
    EXPECT_EQ(ammo->text, "0");
    EXPECT_EQ(world.FindObjectsOfType<Bullet>().size(), 3u);
    // Shown again in every later frame that fires with none left.
    panel->SetActive(false);
    // Fire is still down and no round is left, so one frame is enough to bring back the panel
    // hidden by hand.
    world.Frame();
    EXPECT_TRUE(panel->activeSelf());
    fire.Release();
    world.Frame();
    panel->SetActive(false);
    world.Frame();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(FPSInputControllerKitTest, TheCrosshairTurnsOverAnEnemyBackOverSceneryAndStaysOverSky) {
    auto main = std::make_shared<Texture2D>(8, 8), aiming = std::make_shared<Texture2D>(8, 8);
    // Both rifles start on the main picture, which tempCrosshair holds as well, so the first case
    // has to change it.
    for (GunKit* g : rifles) {
        g->tempCrosshair = g->CrosshairImg = main;
        g->AimingCrosshair = aiming;
    }
    GameObject* enemy = GameObject::Create("Zone");
    enemy->setTag("Enemy");
    // The head is at 1.02 + 0.6 = 1.62, so a level view meets a box 2 high centred at 1.6. The
    // rock stands equally far along +x, where a yaw of 90 points.
    enemy->transform()->setPosition({0, 1.6f, 120});
    enemy->AddComponent<BoxCollider>()->size = {2, 2, 2};
    GameObject* rock = GameObject::Create("Rock");
    rock->setTag("scene");
    rock->transform()->setPosition({120, 1.6f, 0});
    rock->AddComponent<BoxCollider>()->size = {2, 2, 2};
    struct Case {
        const char* what;
        float yaw, pitch;
        const Texture2D* expected;
    };
    // The order carries the test: one sky case follows the enemy and the other the rock, so
    // keeping the last picture is told apart from falling back to a fixed one.
    const Case cases[] = {
        {"an enemy ahead", 0, 0, aiming.get()},     {"the sky above: unchanged", 0, 45, aiming.get()},
        {"a rock to the right", 90, 0, main.get()}, {"the sky again: unchanged", 90, 45, main.get()},
        {"the enemy again", 0, 0, aiming.get()},
    };
    for (const Case& c : cases) {
        // Applied and target angles are set alike, so the view turns in full instead of easing a
        // third per frame.
        fps->rotationX = fps->rotationXtemp = c.yaw;
        fps->rotationY = fps->rotationYtemp = c.pitch;
        world.RunFrames(2);
        EXPECT_EQ(gun()->CrosshairImg.get(), c.expected) << c.what;
    }
}

TEST_F(FPSInputControllerKitTest, WithoutAnAimingPictureLookingAtTheGroundStillMovesAndFires) {
    ASSERT_FALSE(gun()->AimingCrosshair);
    // The view meets the floor, which was given no tag, while the rifle has no aiming picture to
    // change to; moving and firing must still go through.
    fps->rotationY = fps->rotationYtemp = -40;  // the floor fills the view
    InputInjector::SetAxis("Vertical", 1);
    const int before = gun()->AmmoIn;
    InputInjector::Key(KeyCode::LeftControl, true);
    world.Frame();
    InputInjector::Key(KeyCode::LeftControl, false);
    world.RunFrames(20);
    EXPECT_GT(motor->inputMoveDirection.magnitude(), 0.9f);
    EXPECT_LT(gun()->AmmoIn, before + 1);
    EXPECT_EQ(world.FindObjectsOfType<Bullet>().size(), 1u);
    InputInjector::SetAxis("Vertical", 0);
}

TEST_F(FPSInputControllerKitTest, TheMouseLooksAndFiresOnlyWhileTheCursorIsLocked) {
    ASSERT_TRUE(MouseLockKit::MouseLocked()) << "play starts with the cursor locked";
    EXPECT_FALSE(Cursor::visible);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    InputInjector::MoveMouseBy({30, 0});
    world.RunFrames(2);  // the controller may look with this frame's input or the last one's
    // 30 pixels make 3 degrees. The target is read because the applied yaw would still be easing
    // towards it.
    EXPECT_NEAR(fps->rotationXtemp, 30 * 0.1f, 1e-3f) << "0.1 degree per pixel";

    InputInjector::KeyDown(KeyCode::Escape);
    world.Frame();
    InputInjector::KeyUp(KeyCode::Escape);
    world.Frame();
    EXPECT_FALSE(MouseLockKit::MouseLocked());
    EXPECT_TRUE(Cursor::visible);
    const float yaw = fps->rotationXtemp;
    // With the cursor locked, 300 pixels would add 30 degrees, so a leak could not hide in the
    // tolerance.
    InputInjector::MoveMouseBy({300, 0});
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(fps->rotationXtemp, yaw) << "a free pointer does not swing the view";

    // The click that locks the cursor again does not shoot; the next one does.
    InputInjector::MouseButton(0, true);
    world.Frame();
    InputInjector::MouseButton(0, false);
    world.Frame();
    EXPECT_TRUE(MouseLockKit::MouseLocked());
    EXPECT_TRUE(world.FindObjectsOfType<Bullet>().empty());
    InputInjector::MouseButton(0, true);
    world.Frame();
    InputInjector::MouseButton(0, false);
    world.Frame();
    EXPECT_EQ(world.FindObjectsOfType<Bullet>().size(), 1u);

    // A pause frees it, and a click while paused does not take it back.
    auto* game = GameObject::Create("Game")->AddComponent<GamePlayScene>();
    game->IsPause = true;
    world.Frame();
    EXPECT_FALSE(MouseLockKit::MouseLocked());
    InputInjector::MouseButton(0, true);
    world.Frame();
    InputInjector::MouseButton(0, false);
    world.Frame();
    EXPECT_FALSE(MouseLockKit::MouseLocked());

    // The play going on again takes the cursor back; the button that closed the panel, still down, does
    // not shoot.
    const size_t fired = world.FindObjectsOfType<Bullet>().size();
    // Pressed during the pause and held across its end, so the button is already down when the
    // cursor locks again. Three more frames run before it is released.
    InputInjector::MouseButton(0, true);
    world.Frame();
    game->IsPause = false;
    world.RunFrames(3);
    EXPECT_TRUE(MouseLockKit::MouseLocked());
    InputInjector::MouseButton(0, false);
    world.Frame();
    EXPECT_EQ(world.FindObjectsOfType<Bullet>().size(), fired);
}

TEST_F(FPSInputControllerKitTest, ShiftSprintsAndHoldsTheBreathWhileHeld) {
    InputInjector::KeyDown(KeyCode::LeftShift);
    // Checked in every frame, as a boost that faded or built up while Shift is held could pass a
    // single look.
    for (int i = 0; i < 3; ++i) {
        world.Frame();
        EXPECT_FLOAT_EQ(motor->boostMults, 1.7f);
        EXPECT_FLOAT_EQ(fps->breathTarget(), 0);
    }
    InputInjector::KeyUp(KeyCode::LeftShift);
    world.Frame();
    EXPECT_FLOAT_EQ(fps->breathTarget(), 1);
    // One frame after the release the boost lies between 1 and 1.7: it eases back instead of
    // dropping.
    EXPECT_LT(motor->boostMults, 1.7f);
    EXPECT_GT(motor->boostMults, 1);
}

TEST_F(FPSInputControllerKitTest, QAndESwitchRiflesAndCommandsFollowTheRifleInHand) {
    ASSERT_EQ(gun(), rifles[0]);
    InputInjector::KeyDown(KeyCode::Q);
    world.Frame();
    InputInjector::KeyUp(KeyCode::Q);
    world.Frame();
    EXPECT_EQ(gun(), rifles[1]);
    EXPECT_FALSE(rifles[0]->gameObject()->activeSelf());
    InputInjector::Button("Fire2", true);
    world.Frame();
    InputInjector::Button("Fire2", false);
    world.Frame();
    // Fire2 must reach the second rifle alone; a controller that still held the first one would
    // zoom the rifle that was put away.
    EXPECT_TRUE(rifles[1]->Zooming);
    EXPECT_FALSE(rifles[0]->Zooming);
    InputInjector::KeyDown(KeyCode::E);
    world.Frame();
    InputInjector::KeyUp(KeyCode::E);
    world.Frame();
    EXPECT_EQ(gun(), rifles[0]);
    EXPECT_FALSE(rifles[0]->Zooming) << "taken out unzoomed";
}

TEST_F(FPSInputControllerKitTest, AGamePadThatGoesAwayLeavesNothingHeld) {
    InputInjector::GamepadConnected(true);
    InputInjector::GamepadAxisValue(GamepadAxis::RightX, 1);
    InputInjector::GamepadAxisValue(GamepadAxis::LeftY, 1);
    InputInjector::GamepadAxisValue(GamepadAxis::RightTrigger, 1);
    world.RunFrames(5);
    EXPECT_GT(fps->rotationXtemp, 1);
    EXPECT_GT(motor->inputMoveDirection.z, 0.5f);
    EXPECT_EQ(world.FindObjectsOfType<Bullet>().size(), 1u) << "the trigger fires";
    // The axes are still at 1 when the pad goes and are never set back to 0, so anything that held
    // on to them would go on turning, walking or firing.
    InputInjector::GamepadConnected(false);
    // Two frames pass before the yaw and bullet count are noted, so late effects of the last input
    // do not count. The 60 frames after that are 1.2 s, four times the wait the fixture allows
    // before a first shot.
    world.RunFrames(2);
    const float yaw = fps->rotationXtemp;
    const int shots = static_cast<int>(world.FindObjectsOfType<Bullet>().size());
    world.RunFrames(60);
    EXPECT_FLOAT_EQ(fps->rotationXtemp, yaw);
    EXPECT_NEAR(motor->inputMoveDirection.magnitude(), 0, 1e-4f);
    EXPECT_EQ(static_cast<int>(world.FindObjectsOfType<Bullet>().size()), shots);
}

}  // namespace
