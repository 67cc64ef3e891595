#include "game/bot/SniperBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/bot/BallisticAim.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/Environment.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/MissionsTextTyping.h"
#include "game/player/FPSInputControllerKit.h"
#include "game/player/MouseLockKit.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletMath.h"
#include "game/weapons/GunKit.h"
#include "game/weapons/Hit_BodyKit.h"

namespace ls {

namespace {
// The look turns about a tenth of a degree per pixel of mouse movement at the default sensitivity;
// the bot closes the loop on what it sees, so the figure only sets how fast it converges.
constexpr float kDegreesPerPixel = 0.1f;
constexpr float kLookGain = 0.5f;
// A full right stick turns 90 degrees a second; it reads nothing below 0.15.
constexpr float kStickDegreesPerSecond = 90;
constexpr float kStickMin = 0.16f;
// The view follows the look target a third of the way each frame.
constexpr float kViewLag = 1.0f / 3.0f;
constexpr int kSteadyFramesToFire = 3;
constexpr float kShotSettle = 0.4f;  // seconds after a shot before its result is read
constexpr float kShotTimeout = 12.0f;

GunKit* RifleInHand() {
    FPSInputControllerKit* input = FPSInputControllerKit::instance.get();
    return input ? input->mygun.get() : nullptr;
}

float MuzzleSpeed(const GunKit& gun) {
    float muzzle = 790;
    if (GameObject* b = gun.Bullets.get())
        if (Bullet* bullet = b->GetComponent<Bullet>()) muzzle = bullet->MuzzleVelocity;
    return BulletMath::LaunchVelocity(Vector3(0, 0, muzzle), Time::deltaTime, 1).magnitude();
}

Vector3 Wind() {
    return AS_SniperKit::Environment ? AS_SniperKit::Environment->WindSpeed : Vector3();
}
}  // namespace

void SniperBot::Say(const std::string& line) const {
    if (say) say(line);
}

void SniperBot::Finish(Outcome o, const std::string& why) {
    outcome_ = o;
    why_ = why;
    if (breathHeld_) InputInjector::KeyUp(KeyCode::LeftShift);
    breathHeld_ = false;
}

bool SniperBot::Step() {
    if (outcome_ != Outcome::Playing) return false;
    GamePlayScene* game = GamePlayScene::instance.get();
    if (!game) return true;
    const float now = Time::time;
    if (started_ < 0) started_ = lastProgress_ = now;
    if (fireHeld_) {
        InputInjector::KeyUp(KeyCode::LeftControl);
        fireHeld_ = false;
    }
    if (game->ended()) {
        if (game->remainingTargets() <= 0) {
            Say("level complete: " + std::to_string(shots_) + " shots, " + std::to_string(kills_) + " kills");
            Finish(Outcome::Won, "");
        } else {
            Say("level failed: " + std::to_string(game->remainingTargets()) + " targets left");
            Finish(Outcome::Lost,
                   "the level was lost with " + std::to_string(game->remainingTargets()) + " targets left");
        }
        return false;
    }
    if (now - started_ > timeLimit) {
        Finish(Outcome::TimedOut, "the level was not won within " + std::to_string(int(timeLimit)) + " s");
        return false;
    }
    if (ClickPanelButton()) {
        lastProgress_ = now;
        return true;
    }
    if (now - lastProgress_ > softlockSeconds) {
        Finish(Outcome::Softlocked, "softlock: no progress and no panel for " +
                                        std::to_string(int(softlockSeconds)) + " s of game time");
        return false;
    }
    switch (phase_) {
        case Phase::Panel:
            Say("level " + std::to_string(game->currentLevel()) +
                " started: " + std::to_string(game->remainingTargets()) + " targets");
            phase_ = Phase::Acquire;
            [[fallthrough]];
        case Phase::Acquire:
            if (PickTarget()) {
                phase_ = Phase::Aim;
                steadyFrames_ = 0;
                phaseStart_ = now;
            }
            break;
        case Phase::Aim:
            Aim();
            break;
        case Phase::Flying:
            Judge();
            break;
    }
    return true;
}

// With the cursor taken for play the mouse turns the view; without it (a click on the view may land on a
// picture and be the picture's) the pad's right stick does, outside its dead zone.
Vector2 SniperBot::Look(float yaw, float pitch) {
    if (MouseLockKit::MouseLocked()) {
        SetStick(0, 0);
        InputInjector::MoveMouseBy(Vector2(yaw / kDegreesPerPixel, pitch / kDegreesPerPixel));
        return {yaw, pitch};
    }
    const float full = kStickDegreesPerSecond * std::max(Time::unscaledDeltaTime, 1e-4f);
    auto stick = [full](float deg) {
        float v = std::clamp(deg / full, -1.0f, 1.0f);
        // Below the dead zone the stick does nothing: push just past it while the turn is worth a step.
        if (std::fabs(v) < kStickMin)
            v = std::fabs(deg) > 0.5f * kStickMin * full ? std::copysign(kStickMin, v) : 0;
        return v;
    };
    const float x = stick(yaw), y = stick(pitch);
    SetStick(x, y);
    return {x * full, y * full};
}

void SniperBot::SetStick(float x, float y) {
    if (!padConnected_) {
        InputInjector::GamepadConnected(true);
        padConnected_ = true;
    }
    if (x != stickX_) InputInjector::GamepadAxisValue(GamepadAxis::RightX, x);
    if (y != stickY_) InputInjector::GamepadAxisValue(GamepadAxis::RightY, y);
    stickX_ = x;
    stickY_ = y;
}

Vector2 SniperBot::FreeSpot() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    UISystem* ui = UISystem::Get();
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 8; ++j) {
            const Vector2 p(w * i / 8, h * j / 8);
            if (!ui || !ui->Raycast(p)) return p;
        }
    return Vector2(w * 0.5f, h * 0.5f);
}

// The mission panel's OK is clicked with the mouse: the pointer over it, the button down, then up.
bool SniperBot::ClickPanelButton() {
    MissionsTextTyping* mission = FindObjectOfType<MissionsTextTyping>();
    if (clickStage_ == 1) {
        InputInjector::MouseButton(0, false);
        clickStage_ = 0;
        return true;
    }
    if (!mission) return false;
    for (Button* b : mission->gameObject()->GetComponentsInChildren<Button>()) {
        RectTransform* rt = b->GetComponent<RectTransform>();
        if (!rt || !b->isActiveAndEnabled()) continue;
        const Rect r = rt->screenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        // Screen rectangles run top-down; input runs bottom-up.
        clickAt_ =
            Vector2(r.x + r.width * 0.5f, static_cast<float>(Screen::height()) - (r.y + r.height * 0.5f));
        InputInjector::MoveMouse(clickAt_);
        InputInjector::MouseButton(0, true);
        clickStage_ = 1;
        Say("pressing the mission panel's button");
        return true;
    }
    return true;  // the panel is up but its button is not laid out yet
}

// The nearest living creature the view can turn to; its largest hit zone is the mark.
bool SniperBot::PickTarget() {
    Camera* cam = Camera::main();
    if (!cam) return false;
    eye_ = cam;
    const Vector3 eye = cam->transform()->position();
    float best = 1e30f;
    mark_ = Mark();
    for (DamageManagerKit* life : World::Get().FindObjectsOfType<DamageManagerKit>()) {
        if (life->hp <= 0 || life->gameObject()->tag() != "Enemy") continue;
        Collider* zone = nullptr;
        std::string zoneName = "Body";
        float size = -1;
        for (Hit_BodyKit* z : life->gameObject()->GetComponentsInChildren<Hit_BodyKit>()) {
            Collider* c = z->GetComponent<Collider>();
            if (!c) continue;
            const Vector3 e = c->bounds().extents;
            if (e.x * e.y * e.z > size) {
                size = e.x * e.y * e.z;
                zone = c;
                zoneName = z->hitPoint;
            }
        }
        const Vector3 p = zone ? zone->bounds().center : life->transform()->position();
        const float d = Vector3::Distance(eye, p);
        if (d < best) {
            best = d;
            mark_.life = life;
            mark_.zone = zone;
            mark_.zoneName = zoneName;
            mark_.last = p;
        }
    }
    return static_cast<bool>(mark_.life);
}

Vector3 SniperBot::AimPoint(Vector3& targetPoint) {
    Collider* zone = mark_.zone.get();
    targetPoint = zone ? zone->bounds().center : mark_.life->transform()->position();
    if (mark_.seen && Time::deltaTime > 0)
        mark_.velocity = mark_.velocity * 0.7f + (targetPoint - mark_.last) * (0.3f / Time::deltaTime);
    mark_.last = targetPoint;
    mark_.seen = true;
    GunKit* gun = RifleInHand();
    const float speed = gun ? MuzzleSpeed(*gun) : 790;
    const BallisticAim a = BallisticAim::Solve(eye_->transform()->position(), targetPoint, mark_.velocity,
                                               speed, Physics::gravity() + Wind());
    return a.aimPoint;
}

void SniperBot::Aim() {
    Camera* cam = eye_.get();
    if (!mark_.life || mark_.life->hp <= 0 || !cam || cam != Camera::main()) {
        phase_ = Phase::Acquire;
        return;
    }
    Vector3 target;
    const Vector3 aim = AimPoint(target);
    const Vector3 eye = cam->transform()->position();
    const Vector2 want = YawPitch(aim - eye);
    const Vector2 have = YawPitch(cam->transform()->forward());
    const float dYaw = DeltaAngle(have.x, want.x), dPitch = want.y - have.y;
    // What was sent but is not yet in the view is subtracted, so the view does not overshoot.
    const float sendYaw = kLookGain * (dYaw - pendingYaw_), sendPitch = kLookGain * (dPitch - pendingPitch_);
    const Vector2 sent = Look(sendYaw, sendPitch);
    pendingYaw_ = (pendingYaw_ + sent.x) * (1 - kViewLag);
    pendingPitch_ = (pendingPitch_ + sent.y) * (1 - kViewLag);
    if (!breathHeld_) {
        InputInjector::KeyDown(KeyCode::LeftShift);
        breathHeld_ = true;
    }
    // Steady when the error is well inside the zone as seen from here.
    const float dist = Vector3::Distance(eye, target);
    float radius = 0.3f;
    if (Collider* z = mark_.zone.get()) {
        const Vector3 e = z->bounds().extents;
        radius = std::max(0.1f, std::min({e.x, e.y, e.z}));
    }
    const float tolerance = std::atan2(radius * 0.4f, dist) * 57.2958f;
    const bool onMark = std::fabs(dYaw) < tolerance && std::fabs(dPitch) < tolerance;
    steadyFrames_ = onMark ? steadyFrames_ + 1 : 0;
    GunKit* gun = RifleInHand();
    if (gun && gun->AmmoIn <= 0 && gun->state() == GunKit::kReady) {
        InputInjector::KeyDown(KeyCode::R);
        InputInjector::KeyUp(KeyCode::R);
        return;
    }
    if (steadyFrames_ >= kSteadyFramesToFire && gun && gun->state() == GunKit::kReady) {
        shotDistance_ = dist;
        Fire();
    }
}

void SniperBot::Fire() {
    // Ctrl fires whether or not the cursor is taken for play.
    InputInjector::KeyDown(KeyCode::LeftControl);
    fireHeld_ = true;
    hpBefore_ = mark_.life->hp;
    ++shots_;
    phase_ = Phase::Flying;
    phaseStart_ = Time::time;
}

// The shot's result, once the rifle is back in the player's view and the creature has taken it.
void SniperBot::Judge() {
    const float elapsed = Time::time - phaseStart_;
    const bool back = eye_ && eye_.get() == Camera::main();
    GunKit* gun = RifleInHand();
    const bool ready = gun && gun->state() == GunKit::kReady;
    DamageManagerKit* life = mark_.life.get();
    const bool dead = !life || life->hp <= 0;
    if (!dead && !(back && ready && elapsed > kShotSettle) && elapsed < kShotTimeout) return;
    if (!dead && !back && elapsed < kShotTimeout) return;
    const char* result = dead ? "kill" : (life->hp < hpBefore_ ? "hit" : "miss");
    if (dead || life->hp < hpBefore_) {
        ++hits_;
        lastProgress_ = Time::time;
    }
    if (dead) ++kills_;
    char line[160];
    std::snprintf(line, sizeof line, "shot at %.0f units, %s zone: %s", shotDistance_, mark_.zoneName.c_str(),
                  result);
    Say(line);
    phase_ = Phase::Acquire;
}

}  // namespace ls
