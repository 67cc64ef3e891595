#include "game/creatures/EnemyDeath.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

namespace {
// The lowest and highest points of the body's colliders; false for a body without any.
bool ColliderSpan(const GameObject* go, float& bottom, float& top) {
    std::vector<Collider*> colliders;
    go->GetComponentsInChildren<Collider>(colliders, true);
    if (colliders.empty()) return false;
    Bounds all = colliders[0]->bounds();
    for (const Collider* c : colliders) all.Encapsulate(c->bounds());
    bottom = all.min().y;
    top = all.max().y;
    return true;
}
}  // namespace

void EnemyDeath::Start() {
    StartCoroutine(Sink());
}

Routine EnemyDeath::Sink() {
    co_await WaitForSeconds(fallAfterSec);
    // A ragdoll's bodies sit on its parts: each stops being simulated, or the sinking drags it through
    // the ground it lies on (every part fighting its contacts each step) and, once under, it falls
    // without end.
    for (Rigidbody* rb : gameObject()->GetComponentsInChildren<Rigidbody>(true)) rb->isKinematic = true;
    // It lies on the ground: once its highest point has gone past its lowest one and a margin for a
    // sloping ground, nothing of it shows above the ground any more.
    float bottom = 0, top = 0;
    const bool measured = ColliderSpan(gameObject(), bottom, top);
    const float start = transform()->position().y, depth = top - bottom + kBuriedMargin;
    for (int i = 0; i < 10000; ++i) {
        co_await WaitForSeconds(0.01f);
        transform()->Translate(Vector3::down() * Time::deltaTime, false);
        if (measured && start - transform()->position().y > depth) break;
    }
    // Out of every view now: kept, an endless Survival play would hold every body it ever made.
    Destroy(gameObject());
}

LS_COMPONENT(EnemyDeath);

}  // namespace ls
