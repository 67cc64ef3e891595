#include "game/creatures/EnemyDeath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void EnemyDeath::Start() {
    StartCoroutine(Sink());
}

Routine EnemyDeath::Sink() {
    co_await WaitForSeconds(fallAfterSec);
    if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic = true;
    for (int i = 0; i < 10000; ++i) {
        co_await WaitForSeconds(0.01f);
        transform()->Translate(Vector3::down() * Time::deltaTime, false);
    }
}

LS_COMPONENT(EnemyDeath);

}  // namespace ls
