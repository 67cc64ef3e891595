#include "game/player/FPSInputControllerKit.h"

#include <charconv>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/CnInputManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/OnScreenLookPad.h"
#include "engine/ui/UISystem.h"
#include "game/bulletcam/KillCamSkipKit.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/player/CharacterMotorKit.h"
#include "game/player/FPSControllerKit.h"
#include "game/player/MouseLockKit.h"
#include "game/weapons/GunHanddleKit.h"
#include "game/weapons/GunKit.h"

namespace ls {

namespace {
constexpr float kCrosshairRange = 1000;
constexpr float kTriggerDown = 0.5f;
constexpr float kStickDeadZone = 0.15f;
constexpr int kLockSettleFrames = 2;
constexpr KeyCode kPadReload = KeyCode::JoystickButton3;         // Y
constexpr KeyCode kPadPreviousRifle = KeyCode::JoystickButton4;  // left shoulder
constexpr KeyCode kPadNextRifle = KeyCode::JoystickButton5;      // right shoulder

// The slider value that stands for a zoom state: 0 unzoomed, the step itself from step 1 on, and a value
// inside (0, 1) for step 0.
float SliderValueFor(const GunKit& g) {
    if (!g.Zooming) return 0;
    return g.IndexZoom > 0 ? static_cast<float>(g.IndexZoom) : 0.5f;
}
// A trigger pulled past half way on a pad that is still there (a pad that went away reads released).
bool PadTrigger(GamepadAxis a) {
    const GamepadState& pad = Input::gamepad();
    return pad.connected && pad.axis(a) > kTriggerDown;
}
bool SliderMatches(float v, const GunKit& g) {
    return g.Zooming == (v > 0) && (!g.Zooming || g.IndexZoom == static_cast<int>(v));
}
}  // namespace

void FPSInputControllerKit::Start() {
    instance = this;
    WriteAmmo();
    mainCam = Camera::main();
    FPSmotor = GetComponent<FPSControllerKit>();
    gunHanddleKit = GetComponent<GunHanddleKit>();
    if (GunHanddleKit* h = gunHanddleKit.get()) mygun = h->currentGunKit;
    if (!gunHanddleKit)
        Debug::Log("FPSInputControllerKit on " + gameObject()->name() +
                   ": no GunHanddleKit on the object; fire, zoom and reload reach no rifle");
    if (!mygun) mygun = FindObjectOfType<GunKit>();
    if (Slider* s = slid.get())
        if (GunKit* g = mygun.get()) {
            s->maxValue = static_cast<float>(g->ZoomFOVLists.size()) - 1;
            lastSlider_ = s->value();
        }
    showCrosshair = false;
    ReadSensitivity();
    if (lockCursor && Input::touchCount() == 0) Lock();
}

void FPSInputControllerKit::Lock() {
    MouseLockKit::SetMouseLocked(true);
    lockedFrame_ = Time::frameCount;
}

void FPSInputControllerKit::ReadSensitivity() {
    mouseScale_ = static_cast<float>(PlayerPrefs::GetInt("mouseSensitivity", 100)) / 100.0f;
    padScale_ = static_cast<float>(PlayerPrefs::GetInt("padSensitivity", 100)) / 100.0f;
}

bool FPSInputControllerKit::paused() const {
    GamePlayScene* game = GamePlayScene::instance.get();
    return game && game->IsPause;
}

void FPSInputControllerKit::Update() {
    // The holder's rifle in hand, whichever it is now.
    if (GunHanddleKit* h = gunHanddleKit.get()) mygun = h->currentGunKit;
    UpdateCursor();
    GunKit* gun = mygun.get();
    if (!gun || !FPSmotor) return;
    ZoomFromSlider();
    SwitchCrosshair();
    Look();
    MoveAndJump();
    Fire();
    WeaponKeys();
}

void FPSInputControllerKit::UpdateCursor() {
    if (!Input::GetMouseButton(0)) lockClick_ = false;
    const bool locked = MouseLockKit::MouseLocked();
    // A touch screen (or the mouse standing in for a finger) plays with the cursor free.
    const bool touching = Input::touchCount() > 0;
    const bool held = paused();
    const bool resumed = wasHeld_ && !held;
    wasHeld_ = held;
    if (locked) {
        if (Input::GetKeyDown(KeyCode::Escape) || !Application::isFocused || held || touching)
            MouseLockKit::SetMouseLocked(false);
        return;
    }
    if (!lockCursor || touching || !Application::isFocused || held) return;
    // The play starting or going on after a panel (the mission panel's OK, Resume, the next wave) takes
    // the cursor back for play: the click that closed the panel does not also have to find the view.
    if (resumed) {
        Lock();
        lockClick_ = Input::GetMouseButton(0);
        return;
    }
    if (!Input::GetMouseButtonDown(0)) return;
    // A click on a panel's control is the panel's, not a request to play; the look pad is the view's own
    // touch surface.
    if (UISystem* ui = UISystem::Get()) {
        const Vector3 p = Input::mousePosition();
        if (Graphic* g = ui->Raycast(Vector2(p.x, p.y)); g && !g->GetComponent<OnScreenLookPad>()) return;
    }
    Lock();
    lockClick_ = true;
}

void FPSInputControllerKit::ZoomFromSlider() {
    GunKit* gun = mygun.get();
    if (Slider* s = slid.get()) {
        s->maxValue = static_cast<float>(gun->ZoomFOVLists.size()) - 1;
        const float v = s->value();
        // The slider leads when it was moved since the last frame (a drag, or a shot resetting it); else
        // the rifle does, as Fire2, the wheel or the zoom button left it, and the slider follows. So none
        // of them undoes another.
        if (v != lastSlider_) {
            gun->IndexZoom = static_cast<int>(v);
            gun->Zooming = v > 0;
        } else if (!SliderMatches(v, *gun)) {
            s->SetValueWithoutNotify(SliderValueFor(*gun));
        }
        lastSlider_ = s->value();
    }
    gun->showCrosshair = showCrosshair;
}

void FPSInputControllerKit::SwitchCrosshair() {
    GunKit* gun = mygun.get();
    Camera* cam = mainCam.get();
    if (!cam || !cam->isActiveAndEnabled()) cam = mainCam = Camera::main();
    // Without an aiming picture there is nothing to switch; the rest of the frame goes on regardless.
    if (!cam || !gun->AimingCrosshair) return;
    Transform* t = cam->transform();
    RaycastHit hit;
    if (!Physics::Raycast(t->position(), t->forward(), hit, kCrosshairRange)) return;
    if (hit.collider && hit.collider->CompareTag("Enemy"))
        gun->ShowAimingCrosshair();
    else
        gun->ShowMainCrosshair();
}

void FPSInputControllerKit::Look() {
    Vector2 look(CnInputManager::GetVirtualAxis("Mouse X"), CnInputManager::GetVirtualAxis("Mouse Y"));
    // The window's pointer jumps to its centre as the lock takes hold: those first deltas are no look.
    if (MouseLockKit::MouseLocked() && Time::frameCount > lockedFrame_ + kLockSettleFrames)
        look += Input::mousePositionDelta() * (mouseLookPerPixel * mouseScale_);
    const GamepadState& pad = Input::gamepad();
    if (pad.connected) {
        const float k = padLookPerSecond * padScale_ * Time::unscaledDeltaTime;
        const Vector2 stick(pad.axis(GamepadAxis::RightX), pad.axis(GamepadAxis::RightY));
        if (stick.magnitude() > kStickDeadZone) look += stick * k;
    }
    FPSmotor->Aim(look);
}

void FPSInputControllerKit::MoveAndJump() {
    FPSControllerKit* fps = FPSmotor.get();
    // The engine's axes (keys, the pad's left stick) and an on-screen stick under the same names.
    fps->Move(Vector3(CnInputManager::GetAxis("Horizontal"), 0, CnInputManager::GetAxis("Vertical")));
    CharacterMotorKit* motor = fps->motorKit.get();
    if (motor) motor->inputJump = CnInputManager::GetButton("Jump");
    const bool shift = CnInputManager::GetKey(KeyCode::LeftShift) || Input::GetButton("Fire3");
    if (shift && motor) motor->boostMults = 1.7f;
    // Holding Shift both sprints and holds the breath, which stills the scope's sway.
    fps->Holdbreath(shift ? 0 : 1);
}

void FPSInputControllerKit::Fire() {
    const bool locked = MouseLockKit::MouseLocked();
    // The engine's Fire1 also means the left mouse button, which fires only while the cursor is locked:
    // a click on a panel never shoots.
    const bool mouse = Input::GetMouseButton(0);
    const bool fire = CnInputManager::GetVirtualButton("Fire1") || (Input::GetButton("Fire1") && !mouse) ||
                      (locked && !lockClick_ && mouse) || Input::GetKeyDown(KeyCode::LeftControl) ||
                      PadTrigger(GamepadAxis::RightTrigger);
    // A press that ends a shot's film is the film's, held or not.
    const bool held = CnInputManager::GetVirtualButton("Fire1") || Input::GetButton("Fire1") ||
                      Input::GetKey(KeyCode::LeftControl);
    if (KillCamSkipKit::HoldsFire(held) || !fire) return;
    GamePlayScene* game = GamePlayScene::instance.get();
    if (game) game->firstfiredone();
    if (GunHanddleKit* h = gunHanddleKit.get()) h->Shoot();
    WriteAmmo();
    GunKit* gun = mygun.get();
    if (gun && gun->AmmoIn == 0 && game)
        if (GameObject* panel = game->AmmoEnded.get()) panel->SetActive(true);
}

void FPSInputControllerKit::WeaponKeys() {
    GunHanddleKit* h = gunHanddleKit.get();
    if (!h) return;
    const bool locked = MouseLockKit::MouseLocked();
    const bool zoom = CnInputManager::GetVirtualButtonDown("Fire2") ||
                      (Input::GetButtonDown("Fire2") && !Input::GetMouseButtonDown(1)) ||
                      (locked && Input::GetMouseButtonDown(1));
    if (zoom) h->Zoom();
    GunKit* gun = mygun.get();
    const float wheel = locked ? Input::mouseScrollDelta().y : 0;
    if (wheel > 0) {
        if (gun && !gun->Zooming)
            h->Zoom();
        else
            h->ZoomAdjust(1);
    } else if (wheel < 0 && gun && gun->Zooming) {
        if (gun->IndexZoom == 0)
            h->Zoom();
        else
            h->ZoomAdjust(-1);
    }
    if (CnInputManager::GetKeyDown(KeyCode::R) || Input::GetKeyDown(kPadReload)) h->Reload();
    if (CnInputManager::GetKeyDown(KeyCode::Q) || Input::GetKeyDown(kPadNextRifle)) h->SwitchGun();
    if (CnInputManager::GetKeyDown(KeyCode::E) || Input::GetKeyDown(kPadPreviousRifle)) {
        const int n = static_cast<int>(h->Guns.size());
        if (n > 0) h->SwitchGun((h->GunIndex + n - 1) % n);
    }
    if (CnInputManager::GetKeyDown(KeyCode::Z)) h->OffsetAdjust(Vector2(0, -1));
    if (CnInputManager::GetKeyDown(KeyCode::X)) h->OffsetAdjust(Vector2(0, 1));
    if (CnInputManager::GetKeyDown(KeyCode::C)) h->OffsetAdjust(Vector2(-1, 0));
    if (CnInputManager::GetKeyDown(KeyCode::V)) h->OffsetAdjust(Vector2(1, 0));
}

void FPSInputControllerKit::ToggleZoomBtn() {
    GunKit* gun = mygun.get();
    if (!gun) return;
    gun->Zooming = !gun->Zooming;
    if (Slider* s = slid.get()) {
        s->gameObject()->SetActive(gun->Zooming);
        s->SetValueWithoutNotify(SliderValueFor(*gun));
        lastSlider_ = s->value();
    }
    if (GameObject* img = zoomimage.get()) img->SetActive(gun->Zooming);
}

void FPSInputControllerKit::GiveBullets(int ammo) {
    if (GunKit* gun = mygun.get()) gun->AmmoIn = ammo;
    WriteAmmo();
}

void FPSInputControllerKit::valuchna() {
    if (Slider* s = slid.get())
        if (GunHanddleKit* h = gunHanddleKit.get()) h->ZoomAdjust(static_cast<int>(s->value()));
}

void FPSInputControllerKit::EnableZoom() {
    if (GameObject* img = zoomimage.get()) img->SetActive(true);
    if (PlayerPrefs::GetInt("firstPlay", 0) == 0)
        if (GamePlayScene* game = GamePlayScene::instance.get()) game->ShowShootPanel();
}

void FPSInputControllerKit::DisableZoom() {
    if (GameObject* img = zoomimage.get()) img->SetActive(false);
}

void FPSInputControllerKit::WriteAmmo() {
    Text* text = ammoText.get();
    GunKit* gun = mygun.get();
    if (!text || !gun || gun->AmmoIn == shownAmmo_) return;
    shownAmmo_ = gun->AmmoIn;
    // Short enough to stay in the string's own buffer: no allocation in a frame that fires.
    auto [end, ec] = std::to_chars(ammoBuffer_, ammoBuffer_ + sizeof ammoBuffer_, shownAmmo_);
    text->text.assign(ammoBuffer_, ec == std::errc() ? end : ammoBuffer_);
}

LS_COMPONENT(FPSInputControllerKit);

}  // namespace ls
