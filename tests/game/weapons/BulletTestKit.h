#pragma once
// Small shooting ranges for the bullet and rifle tests: a gameplay controller that records, creatures
// with one body zone, receivers that log the hits they get, a recording camera preset, and bullets built
// the way the bullet template builds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/bulletcam/ActionPreset.h"
#include "game/bulletcam/BulletCam.h"
#include "game/creatures/CreatureTestKit.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletHiter.h"
#include "game/weapons/DestroyAfter.h"
#include "game/weapons/Hit_BodyKit.h"

namespace ls::testing {

// Logs every ray hit it receives as "<object name>" with the hit point.
struct LoggingReceiver : BulletHiter {
    struct Hit {
        std::string name;
        Vector3 point;
    };
    std::vector<Hit>* log = nullptr;
    void OnHit(const RaycastHit& hit, Bullet*) override {
        if (log) log->push_back({gameObject()->name(), hit.point});
    }
};

struct RecordingPreset : ActionPreset {
    std::vector<Vector3> firstDetected, targetDetected, targetHited;
    int shots = 0, destroys = 0;
    void Shoot(GameObject* bullet) override {
        ++shots;
        ActionPreset::Shoot(bullet);
    }
    void FirstDetected(Bullet* b, BulletHiter* t, Vector3 p) override {
        firstDetected.push_back(p);
        ActionPreset::FirstDetected(b, t, p);
    }
    void TargetDetected(Bullet* b, BulletHiter* t, Vector3 p) override {
        targetDetected.push_back(p);
        ActionPreset::TargetDetected(b, t, p);
    }
    void TargetHited(Bullet* b, BulletHiter* t, Vector3 p) override {
        targetHited.push_back(p);
        ActionPreset::TargetHited(b, t, p);
    }
    void OnBulletDestroy() override {
        ++destroys;
        ActionPreset::OnBulletDestroy();
    }
};

class RangeTest : public CreatureTest {
protected:
    struct Target {
        DamageManagerKit* manager;
        Hit_BodyKit* zone;
        EnemyAI* ai;
    };

    // A creature standing with one box zone of `size` centred at `at`, registered with the controller.
    Target Creature(Vector3 at, int hp, float mult = 1, Vector3 size = {2, 2, 2}) {
        DamageManagerKit* dm = CreatureTest::Creature("Creature", "Enemy", hp);
        GameObject* root = dm->gameObject();
        root->transform()->setPosition(at);
        auto* ai = root->AddComponent<EnemyAI>();
        GameObject* z = GameObject::Create("Zone", root->transform());
        z->setTag("Enemy");
        z->AddComponent<BoxCollider>()->size = size;
        auto* zone = z->AddComponent<Hit_BodyKit>();
        zone->damageManage = dm;
        zone->DamageMult = mult;
        return {dm, zone, ai};
    }

    // A box that logs the ray hits it gets.
    LoggingReceiver* Box(const std::string& name, Vector3 at, Vector3 size,
                         const std::string& tag = "Untagged") {
        GameObject* go = GameObject::Create(name);
        go->setTag(tag);
        go->transform()->setPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        auto* r = go->AddComponent<LoggingReceiver>();
        r->log = &hits;
        return r;
    }

    GameObject* Ground(float y = 0) {
        GameObject* g = GameObject::Create("Ground");
        g->setTag("scene");
        g->transform()->setPosition({0, y - 0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {1000, 1, 1000};
        return g;
    }

    // The player's camera object that the kill-shot camera replaces.
    GameObject* PlayerView() {
        GameObject* fps = GameObject::Create("FPS Camera");
        game->fpsCamera = fps;
        return fps;
    }

    RecordingPreset* ActionCam() {
        GameObject* go = GameObject::Create("ActionCamera");
        auto* ac = go->AddComponent<ActionCamera>();
        auto* preset = go->AddComponent<RecordingPreset>();
        ac->ActionPresets = {preset};
        preset->ActionCam = ac;
        return preset;
    }

    // A bullet as the template builds it, fired from `from` along `dir` with the rifle's 5-second life.
    Bullet* Fire(Vector3 from, Vector3 dir, bool gravity = false, bool killCam = true, float muzzle = 790) {
        GameObject* go = GameObject::Create("Bullet");
        go->setLayer(2);
        go->transform()->SetPositionAndRotation(from, Quaternion::LookRotation(dir));
        go->AddComponent<Rigidbody>()->useGravity = gravity;
        auto* trigger = go->AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.05f;
        auto* b = go->AddComponent<Bullet>();
        b->MuzzleVelocity = muzzle;
        if (killCam) {
            GameObject* cam = GameObject::Create("cam", go->transform());
            cam->AddComponent<BulletCam>();
            b->cam = cam;
        }
        DestroyAfter::Schedule(go, 5);
        return b;
    }

    // Runs frames until `obj` is gone or `seconds` of game time have passed; false when it outlived them.
    template <class T>
    bool RunUntilGone(const Ref<T>& obj, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f) && obj; ++i) world.Frame();
        return !obj;
    }

    std::vector<LoggingReceiver::Hit> hits;
};

}  // namespace ls::testing
