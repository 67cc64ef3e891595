/*
 * Holds a target that others may set at any time, as Update reads it anew every frame; without
 * one, the agent keeps its own destination.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshAgent.h"

namespace ls {

// Keeps its navigation agent's destination on `target`.
class NavControllerKit : public Behaviour {
public:
    Ref<Transform> target;
    // Copied from the agent; writing here steers nothing.
    Vector3 destination;
    Ref<NavMeshAgent> agent;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;

    template <class B>
    static void Describe(B& b) {
        b.Field("target", &NavControllerKit::target);
        b.Field("destination", &NavControllerKit::destination);
        b.Field("agent", &NavControllerKit::agent);
    }
};

}  // namespace ls
