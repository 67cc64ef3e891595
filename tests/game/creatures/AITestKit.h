#pragma once
// Ground for the creature AIs: a baked floor, a player to hunt, and creatures built the way the roster
// templates are (agent, body, damage manager, AI, animated model).
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Asset.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/creatures/CreatureTestKit.h"
#include "game/creatures/EnemyAI.h"

namespace ls::testing {

class AITest : public CreatureTest {
protected:
    AITest() { AddGameplay(); }

    // A flat floor of side `side` at height 0, baked for the agents and solid for the physics.
    void Floor(float side = 400) {
        NavMeshSource s;
        s.AddQuad(-side / 2, -side / 2, side / 2, side / 2, 0);
        ASSERT_TRUE(world.GetSubsystem<NavigationWorld>()->Bake(s, {}));
        GameObject* g = GameObject::Create("Ground");
        g->setTag("scene");
        g->transform()->setPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {side, 1, side};
    }

    // The player: a capsule tagged "Player" with its damage manager, registered with the controller.
    DamageManagerKit* Player(Vector3 at, int hp = 100) {
        DamageManagerKit* dm = Creature("Player", "Player", hp);
        dm->transform()->setPosition(at);
        auto* c = dm->gameObject()->AddComponent<CapsuleCollider>();
        c->center = {0, 1, 0};
        c->height = 2;
        game->player = dm->gameObject();
        return dm;
    }

    // A ground creature; its animator sits on the model child, as in the templates.
    EnemyAI* Dino(const std::string& name, Vector3 at, const std::function<void(EnemyAI&)>& setUp = {}) {
        DamageManagerKit* dm = Creature(name, "Enemy");
        GameObject* go = dm->gameObject();
        go->transform()->setPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        go->AddComponent<NavMeshAgent>();
        GameObject* model = GameObject::Create("Model", go->transform());
        auto* anim = model->AddComponent<Animator>();
        std::string err;
        anim->controller = Assets::Load<AnimatorController>("anim/Creature.controller.json", err);
        EXPECT_TRUE(anim->controller) << err;
        auto* ai = go->AddComponent<EnemyAI>();
        ai->mainModel = model;
        ai->walkSpeed = 4;
        ai->runSpeed = 8;
        if (setUp) setUp(*ai);
        return ai;
    }

    static float Movement(const EnemyAI* ai) {
        return ai->animator ? ai->animator->GetFloat("movementX") : -1;
    }

    // Runs frames until `done` holds or `seconds` of game time pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const int frames = static_cast<int>(seconds / 0.02f);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }
};

}  // namespace ls::testing
