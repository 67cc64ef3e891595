/*
 * Steers a swimming creature through one shared target rotation, rot: Update chooses it, Turn
 * eases the body toward it, and FixedUpdate sets velocity along wherever the body faces by then. A
 * leap in progress ends the frame early; otherwise flags select wandering or chasing.
 * SearchForPlayer hands its find to SetTarget, which swaps idle for running. Coroutines time the
 * bite, the leap and the random turns, with a flag guarding each against overlap.
 */
#include "game/creatures/SharkAI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/GamePlayScene.h"

namespace ls {

// At a 0.02 s step, speed 4 gives 4 * 30 * 0.02 = 2.4 units per second, so changing the physics
// step changes swimming speed.
Vector3 SwimVelocity(const Vector3& forward, float s, float physicsStep) {
    return forward * s * 30 * physicsStep;
}

void SharkAI::Start() {
    if (GameObject* model = mainModel.get()) animator = model->GetComponent<Animator>();
    rb = GetComponent<Rigidbody>();
    rot = transform()->rotation();
    isIdle = !attacker;
    if (ignoreYAxis)
        if (Rigidbody* body = rb.get())
            body->constraints |=
                RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
}

void SharkAI::SetMovement(float value) {
    if (Animator* a = animator.get()) a->SetFloat("movementX", value);
}

void SharkAI::Turn() {
    transform()->setRotation(Quaternion::Lerp(transform()->rotation(), rot, 4 * Time::deltaTime));
}

// The result points at ahead_, which a later call overwrites, so use it at once and do not keep
// it.
const RaycastHit* SharkAI::ObstacleAhead() {
    // Its own zone colliders lie on the ray from its centre; taking them for a wall pins it in place.
    Physics::RaycastAll(transform()->position(), transform()->forward(), hits_, 7, Physics::AllLayers);
    const RaycastHit* nearest = nullptr;
    for (const RaycastHit& h : hits_) {
        if (!h.collider || h.collider->transform()->IsChildOf(transform())) continue;
        if (!nearest || h.distance < nearest->distance) nearest = &h;
    }
    if (!nearest) return nullptr;
    ahead_ = *nearest;
    return &ahead_;
}

void SharkAI::Update() {
    Turn();
    if (Time::time > next && !player && attacker) {
        SearchForPlayer();
        next = Time::time + 1;
    }
    if (jumpAttack && jumpInProcess) {
        StepLeap();
        return;
    }
    GameObject* target = player.get();
    if (target) dist = Vector3::Distance(transform()->position(), target->transform()->position());
    if (isIdle) {
        SetMovement(0);
        if (allowDir) wander_ = StartCoroutine(ChangeDirectionRoutine());
        Turn();
        if (const RaycastHit* h = ObstacleAhead(); h && !h->collider->gameObject()->CompareTag("Player")) {
            const Vector3 e = transform()->eulerAngles();
            rot = Quaternion::Euler(e.x, 180, e.z);
        }
    }
    if (target && isRun && attacker) StepChase();
}

void SharkAI::StepLeap() {
    const Vector3 e = transform()->eulerAngles();
    rot = Quaternion::Euler(x, e.y, e.z);
    GameObject* target = player.get();
    if (target) dist = Vector3::Distance(transform()->position(), target->transform()->position());
    if (dist < attackDistance && target)
        if (auto* dm = target->GetComponent<DamageManagerKit>()) dm->ApplyDamage(1000);
    if (allowJump) StartCoroutine(JumpRoutine());
}

void SharkAI::StepChase() {
    GameObject* target = player.get();
    if (dist < attackDistance && canattack) {
        StartCoroutine(attack());
        isAttacking = true;
        if (Rigidbody* body = rb.get()) body->isKinematic = true;
    }
    // With attackDistance 10 the alarm covers distances between 10 and 35, and a leap can begin
    // only below 20.
    if (alarmPlayer && !ignorePlayer && attackDistance < dist && dist < attackDistance + 25) {
        if (GamePlayScene* game = GamePlayScene::instance.get()) game->SetEnemyAlarm("");
        if (dist < attackDistance + 10 && jumpAttack) jumpInProcess = true;
    }
    // In this band, 10 to 20 by default, it steers and undoes the bite's kinematic stop; outside
    // it the last heading stays.
    if (attackDistance <= dist && dist < detectRange) {
        Vector3 aim = target->transform()->position();
        if (ignoreYAxis) aim.y = transform()->position().y;
        const Vector3 dir = aim - transform()->position();
        // A target at practically the same point gives no direction, so the old heading is kept.
        if (dir.sqrMagnitude() > 1e-8f) rot = Quaternion::LookRotation(dir.normalized());
        SetMovement(2);
        isAttacking = false;
        if (Rigidbody* body = rb.get()) body->isKinematic = false;
        const RaycastHit* h = ObstacleAhead();
        if (!h)
            moveAside = false;
        else if (!h->collider->gameObject()->CompareTag("Player"))
            moveAside = true;
    }
}

void SharkAI::FixedUpdate() {
    Rigidbody* body = rb.get();
    if (!body) return;
    if (isIdle) body->velocity = SwimVelocity(transform()->forward(), walkSpeed, Time::fixedDeltaTime);
    // Assigned second, so running overrides the wander speed if both flags are set; a bite holds
    // it still.
    if (isRun)
        body->velocity =
            isAttacking ? Vector3() : SwimVelocity(transform()->forward(), runSpeed, Time::fixedDeltaTime);
    // Comes after the velocity is assigned, which would otherwise overwrite its effect. The push
    // follows the world's right axis, not the creature's.
    if (moveAside) body->AddForce(Vector3::right() * 20, ForceMode::Force);
}

void SharkAI::SearchForPlayer() {
    Physics::OverlapSphere(transform()->position(), detectRange, overlap_, Physics::AllLayers);
    for (Collider* c : overlap_) {
        GameObject* go = c->gameObject();
        // The first match in query order wins, not the nearest. Civilians count even with
        // ignorePlayer set.
        if ((!ignorePlayer && go->CompareTag("Player")) || go->CompareTag("civilian")) {
            SetTarget(go);
            // A wander still waiting would later overwrite the chase heading. Once stopped it
            // cannot raise allowDir itself, so that happens here.
            if (wander_) {
                StopCoroutine(wander_);
                wander_ = Coroutine();
                allowDir = true;
            }
            return;
        }
    }
}

void SharkAI::SetTarget(GameObject* target) {
    player = target;
    isIdle = false;
    isRun = true;
}

void SharkAI::DestroyAfterJump() {
    Destroy(gameObject());
}

Routine SharkAI::attack() {
    // Lowered before the damage and raised after attackDelay, which limits bites to one per delay:
    // 10 damage every 2 seconds by default.
    canattack = false;
    if (Animator* a = animator.get()) a->Play("Attack");
    if (GameObject* target = player.get())
        if (auto* dm = target->GetComponent<DamageManagerKit>()) dm->ApplyDamage(attackDamage);
    if (auto* source = GetComponent<AudioSource>(); source && attackSound)
        source->PlayOneShot(attackSound, 1);
    co_await WaitForSeconds(attackDelay);
    canattack = true;
}

Routine SharkAI::JumpRoutine() {
    // Not raised again, so runSpeed doubles only once, 10 to 20. The pitch target is -30 for 0.5
    // s, 10 for 0.2 s, then 30 until removal 4 s later.
    allowJump = false;
    x = -30;
    runSpeed *= 2;
    co_await WaitForSeconds(0.5f);
    x = 10;
    co_await WaitForSeconds(0.2f);
    x = 30;
    Invoke("DestroyAfterJump", 4);
}

Routine SharkAI::ChangeDirectionRoutine() {
    allowDir = false;
    co_await WaitForSeconds(6);
    const Vector3 e = transform()->eulerAngles();
    const float pitch = ignoreYAxis ? e.x : static_cast<float>(Random::Range(-45, 45));
    const float yaw = static_cast<float>(Random::Range(0, 180));
    rot = Quaternion::Euler(pitch, yaw, e.z);
    allowDir = true;
    wander_ = Coroutine();
}

LS_COMPONENT(SharkAI);

}  // namespace ls
