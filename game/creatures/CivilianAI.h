#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"

namespace ls {

// A civilian (or a vehicle driven as one) walking the children of `waypoint` in order by rigid-body
// velocity. It holds its heading and waypoint during the bullet camera's slow motion and is frozen with
// every civilian by the NPC registry.
class CivilianAI : public Behaviour {
public:
    Ref<Animator> animator;
    Ref<GameObject> waypoint;
    float minDistance = 1;
    float speed = 4;
    bool useYAxis = false;
    bool loop = true;
    Ref<Rigidbody> rb;
    int points = 0;
    int count = 0;
    Ref<Transform> target;
    Quaternion rot;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SetTarget();
    // Rigid body kinematic, animator and this component off; UnFreeze puts back what Freeze found.
    void Freeze();
    void UnFreeze();

    template <class B>
    static void Describe(B& b) {
        b.Field("animator", &CivilianAI::animator);
        b.Field("waypoint", &CivilianAI::waypoint);
        b.Field("minDistance", &CivilianAI::minDistance);
        b.Field("speed", &CivilianAI::speed);
        b.Field("useYAxis", &CivilianAI::useYAxis);
        b.Field("loop", &CivilianAI::loop);
        b.Field("rb", &CivilianAI::rb);
        b.Field("points", &CivilianAI::points);
        b.Field("count", &CivilianAI::count);
        b.Field("target", &CivilianAI::target);
        b.Field("rot", &CivilianAI::rot);
        b.Method("SetTarget", &CivilianAI::SetTarget);
        b.Method("Freeze", &CivilianAI::Freeze);
        b.Method("UnFreeze", &CivilianAI::UnFreeze);
    }

private:
    void SetMove(bool move);
    struct FrozenState {
        bool kinematic = false, animatorEnabled = false, enabled = false;
    };
    FrozenState beforeFreeze_;
    bool frozen_ = false;
};

}  // namespace ls
