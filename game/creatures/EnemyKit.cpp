/*
 * Runs a creature on a timer and a random choice. When `timethink` runs out, Update draws a new
 * point, delay and state; every frame it then turns toward the point, runs or stands, and moves
 * the controller. Sideways motion follows from the state and vertical motion from `fallvelocity`,
 * and both meet in `moveDirection`.
 */
#include "game/creatures/EnemyKit.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void EnemyKit::Start() {
    if (!animation) animation = GetComponent<Animation>();
    characterController = GetComponent<CharacterController>();
    if (Animation* a = animation.get()) a->PlayQueued(IdlePose);
}

bool EnemyKit::GroundCheck() const {
    const Collider* c = GetComponent<Collider>();
    if (!c) return false;
    if (CharacterController* cc = characterController.get(); cc && cc->isGrounded()) return true;
    return Physics::Raycast(c->bounds().center, Vector3::down(), DistanceToGround + 0.1f, Physics::AllLayers);
}

void EnemyKit::Update() {
    const float dt = Time::deltaTime;
    if (timethink <= 0) {
        targetPosition = {Random::Range(-PatolDistance, PatolDistance), 0,
                          Random::Range(-PatolDistance, PatolDistance)};
        timethink = Random::Range(AiDelayMin, AiDelayMax);
        // The upper bound is exclusive: 0 runs, 1 stands.
        state = Random::Range(0, 2);
    } else {
        timethink -= dt;
    }
    isGrounded = GroundCheck();
    const Vector3 at = transform()->position();
    // Aiming at its own height keeps the creature upright as it turns.
    targetPosition.y = at.y;
    const Vector3 to = targetPosition - at;
    if (to.sqrMagnitude() > 1e-8f)
        transform()->setRotation(
            Quaternion::Lerp(transform()->rotation(), Quaternion::LookRotation(to), 5 * dt));
    Animation* anim = animation.get();
    if (state == 0) {
        if (anim) anim->CrossFade(RunPose, 0.3f);
        const Vector3 dir = to.normalized();
        // With `Slip` 10 and a 0.02 s frame, k is 0.2, so an axis needs five frames to go from 0
        // to 1.
        const float k = Mathf::Clamp01(dt * Slip);
        moveDirection = {Mathf::MoveTowards(moveDirection.x, dir.x, k),
                         Mathf::MoveTowards(moveDirection.y, dir.y, k),
                         Mathf::MoveTowards(moveDirection.z, dir.z, k)};
    } else {
        if (anim) anim->CrossFade(IdlePose, 0.3f);
        moveDirection = Vector3();
    }
    // Replaces the y that the steering left, so only gravity decides the vertical speed.
    moveDirection.y = fallvelocity;
    if (CharacterController* cc = characterController.get()) cc->Move(moveDirection * Speed * dt);
    if (!isGrounded) fallvelocity += GravityMult * -90 * dt;
}

LS_COMPONENT(EnemyKit);

}  // namespace ls
