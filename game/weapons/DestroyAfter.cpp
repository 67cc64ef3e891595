/*
 * Counts game time up to a deadline, then destroys the owning object once and disables itself.
 */
#include "game/weapons/DestroyAfter.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void DestroyAfter::Update() {
    if (Delay <= 0) return;  // not armed
    elapsed += Time::deltaTime;
    if (elapsed >= Delay) {
        Destroy(gameObject());
        setEnabled(false);
    }
}

DestroyAfter* DestroyAfter::Schedule(GameObject* obj, float delay) {
    if (!obj) return nullptr;
    if (auto* t = obj->GetComponent<DestroyAfter>()) {
        // With Delay 5 and elapsed 2, 3 seconds remain: a request for 4 changes nothing, one for 1
        // restarts the timer.
        if (delay < t->remaining()) t->Restart(delay);
        return t;
    }
    auto* t = obj->AddComponent<DestroyAfter>();
    t->Delay = delay;
    return t;
}

void DestroyAfter::Restart(float delay) {
    Delay = delay;
    elapsed = 0;
}

LS_COMPONENT(DestroyAfter);

}  // namespace ls
