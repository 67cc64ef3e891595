/*
 * Stops a vehicle once, in one of two ways. With `replaceOnStop` the model takes over the
 * vehicle's place at once, and both vehicle and trigger go. Otherwise Brake lowers the speed in
 * steps while Update slows the tyres, until Brake destroys the trigger and thereby ends both.
 */
#include "game/creatures/JeepStopper.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/CivilianAI.h"
#include "game/creatures/Rotation.h"

namespace ls {

float BrakedSpeed(float speed) {
    // 15 less 10 less 10 would drive the vehicle backwards.
    return speed > 10 ? speed - 10 : 0;
}

void JeepStopper::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag("civilian")) return;
    GameObject* vehicle = CreatureOf(other);
    if (!entered_.Add(vehicle)) return;  // another collider of the same vehicle
    auto* mover = other->GetComponentInParent<CivilianAI>();
    if (replaceOnStop) {
        if (mover) mover->setEnabled(false);
        if (GameObject* model = ReplacementModel.get()) {
            // The model takes the vehicle's pose before it is shown.
            model->transform()->SetPositionAndRotation(vehicle->transform()->position(),
                                                       vehicle->transform()->rotation());
            model->SetActive(true);
        }
        Destroy(vehicle);
        Destroy(gameObject());
        return;
    }
    StartCoroutine(Brake(mover));
    tyreRotationStop = true;
}

// Speed 25 becomes 15, 5 and 0 after 0.5, 1 and 1.5 seconds; the pass at 2 seconds finds 0 and
// ends the drive. Ten passes are enough for speeds up to 90.
Routine JeepStopper::Brake(Ref<CivilianAI> mover) {
    for (int i = 0; i < 10; ++i) {
        co_await WaitForSeconds(0.5f);
        CivilianAI* ai = mover.get();
        // The vehicle may have been destroyed during the wait.
        if (!ai) co_return;
        if (ai->speed > 0) {
            ai->speed = BrakedSpeed(ai->speed);
            continue;
        }
        ai->setEnabled(false);
        Destroy(gameObject());
        co_return;
    }
}

void JeepStopper::Update() {
    if (!tyreRotationStop || Time::time < next) return;
    // Ten times a second at most, each tyre loses 1 degree per frame of x spin.
    for (const auto& t : tyres)
        if (GameObject* tyre = t.get())
            if (auto* r = tyre->GetComponent<Rotation>()) r->DecreaseSpeedX(1);
    next = Time::time + 0.1f;
}

LS_COMPONENT(JeepStopper);

}  // namespace ls
