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

void SniperBot::Say(const std::string& line) const {
    if (say) say(line);
}

void SniperBot::Finish(Outcome o, const std::string& why) {
    outcome_ = o;
    why_ = why;
    hands_.Stand();
}

bool SniperBot::Step() {
    if (outcome_ != Outcome::Playing) return false;
    GamePlayScene* game = GamePlayScene::instance.get();
    if (!game) return true;
    const float now = Time::time;
    if (started_ < 0) started_ = lastProgress_ = now;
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
            if (PickTarget()) phase_ = Phase::Shooting;
            break;
        case Phase::Shooting: {
            const Marksman::State st = hands_.Step();
            Marksman::Shot shot;
            if (hands_.TakeShot(shot)) {
                ++shots_;
                Report(shot);
            }
            if (st == Marksman::State::Idle) phase_ = Phase::Acquire;
            break;
        }
    }
    return true;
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
        const Vector2 clickAt =
            Vector2(r.x + r.width * 0.5f, static_cast<float>(Screen::height()) - (r.y + r.height * 0.5f));
        InputInjector::MoveMouse(clickAt);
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
    const Vector3 eye = cam->transform()->position();
    float best = 1e30f;
    DamageManagerKit* mark = nullptr;
    Collider* markZone = nullptr;
    std::string markZoneName;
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
            mark = life;
            markZone = zone;
            markZoneName = zoneName;
        }
    }
    if (!mark) return false;
    hands_.Engage(mark, markZone, markZoneName);
    return true;
}

void SniperBot::Report(const Marksman::Shot& shot) {
    const bool kill = std::string(shot.result) == "kill";
    if (kill || std::string(shot.result) == "hit") {
        ++hits_;
        lastProgress_ = Time::time;
    }
    if (kill) ++kills_;
    char line[160];
    std::snprintf(line, sizeof line, "shot at %.0f units, %s zone: %s", shot.distance, shot.zone.c_str(),
                  shot.result);
    Say(line);
}

}  // namespace ls
