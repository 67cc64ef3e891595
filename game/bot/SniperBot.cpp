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
#include "game/gameplay/ObjectivesManager.h"
#include "game/player/FPSInputControllerKit.h"
#include "game/player/MouseLockKit.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletMath.h"
#include "game/weapons/GunKit.h"
#include "game/weapons/Hit_BodyKit.h"

namespace ls {

namespace {
// A creature the view could not turn onto is left alone this long (it may come round).
constexpr float kSkipSeconds = 3;
}  // namespace

void SniperBot::Say(const std::string& line) const {
    if (say) say(line);
}

void SniperBot::Finish(Outcome o, const std::string& why) {
    outcome_ = o;
    why_ = why;
    hands_.Stand();
}

// The end of the play as its screens show it: the Campaign's result, a lost play's panel, or the goal.
bool SniperBot::Ended() {
    GamePlayScene* game = GamePlayScene::instance.get();
    const std::string tally = std::to_string(shots_) + " shots, " + std::to_string(kills_) + " kills";
    if (game->mode() == ModeType::Campaign && game->ended()) {
        if (game->remainingTargets() <= 0) {
            Say("level complete: " + tally);
            Finish(Outcome::Won, "");
        } else {
            Say("level failed: " + std::to_string(game->remainingTargets()) + " targets left");
            Finish(Outcome::Lost,
                   "the level was lost with " + std::to_string(game->remainingTargets()) + " targets left");
        }
        return true;
    }
    const bool hunter = game->mode() == ModeType::Hunter;
    const int done = hunter ? objectives_ : waves_;
    if (game->mode() != ModeType::Campaign && done >= goal) {
        Say(std::string(hunter ? "hunt over: " : "survival over: ") + std::to_string(done) +
            (hunter ? " objectives, " : " waves, ") + tally);
        Finish(Outcome::Won, "");
        return true;
    }
    // A panel that offers a revive is a lost play (the player died, or the objective was missed).
    if (MenuPilot::Find("Revive") || game->ended()) {
        Say(hunter ? "objective missed" : "the player is dead");
        Finish(Outcome::Lost,
               hunter ? "the Hunter objective was missed after " + std::to_string(done) + " objectives"
                      : "the player died in wave " + std::to_string(done + 1));
        return true;
    }
    return false;
}

bool SniperBot::Step() {
    if (outcome_ != Outcome::Playing) return false;
    GamePlayScene* game = GamePlayScene::instance.get();
    if (!game) return true;
    const float now = Time::time;
    if (started_ < 0) started_ = lastProgress_ = now;
    if (pilot_.Step()) return true;
    if (Ended()) return false;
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
            if (game->mode() == ModeType::Campaign)
                Say("level " + std::to_string(game->currentLevel()) +
                    " started: " + std::to_string(game->remainingTargets()) + " targets");
            else if (waves_ + objectives_ == 0)
                Say(std::string(game->mode() == ModeType::Hunter ? "hunt" : "survival") + " started");
            phase_ = Phase::Acquire;
            [[fallthrough]];
        case Phase::Acquire:
            if (PickTarget()) phase_ = Phase::Shooting;
            break;
        case Phase::Shooting: {
            const Marksman::State st = hands_.Step();
            Marksman::Shot shot;
            if (hands_.TakeShot(shot)) {
                ++shots_;
                Report(shot);
            }
            if (st == Marksman::State::Idle) {
                if (hands_.unreachable()) {
                    skipped_ = hands_.lastMark();
                    skippedUntil_ = now + kSkipSeconds;
                }
                phase_ = Phase::Acquire;
            }
            break;
        }
    }
    return true;
}

// The panels between the stretches of play, each by the button a player presses on it.
bool SniperBot::ClickPanelButton() {
    if (pilot_.Click("Skip")) {
        Say("skipping the cutscene");
        return true;
    }
    if (pilot_.Click("OK")) {
        hands_.Stand();
        Say("pressing the mission panel's button");
        return true;
    }
    for (const char* next : {"Next Wave", "Next"}) {
        if (!MenuPilot::Find(next)) continue;
        hands_.Stand();
        const bool wave = std::string(next) == "Next Wave";
        if (phase_ != Phase::Panel) {
            int& done = wave ? waves_ : objectives_;
            ++done;
            Say(wave ? "wave " + std::to_string(done) + " survived"
                     : "objective " + std::to_string(done) + " complete");
            phase_ = Phase::Panel;
        }
        if ((wave ? waves_ : objectives_) < goal) pilot_.Click(next);
        return true;
    }
    return false;
}

bool SniperBot::Wanted(const DamageManagerKit& life) const {
    const std::string& name = life.gameObject()->name();
    auto named = [&name](const std::string& target) {
        return !target.empty() && name.compare(0, target.size(), target) == 0;
    };
    GamePlayScene* game = GamePlayScene::instance.get();
    if (game->mode() == ModeType::Campaign) {
        const int n = game->currentLevel();
        if (n < 1 || n > static_cast<int>(game->level.size())) return true;
        const LevelsData& level = game->level[n - 1];
        if (level.targets.empty()) return true;
        for (const Targets& t : level.targets)
            if (t.targetCount > 0 && named(t.targetName)) return true;
        return false;
    }
    if (game->mode() == ModeType::Hunter)
        if (ObjectivesManager* obj = ObjectivesManager::instance.get()) {
            for (const TargetsInLane& t : obj->targetsInLine)
                if (t.amount > 0 && named(t.targetName)) return true;
            return false;
        }
    return true;
}

// The nearest living creature the view can turn to; its largest hit zone is the mark.
bool SniperBot::PickTarget() {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Vector3 eye = cam->transform()->position();
    float best = 1e30f;
    DamageManagerKit* mark = nullptr;
    Collider* markZone = nullptr;
    std::string markZoneName;
    Vector3 markOffset;
    for (DamageManagerKit* life : World::Get().FindObjectsOfType<DamageManagerKit>()) {
        if (life->hp <= 0 || life->gameObject()->tag() != "Enemy" || !Wanted(*life)) continue;
        if (life == skipped_.get() && Time::time < skippedUntil_) continue;
        // The head kills at once; after two head shots that missed this creature, the zone that hurts most.
        const bool headFirst = !(life == headMissed_.get() && headMisses_ >= 2);
        Collider* zone = nullptr;
        std::string zoneName = "Body";
        float size = -1;
        // Zones the view sees come first: a body behind a boulder is not a mark while the head shows.
        // A zone is in sight where a line from the eye meets it before anything else: its centre, else
        // the first of the points about it (a head half behind the body's bulk shows its top). A zone
        // wholly behind another of the same creature is not in sight: the shot would strike that one.
        auto seenAt = [&eye](Collider* c, Vector3& offset) {
            const Bounds b = c->bounds();
            for (int i = 0; i < 27; ++i) {
                const int k = (i + 13) % 27;  // the centre first
                offset = Vector3(float(k % 3 - 1), float(k / 3 % 3 - 1), float(k / 9 - 1)) * 0.45f;
                offset = Vector3(offset.x * b.extents.x, offset.y * b.extents.y, offset.z * b.extents.z);
                const Vector3 to = b.center + offset - eye;
                const float d = to.magnitude();
                RaycastHit hit;
                if (d <= 0 || !Physics::Raycast(eye, to / d, hit, d) || hit.collider == c) return true;
            }
            offset = Vector3();
            return false;
        };
        const auto zones = life->gameObject()->GetComponentsInChildren<Hit_BodyKit>();
        std::vector<Vector3> offsets(zones.size());
        std::vector<char> seen(zones.size(), 0);
        bool anySeen = false;
        for (size_t i = 0; i < zones.size(); ++i)
            if (Collider* c = zones[i]->GetComponent<Collider>(); c && seenAt(c, offsets[i]))
                anySeen = seen[i] = 1;
        Vector3 zoneOffset;
        for (size_t i = 0; i < zones.size(); ++i) {
            Collider* c = zones[i]->GetComponent<Collider>();
            if (!c || (anySeen && !seen[i])) continue;
            // What a hunter learns of the game: the head kills, the body hurts more than the limbs or the
            // hindquarters; among zones that hurt alike, the largest is the surest.
            const bool head = zones[i]->hitPoint == "Head";
            const float hurts = head ? (headFirst ? 1e6f : 0) : zones[i]->DamageMult * 1e3f;
            const Vector3 e = c->bounds().extents;
            const float score = hurts + e.x * e.y * e.z;
            if (score > size) {
                size = score;
                zone = c;
                zoneName = zones[i]->hitPoint;
                zoneOffset = offsets[i];
            }
        }
        const Vector3 p = zone ? zone->bounds().center : life->transform()->position();
        const float d = Vector3::Distance(eye, p);
        if (d < best) {
            best = d;
            mark = life;
            markZone = zone;
            markZoneName = zoneName;
            markOffset = zoneOffset;
        }
    }
    if (!mark) return false;
    hands_.Engage(mark, markZone, markZoneName, markOffset);
    return true;
}

void SniperBot::Report(const Marksman::Shot& shot) {
    const bool kill = std::string(shot.result) == "kill";
    // A head shot that wounds a big creature (a brachiosaurus takes three) is no reason to leave the head.
    if (shot.aimed == "Head" && std::string(shot.result) == "miss") {
        if (headMissed_.get() != shot.target.get()) headMisses_ = 0;
        headMissed_ = shot.target;
        ++headMisses_;
    }
    if (kill || std::string(shot.result) == "hit") {
        ++hits_;
        lastProgress_ = Time::time;
    }
    if (kill) ++kills_;
    char line[200];
    std::snprintf(line, sizeof line, "shot at %.0f units, %s zone: %s", shot.distance, shot.zone.c_str(),
                  shot.result);
    std::string said = line;
    if (shot.zone != shot.aimed) said += " (aimed at the " + shot.aimed + ")";
    Say(said);
}

}  // namespace ls
