#include "game/bot/Marksman.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/bot/BallisticAim.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/bulletcam/Environment.h"
#include "game/creatures/DamageManagerKit.h"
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
constexpr float kRadToDeg = 57.2958f;
constexpr int kStuckFrames = 45;
constexpr float kRunningSpeed = 1.0f;  // units per second

GunKit* RifleInHand() {
    FPSInputControllerKit* input = FPSInputControllerKit::instance.get();
    return input ? input->mygun.get() : nullptr;
}

// The view the rifle shoots along: its camera, else the main one.
Camera* PlayerView() {
    if (GunKit* gun = RifleInHand())
        if (Camera* c = gun->NormalCamera.get()) return c;
    return Camera::main();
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

void Marksman::Engage(DamageManagerKit* life, Collider* zone, const std::string& zoneName, Vector3 offset) {
    life_ = lastMark_ = life;
    zone_ = zone;
    zoneName_ = zoneName;
    zoneOffset_ = offset;
    seen_ = tracked_ = false;
    velocity_ = Vector3();
    steadyFrames_ = 0;
    phaseStart_ = Time::time;
    eye_ = PlayerView();
    state_ = State::Aiming;
    closerFrame_ = Time::frameCount;
    unreachable_ = false;
}

DamageManagerKit* Marksman::lastMark() const {
    return lastMark_.get();
}

bool Marksman::hasMark() const {
    return life_ && life_->hp > 0;
}

void Marksman::Stand() {
    if (breathHeld_) InputInjector::KeyUp(KeyCode::LeftShift);
    if (fireHeld_) InputInjector::KeyUp(KeyCode::LeftControl);
    breathHeld_ = fireHeld_ = false;
    if (stickX_ != 0 || stickY_ != 0) SetStick(0, 0);
    state_ = State::Idle;
    life_ = nullptr;
}

bool Marksman::TakeShot(Shot& out) {
    if (!shotReady_) return false;
    out = shot_;
    shotReady_ = false;
    return true;
}

Marksman::State Marksman::Step() {
    if (fireHeld_) {
        InputInjector::KeyUp(KeyCode::LeftControl);
        fireHeld_ = false;
    }
    if (state_ == State::Aiming) Aim();
    if (state_ == State::Flying) Judge();
    return state_;
}

// With the cursor taken for play the mouse turns the view; without it (a click on the view may land on a
// picture and be the picture's) the pad's right stick does, outside its dead zone.
Vector2 Marksman::Look(float yaw, float pitch) {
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

void Marksman::SetStick(float x, float y) {
    if (!padConnected_) {
        InputInjector::GamepadConnected(true);
        padConnected_ = true;
    }
    if (x != stickX_) InputInjector::GamepadAxisValue(GamepadAxis::RightX, x);
    if (y != stickY_) InputInjector::GamepadAxisValue(GamepadAxis::RightY, y);
    stickX_ = x;
    stickY_ = y;
}

Vector3 Marksman::AimPoint(Vector3& targetPoint) {
    Collider* zone = zone_.get();
    targetPoint = zone ? zone->bounds().center + zoneOffset_ : life_->transform()->position();
    if (seen_ && Time::deltaTime > 0)
        velocity_ = velocity_ * 0.7f + (targetPoint - last_) * (0.3f / Time::deltaTime);
    last_ = targetPoint;
    seen_ = true;
    GunKit* gun = RifleInHand();
    const float speed = gun ? MuzzleSpeed(*gun) : 790;
    const Vector3 eye = eye_->transform()->position();
    // The birth ray strikes the zone's near face: a zone whose centre lies just past the ray's reach is
    // still decided at birth when that face is within it.
    float reach = Bullet::kBirthRayLength;
    if (zone) reach = StraightReach(eye, zone->bounds().center, zone->bounds().extents, reach);
    const BallisticAim a =
        BallisticAim::Solve(eye, targetPoint, velocity_, speed, Physics::gravity() + Wind(), reach);
    straight_ = a.straight;
    // The rifle's aim offset (the player's own Z X C V setting) bends the bullet off the view by a thousandth
    // per step; the view turns the other way, and by what the last shots taught.
    Vector3 dir = (a.aimPoint - eye).normalized();
    if (gun) dir = dir - Vector3(gun->Offset.x, gun->Offset.y, 0) * 0.001f;
    // What the flights taught applies to flights, not to shots the birth ray decides.
    if (!straight_) dir = (dir + correction_).normalized();
    return eye + dir * (a.aimPoint - eye).magnitude();
}

void Marksman::Aim() {
    Camera* cam = eye_.get();
    if (!cam) cam = eye_ = PlayerView();
    if (!hasMark() || !cam) {
        Stand();
        return;
    }
    // The view is elsewhere (a kill-shot camera, a cutscene): wait for it to come back.
    if (cam != Camera::main() && Camera::main()) return;
    Vector3 target;
    const Vector3 aim = AimPoint(target);
    const Vector3 eye = cam->transform()->position();
    const Vector2 want = YawPitch(aim - eye);
    const Vector2 have = YawPitch(cam->transform()->forward());
    const float dYaw = DeltaAngle(have.x, want.x), dPitch = want.y - have.y;
    // What was sent but is not yet in the view is subtracted, so the view does not overshoot.
    // A moving mark turns the wanted view every frame; without leading that turn the lagging view trails
    // it by a steady error larger than a small zone, and the rifle never steadies on it.
    Vector2 turn;
    if (tracked_) turn = {DeltaAngle(lastWant_.x, want.x), want.y - lastWant_.y};
    lastWant_ = want;
    tracked_ = true;
    const float lead = 1 + kLookGain * (1 - kViewLag) / kViewLag;
    const float sendYaw = kLookGain * (dYaw - pendingYaw_) + lead * turn.x,
                sendPitch = kLookGain * (dPitch - pendingPitch_) + lead * turn.y;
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
    if (Collider* z = zone_.get()) {
        const Vector3 e = z->bounds().extents;
        radius = std::max(0.1f, std::min({e.x, e.y, e.z}));
    }
    // A running mark is taken on the first frame the view is on it, with more room: the view trails it.
    const bool running = velocity_.magnitude() > kRunningSpeed;
    const float tolerance = std::atan2(radius * (running ? 0.7f : 0.4f), dist) * kRadToDeg;
    const bool onMark = std::fabs(dYaw) < tolerance && std::fabs(dPitch) < tolerance;
    steadyFrames_ = onMark ? steadyFrames_ + (running ? kSteadyFramesToFire : 1) : 0;
    // A view that does not turn at all while asked to (the look's limits hold it) cannot take this mark
    // from here; one that turns after a running mark keeps at it.
    const float turned = std::fabs(DeltaAngle(lastHave_.x, have.x)) + std::fabs(have.y - lastHave_.y);
    lastHave_ = have;
    if (onMark || turned > 0.01f) {
        closerFrame_ = Time::frameCount;
    } else if (Time::frameCount - closerFrame_ > kStuckFrames) {
        Stand();
        unreachable_ = true;
        return;
    }
    GunKit* gun = RifleInHand();
    // An empty magazine the rifle does not reload by itself (the bolt brings the next round up).
    if (gun && gun->AmmoIn <= 0 && gun->Clip <= 0 && gun->state() == GunKit::kReady) {
        InputInjector::KeyDown(KeyCode::R);
        InputInjector::KeyUp(KeyCode::R);
        return;
    }
    if (steadyFrames_ < kSteadyFramesToFire || !gun || gun->state() != GunKit::kReady) return;
    // While the last shot is still filmed (the action camera's view or its slow motion) a press skips the
    // film and does not fire. Ready for the next shot, the bot taps a key that does nothing else, as a
    // player taps the screen to be done with the film, and fires on a later frame.
    if (const ActionCamera* film = AS_SniperKit::ActionCam.get();
        film && (film->cameraTemp || film->slowMotionInForce())) {
        InputInjector::KeyDown(KeyCode::B);
        InputInjector::KeyUp(KeyCode::B);
        skippedAt_ = Time::frameCount;
        return;
    }
    // The tap is the film's until the rifle has seen the fire let go: a frame without the fire pressed.
    if (Time::frameCount <= skippedAt_ + 1) return;
    // Ctrl fires whether or not the cursor is taken for play.
    InputInjector::KeyDown(KeyCode::LeftControl);
    fireHeld_ = true;
    hpBefore_ = life_->hp;
    ++shots_;
    bullet_ = nullptr;
    watched_ = tracking_ = false;
    firedFrom_ = eye;
    firedAt_ = target;
    firedStraight_ = straight_;
    shot_ = Shot();
    shot_.distance = dist;
    shot_.zone = shot_.aimed = zoneName_;
    shot_.target = life_;
    strikeMark_ = life_;
    struck_.clear();
    strikeSeen_ = strikeDone_ = false;
    // The birth ray decides a straight shot along the view the moment it leaves: where the view meets the
    // mark.
    if (straight_) {
        RaycastHit hit;
        if (Physics::Raycast(eye, cam->transform()->forward(), hit, Bullet::kBirthRayLength) && hit.collider)
            if (auto* z = hit.collider->GetComponent<Hit_BodyKit>();
                z && hit.collider->GetComponentInParent<DamageManagerKit>() == life_.get())
                struck_ = z->hitPoint;
        strikeDone_ = !struck_.empty();
    }
    state_ = State::Flying;
    phaseStart_ = Time::time;
}

// The shot's result, once the rifle is back in the player's view and the creature has taken it.
void Marksman::Judge() {
    Watch();
    FollowStrike();
    const float elapsed = Time::time - phaseStart_;
    const bool back = eye_ && eye_.get() == Camera::main();
    if (!back) shot_.filmed = true;
    GunKit* gun = RifleInHand();
    const bool ready = gun && gun->state() == GunKit::kReady;
    DamageManagerKit* life = life_.get();
    const bool dead = !life || life->hp <= 0;
    // A bullet still on its way (slowed by the action camera, perhaps) has not missed yet.
    const bool arrived = watched_ || (elapsed > kShotSettle && !tracking_);
    if (!dead && !(back && ready && arrived && elapsed > kShotSettle) && elapsed < kShotTimeout) return;
    if (!dead && !back && elapsed < kShotTimeout) return;
    shot_.result = dead ? "kill" : (life->hp < hpBefore_ ? "hit" : "miss");
    if (shot_.result != std::string("miss") && !struck_.empty()) shot_.zone = struck_;
    shotReady_ = true;
    state_ = State::Idle;
    steadyFrames_ = 0;
    if (dead) Stand();
}

void Marksman::Watch() {
    if (watched_) return;
    if (!bullet_ && !tracking_) {
        // The newest bullet is this shot's.
        for (Bullet* b : World::Get().FindObjectsOfType<Bullet>())
            if (!b->isDestroyed() && Vector3::Distance(b->transform()->position(), firedFrom_) < 50)
                bullet_ = b;
        if (!bullet_) return;
        // A kill shot flies to its mark whatever the aim: nothing to learn from it.
        if (bullet_->isBulletCam()) {
            watched_ = true;
            return;
        }
        trail_[0] = trail_[1] = bullet_->transform()->position();
        tracking_ = true;
    }
    const Vector3 line = firedAt_ - firedFrom_;
    const float range = line.magnitude();
    if (range <= 0 || firedStraight_) {
        watched_ = true;
        return;
    }
    const Vector3 along = line / range;
    Bullet* b = bullet_.get();
    const bool gone = !b || b->isDestroyed();
    if (!gone) {
        trail_[0] = trail_[1];
        trail_[1] = b->transform()->position();
    }
    const float reached = Vector3::Dot(trail_[1] - firedFrom_, along);
    if (!gone && reached < range) return;
    watched_ = true;
    // Where its last stretch crosses the mark's range (stopped short of it, the path carried on).
    const Vector3 step = trail_[1] - trail_[0];
    const float stepAlong = Vector3::Dot(step, along);
    if (stepAlong <= 1e-3f || reached < 0.5f * range) return;
    const Vector3 passed = trail_[1] + step * ((range - reached) / stepAlong);
    correction_ = correction_ - (passed - firedAt_) / range;
}

void Marksman::FollowStrike() {
    if (strikeDone_) return;
    // The bullet Watch found for this shot.
    Bullet* b = bullet_.get();
    if (!b) {
        if (strikeSeen_) strikeDone_ = true;  // gone: it struck where it was last seen heading
        return;
    }
    strikeSeen_ = true;
    if (b->isDestroyed()) {
        strikeDone_ = true;
        return;
    }
    DamageManagerKit* mark = strikeMark_.get();
    if (!mark) return;
    Rigidbody* body = b->GetComponent<Rigidbody>();
    const Vector3 v = body ? body->velocity : Vector3();
    const float speed = v.magnitude();
    if (speed <= 0) return;
    // A flight strikes within its next steps.
    const float reach = speed * std::max(Time::deltaTime, Time::fixedDeltaTime) * 1.5f;
    RaycastHit hit;
    if (Physics::Raycast(b->transform()->position(), v / speed, hit, reach) && hit.collider)
        if (auto* z = hit.collider->GetComponent<Hit_BodyKit>();
            z && hit.collider->GetComponentInParent<DamageManagerKit>() == mark)
            struck_ = z->hitPoint;
}

}  // namespace ls
