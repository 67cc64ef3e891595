#include "game/creatures/EnemyDeath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void EnemyDeath::Start() {
    StartCoroutine(Sink());
}

Routine EnemyDeath::Sink() {
    co_await WaitForSeconds(fallAfterSec);
    // A ragdoll's bodies sit on its parts: each stops being simulated, or the sinking drags it through
    // the ground it lies on (every part fighting its contacts each step) and, once under, it falls
    // without end.
    for (Rigidbody* rb : gameObject()->GetComponentsInChildren<Rigidbody>(true)) rb->isKinematic = true;
    for (int i = 0; i < 10000; ++i) {
        co_await WaitForSeconds(0.01f);
        transform()->Translate(Vector3::down() * Time::deltaTime, false);
    }
    // Far under the ground by now and out of every view: kept, an endless Survival play would hold every
    // body it ever made.
    Destroy(gameObject());
}

LS_COMPONENT(EnemyDeath);

}  // namespace ls
