/*
 * Drives a leap from one coroutine: Leap changes x and runSpeed over time, Update turns x into a
 * target rotation, and FixedUpdate follows the facing that results.
 */
#include "game/creatures/SharkJumpe.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/SharkAI.h"

namespace ls {

void SharkJumpe::Start() {
    rb = GetComponent<Rigidbody>();
    // Until the leap sets it, the heading to turn to is the one it starts with.
    rot = transform()->rotation();
    StartCoroutine(Leap());
}

Routine SharkJumpe::Leap() {
    co_await WaitForSeconds(moveForTime);
    allowJump = true;
    runSpeed *= 2;
    // By default the pitch target is -30 for 0.6 s, 10 for 0.2 s, then 30, while speed goes from
    // 12 to 24.
    x = -angle;
    co_await WaitForSeconds(0.6f);
    x = 10;
    co_await WaitForSeconds(0.2f);
    x = angle;
}

void SharkJumpe::FixedUpdate() {
    if (Rigidbody* body = rb.get())
        body->velocity = SwimVelocity(transform()->forward(), runSpeed, Time::fixedDeltaTime);
}

void SharkJumpe::Update() {
    transform()->setRotation(Quaternion::Lerp(transform()->rotation(), rot, 4 * Time::deltaTime));
    if (allowJump) {
        const Vector3 e = transform()->eulerAngles();
        // Yaw and roll come from the current rotation, so only pitch is steered.
        rot = Quaternion::Euler(x, e.y, e.z);
    }
}

void SharkJumpe::OnTriggerEnter(Collider* other) {
    if (!other || other->gameObject()->name() != "Hunter") return;
    Destroy(other->gameObject());
    if (GameObject* body = hunterBody.get()) body->SetActive(true);
    Destroy(gameObject(), 4);
}

LS_COMPONENT(SharkJumpe);

}  // namespace ls
