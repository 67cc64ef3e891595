/*
 * Remembers the target's pose at start, watches for a turn away from it, then restores the pose
 * after a delay; hited switches between watching and waiting.
 */
#include "game/creatures/DummyTargetKit.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void DummyTargetKit::Start() {
    if (GameObject* t = Target.get()) {
        targetPosition = t->transform()->position();
        targetRotation = t->transform()->rotation();
    }
    timeTemp = Time::time;
}

void DummyTargetKit::Update() {
    GameObject* t = Target.get();
    if (!t) return;
    if (!hited && Quaternion::Angle(t->transform()->rotation(), targetRotation) > 0.01f) {
        hited = true;
        timeTemp = Time::time;
    }
    // At a time scale of 0.2 the wait is 1 second of Time::time.
    if (hited && Time::time > timeTemp + 5 * Time::timeScale) {
        t->transform()->SetPositionAndRotation(targetPosition, targetRotation);
        if (auto* rb = t->GetComponent<Rigidbody>()) {
            // Leftover motion would carry the restored target out of its pose again.
            rb->velocity = Vector3();
            rb->angularVelocity = Vector3();
        }
        hited = false;
    }
}

LS_COMPONENT(DummyTargetKit);

}  // namespace ls
