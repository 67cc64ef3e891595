/*
 * Plays a shooting demo as a small state machine: settle, aim at one creature after another, done.
 * Begin has to succeed first, since it sets the world and the list of targets, sorted by distance,
 * that the other methods index with current_. Step then lets hands_ do the aiming and firing,
 * reports the bullet through Flying and hands a finished shot to Ended, which picks the next
 * target. The printed lines and the final summary are the demo's output.
 */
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
#include "game/player/FPSInputControllerKit.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunKit.h"
#include "game/weapons/Hit_BodyKit.h"

namespace ls::app {

namespace {
constexpr float kSettleSeconds = 1.0f;  // the rifle comes up before the first shot
// Counted from each engagement, so a second shot at the same creature gets the full time again.
constexpr float kShotTimeout = 20.0f;   // aiming and a shot that has neither killed nor ended by then
constexpr int kShotsPerTarget = 2;
}  // namespace

void RangeDemo::Say(const char* fmt, ...) const {
    std::printf("[%6.2f s] ", Time::time);
    va_list args;
    va_start(args, fmt);
    std::vprintf(fmt, args);
    va_end(args);
    std::printf("\n");
    // Flushed line by line, so the output keeps pace with the demo even through a pipe.
    std::fflush(stdout);
}

bool RangeDemo::Begin(World& world, std::string& why) {
    world_ = &world;
    Camera* cam = Camera::main();
    if (!cam) {
        why = "the scene has no main camera";
        return false;
    }
    const Vector3 eye = cam->transform()->position();
    for (DamageManagerKit* life : world.FindObjectsOfType<DamageManagerKit>()) {
        // Either the Enemy tag or a hit zone among its children is enough to make it a target.
        if (life->gameObject()->tag() != "Enemy" &&
            life->gameObject()->GetComponentsInChildren<Hit_BodyKit>().empty())
            continue;
        Target t;
        t.name = life->gameObject()->name();
        t.life = life;
        // The distance is measured to the head's collider where there is one, else to the
        // creature's own position.
        Vector3 aim = life->transform()->position();
        for (Hit_BodyKit* zone : life->gameObject()->GetComponentsInChildren<Hit_BodyKit>())
            if (zone->hitPoint == "Head")
                if (Collider* c = zone->GetComponent<Collider>()) {
                    t.head = c;
                    aim = c->bounds().center;
                }
        t.distance = Vector3::Distance(eye, aim);
        targets_.push_back(t);
    }
    if (targets_.empty()) {
        why = "the scene has no creature to shoot at";
        return false;
    }
    std::sort(targets_.begin(), targets_.end(),
              [](const Target& a, const Target& b) { return a.distance < b.distance; });

    Say("demo: the rifle of \"%s\"; %zu creatures to shoot, nearest first", cam->gameObject()->name().c_str(),
        targets_.size());
    if (AS_SniperKit::Environment) {
        const Vector3 w = AS_SniperKit::Environment->WindSpeed;
        Say("demo: wind (%.1f, %.1f, %.1f) units per second", w.x, w.y, w.z);
    }
    phase_ = Phase::Settle;
    phaseStart_ = Time::time;
    return true;
}

// Also called for another shot at the same creature: current_ then still points at it, and the
// engagement starts afresh.
void RangeDemo::NextTarget() {
    while (current_ < targets_.size() && !targets_[current_].life) ++current_;
    if (current_ >= targets_.size()) {
        hands_.Stand();
        phase_ = Phase::Done;
        return;
    }
    Target& t = targets_[current_];
    Say("aiming at the %s of \"%s\", %.0f units away", t.head ? "head" : "body", t.name.c_str(), t.distance);
    hands_.Engage(t.life.get(), t.head.get(), t.head ? "Head" : "Body");
    // Counted when the aim begins, not when the bullet leaves.
    ++t.shots;
    // Cleared for each engagement; otherwise Flying would take the new shot for one already
    // reported.
    bullet_ = Ref<Bullet>();
    filmed_ = false;
    phase_ = Phase::Aim;
    phaseStart_ = Time::time;
}

// The bullet the rifle made, once: ridden by the kill-shot camera, or flying on its own.
void RangeDemo::Flying() {
    if (bullet_ || filmed_) return;
    for (Bullet* b : world_->FindObjectsOfType<Bullet>())
        if (!b->isDestroyed()) bullet_ = b;
    if (!bullet_) return;
    filmed_ = true;
    Say(bullet_->isBulletCam() ? "kill shot: the camera rides the bullet and the creatures stand frozen"
                               : "shot fired");
}

void RangeDemo::Ended(const Marksman::Shot& shot) {
    ++shots_;
    Target& t = targets_[current_];
    // A missing life counts as a kill and is tested first, so the other branch can read the
    // health.
    if (!t.life || std::string(shot.result) == "kill") {
        ++kills_;
        Say("\"%s\" is dead; its ragdoll falls", t.name.c_str());
        ++current_;
    } else {
        Say("\"%s\" still stands (health %d of %d)", t.name.c_str(), t.life->hp, t.life->maxHp);
        // With two shots per target, the first miss leaves shots at 1 and the creature is tried
        // again; the second moves on.
        if (t.shots >= kShotsPerTarget) ++current_;
    }
    NextTarget();
}

bool RangeDemo::Step() {
    if (phase_ == Phase::Done) return false;
    switch (phase_) {
        case Phase::Settle:
            // The rifle comes up, in the hands of the player's input once it has started.
            if (Time::time - phaseStart_ >= kSettleSeconds && FPSInputControllerKit::instance) NextTarget();
            break;
        case Phase::Aim: {
            // The bullet is looked for before the shot is taken, because Ended starts the next
            // engagement and clears what Flying keeps.
            const Marksman::State st = hands_.Step();
            if (st == Marksman::State::Flying) Flying();
            Marksman::Shot shot;
            // Asked before the timeout, so a shot that ends on the very frame the time runs out
            // still counts.
            if (hands_.TakeShot(shot)) {
                Ended(shot);
            } else if (Time::time - phaseStart_ > kShotTimeout) {
                Say("\"%s\" could not be hit in %.0f s; next", targets_[current_].name.c_str(), kShotTimeout);
                hands_.Stand();
                // Giving up skips the creature even if it has a shot left, and adds nothing to the
                // shots in the summary.
                ++current_;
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
