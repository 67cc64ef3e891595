#include "app/RangeDemo.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/Environment.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/MissionsTextTyping.h"
#include "game/player/PlayerView.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunKit.h"
#include "game/weapons/Hit_BodyKit.h"

namespace ls::app {

namespace {
constexpr float kSettleSeconds = 1.0f;  // the rifle comes up before the first shot
constexpr float kAimSeconds = 1.5f;     // long enough for the bolt cycle between shots
constexpr float kShotTimeout = 15.0f;   // a shot that has neither killed nor ended by then is given up
constexpr int kShotsPerTarget = 2;
constexpr const char* kRifleTemplate = "templates/Rifle.json";
}  // namespace

void RangeDemo::Say(const char* fmt, ...) const {
    std::printf("[%6.2f s] ", Time::time);
    va_list args;
    va_start(args, fmt);
    std::vprintf(fmt, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

bool RangeDemo::Begin(World& world, std::string& why) {
    world_ = &world;
    // The demo aims the camera itself: the player's look and input are switched off.
    Camera* cam = TakeOverPlayerView();
    if (!cam) {
        why = "the scene has no main camera";
        return false;
    }
    camera_ = cam;
    GunKit* gun = cam->GetComponentInChildren<GunKit>();
    if (!gun) {
        GameObject* rifle = world.LoadTemplate(kRifleTemplate, why);
        if (!rifle) return false;
        gun = Instantiate(rifle, cam->transform())->GetComponent<GunKit>();
        if (!gun) {
            why = std::string(kRifleTemplate) + " holds no rifle";
            return false;
        }
    }
    if (!gun->NormalCamera) gun->NormalCamera = cam;
    gun_ = gun;

    const Vector3 eye = cam->transform()->position();
    for (DamageManagerKit* life : world.FindObjectsOfType<DamageManagerKit>()) {
        if (life->gameObject()->tag() != "Enemy" &&
            life->gameObject()->GetComponentsInChildren<Hit_BodyKit>().empty())
            continue;
        Target t;
        t.name = life->gameObject()->name();
        t.life = life;
        t.aim = life->transform()->position();
        for (Hit_BodyKit* zone : life->gameObject()->GetComponentsInChildren<Hit_BodyKit>())
            if (zone->hitPoint == "Head")
                if (Collider* c = zone->GetComponent<Collider>()) t.aim = c->bounds().center;
        t.distance = Vector3::Distance(eye, t.aim);
        targets_.push_back(t);
    }
    if (targets_.empty()) {
        why = "the scene has no creature to shoot at";
        return false;
    }
    std::sort(targets_.begin(), targets_.end(),
              [](const Target& a, const Target& b) { return a.distance < b.distance; });

    Say("demo: a rifle on \"%s\"; %zu creatures to shoot, nearest first", cam->gameObject()->name().c_str(),
        targets_.size());
    if (AS_SniperKit::Environment) {
        const Vector3 w = AS_SniperKit::Environment->WindSpeed;
        Say("demo: wind (%.1f, %.1f, %.1f) units per second", w.x, w.y, w.z);
    }
    // A play held behind its mission panel starts the way a player starts it: OK.
    if (MissionsTextTyping* mission = world.FindObjectOfType<MissionsTextTyping>()) {
        Say("demo: OK on the mission panel");
        mission->ok();
    }
    phase_ = Phase::Settle;
    phaseStart_ = Time::time;
    return true;
}

void RangeDemo::NextTarget() {
    while (current_ < targets_.size() && !targets_[current_].life) ++current_;
    if (current_ >= targets_.size()) {
        phase_ = Phase::Done;
        return;
    }
    const Target& t = targets_[current_];
    camera_->transform()->LookAt(t.aim);
    Say("aiming at the head of \"%s\", %.0f units away", t.name.c_str(), t.distance);
    phase_ = Phase::Aim;
    phaseStart_ = Time::time;
}

bool RangeDemo::Step() {
    if (phase_ == Phase::Done) return false;
    if (!gun_ || !camera_) {
        Say("demo: the rifle or its camera is gone; stopping");
        phase_ = Phase::Done;
        return false;
    }
    const float elapsed = Time::time - phaseStart_;
    switch (phase_) {
        case Phase::Settle:
            if (elapsed >= kSettleSeconds) NextTarget();
            break;
        case Phase::Aim:
            // After a kill the kill-shot camera keeps the view for a while: the rifle, put away with the
            // player's camera, refuses a shot until the view is back. The aim time counts from then.
            if (!camera_->isActiveAndEnabled()) {
                phaseStart_ = Time::time;
                break;
            }
            if (elapsed >= kAimSeconds) {
                gun_->Shoot();
                ++shots_;
                ++targets_[current_].shots;
                bullet_ = Ref<Bullet>();
                filmed_ = false;
                phase_ = Phase::Flying;
                phaseStart_ = Time::time;
            }
            break;
        case Phase::Flying: {
            Target& t = targets_[current_];
            if (!bullet_ && !filmed_) {
                // The rifle made its bullet during the frame of the shot.
                for (Bullet* b : world_->FindObjectsOfType<Bullet>())
                    if (!b->isDestroyed()) bullet_ = b;
                if (bullet_ && bullet_->isBulletCam()) {
                    filmed_ = true;
                    Say("kill shot: the camera rides the bullet and the creatures stand frozen");
                } else if (bullet_) {
                    filmed_ = true;  // seen; not a kill shot
                    Say("shot fired");
                }
            }
            if (!t.life) {
                ++kills_;
                Say("\"%s\" is dead; its ragdoll falls", t.name.c_str());
                ++current_;
                NextTarget();
            } else if (!bullet_ || bullet_->isDestroyed() || elapsed > kShotTimeout) {
                Say("\"%s\" still stands (health %d of %d)", t.name.c_str(), t.life->hp, t.life->maxHp);
                if (t.shots >= kShotsPerTarget) ++current_;
                NextTarget();
            }
            break;
        }
        case Phase::Done:
            break;
    }
    return phase_ != Phase::Done;
}

void RangeDemo::PrintSummary() const {
    Say("demo over: %d shots, %d of %zu creatures killed", shots_, kills_, targets_.size());
}

}  // namespace ls::app
