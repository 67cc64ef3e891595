#pragma once
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace ls {

class Collider;

// A creature that moves by its own rigid-body velocity (the water attacker): it wanders with random
// turns, swerves from obstacles, chases a target in a straight line, bites at close range and may finish
// with a leap that deals 1000 damage per frame in bite range before it is removed.
class SharkAI : public Behaviour {
public:
    Ref<GameObject> mainModel;
    Ref<Animator> animator;
    bool isRun = false;
    bool isIdle = false;
    bool isAttacking = false;
    bool moveAside = false;
    bool canattack = true;
    bool attacker = true;
    bool alarmPlayer = true;
    bool ignorePlayer = false;
    bool allowDir = true;
    bool ignoreYAxis = false;
    bool jumpAttack = false;
    bool allowJump = true;
    bool jumpInProcess = false;
    float x = -45;
    float walkSpeed = 4;
    float runSpeed = 10;
    float dist = 0;
    float detectRange = 20;
    float attackDistance = 10;
    float attackDelay = 2;
    int attackDamage = 10;
    Ref<GameObject> player;
    Ref<Rigidbody> rb;
    float next = 1;
    Quaternion rot;
    std::shared_ptr<AudioClip> attackSound;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SearchForPlayer();
    void SetTarget(GameObject* target);
    void DestroyAfterJump();
    Routine attack();
    Routine JumpRoutine();
    Routine ChangeDirectionRoutine();

    template <class B>
    static void Describe(B& b) {
        b.Field("mainModel", &SharkAI::mainModel);
        b.Field("animator", &SharkAI::animator);
        b.Field("isRun", &SharkAI::isRun);
        b.Field("isIdle", &SharkAI::isIdle);
        b.Field("isAttacking", &SharkAI::isAttacking);
        b.Field("moveAside", &SharkAI::moveAside);
        b.Field("canattack", &SharkAI::canattack);
        b.Field("attacker", &SharkAI::attacker);
        b.Field("alarmPlayer", &SharkAI::alarmPlayer);
        b.Field("ignorePlayer", &SharkAI::ignorePlayer);
        b.Field("allowDir", &SharkAI::allowDir);
        b.Field("ignoreYAxis", &SharkAI::ignoreYAxis);
        b.Field("jumpAttack", &SharkAI::jumpAttack);
        b.Field("allowJump", &SharkAI::allowJump);
        b.Field("jumpInProcess", &SharkAI::jumpInProcess);
        b.Field("x", &SharkAI::x);
        b.Field("walkSpeed", &SharkAI::walkSpeed);
        b.Field("runSpeed", &SharkAI::runSpeed);
        b.Field("dist", &SharkAI::dist);
        b.Field("detectRange", &SharkAI::detectRange);
        b.Field("attackDistance", &SharkAI::attackDistance);
        b.Field("attackDelay", &SharkAI::attackDelay);
        b.Field("attackDamage", &SharkAI::attackDamage);
        b.Field("player", &SharkAI::player);
        b.Field("rb", &SharkAI::rb);
        b.Field("next", &SharkAI::next);
        b.Field("rot", &SharkAI::rot);
        b.Field("attackSound", &SharkAI::attackSound);
        b.Method("SearchForPlayer", &SharkAI::SearchForPlayer);
        b.Method("DestroyAfterJump", &SharkAI::DestroyAfterJump);
    }

private:
    void Turn();
    void SetMovement(float value);
    void StepLeap();
    void StepChase();
    // The nearest collider within 7 units ahead that is not part of this creature.
    const RaycastHit* ObstacleAhead();
    std::vector<Collider*> overlap_;
    std::vector<RaycastHit> hits_;
    RaycastHit ahead_;
    Coroutine wander_;
};

// Drive forward at speed `s`: the velocity the water creatures set every physics step.
Vector3 SwimVelocity(const Vector3& forward, float s, float physicsStep);

}  // namespace ls
