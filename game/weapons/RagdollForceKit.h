#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ls {

// Launches a ragdoll: every rigid body below (and on) its object starts with one velocity.
class RagdollForceKit : public Behaviour {
public:
    Vector3 startingVelocity;

    void Start() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("startingVelocity", &RagdollForceKit::startingVelocity);
    }
};

}  // namespace ls
