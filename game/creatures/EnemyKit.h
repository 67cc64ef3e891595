/*
 * Holds the settings and running state of the wanderer. Start fills the component references, and
 * Update does the rest, with GroundCheck telling it whether gravity still has to build up. The
 * timer, the state and the target are drawn together and stay fixed until the next draw.
 */
#pragma once
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/CharacterController.h"

namespace ls {

// A simple wandering creature on a character controller: now and then it picks a point around the world
// origin and runs to it, or stands.
class EnemyKit : public Behaviour {
public:
    float GravityMult = 1;
    float Slip = 10;
    // Vertical part of `moveDirection`, so it is multiplied by `Speed` as well when the creature
    // moves.
    float fallvelocity = 0;
    Vector3 moveDirection;
    // Start looks this up only when it is not set; `characterController` is looked up regardless.
    Ref<Animation> animation;
    float Speed = 3;
    // Half the side of the square: 200 gives x and z from -200 to 200.
    float PatolDistance = 200;
    float AiDelayMax = 10;
    float AiDelayMin = 1;
    Vector3 targetPosition;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    int state = 0;
    // Seconds to the next draw; starting at 0 makes the first Update draw.
    float timethink = 0;
    Ref<CharacterController> characterController;
    float DistanceToGround = 0.1f;
    bool isGrounded = false;

    void Start() override;
    void Update() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("GravityMult", &EnemyKit::GravityMult);
        b.Field("Slip", &EnemyKit::Slip);
        b.Field("fallvelocity", &EnemyKit::fallvelocity);
        b.Field("moveDirection", &EnemyKit::moveDirection);
        b.Field("animation", &EnemyKit::animation);
        b.Field("Speed", &EnemyKit::Speed);
        b.Field("PatolDistance", &EnemyKit::PatolDistance);
        b.Field("AiDelayMax", &EnemyKit::AiDelayMax);
        b.Field("AiDelayMin", &EnemyKit::AiDelayMin);
        b.Field("targetPosition", &EnemyKit::targetPosition);
        b.Field("RunPose", &EnemyKit::RunPose);
        b.Field("IdlePose", &EnemyKit::IdlePose);
        b.Field("state", &EnemyKit::state);
        b.Field("timethink", &EnemyKit::timethink);
        b.Field("characterController", &EnemyKit::characterController);
        b.Field("DistanceToGround", &EnemyKit::DistanceToGround);
        b.Field("isGrounded", &EnemyKit::isGrounded);
    }

private:
    bool GroundCheck() const;
};

}  // namespace ls
