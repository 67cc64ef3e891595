#pragma once
// The crowd both busy-frame benchmarks put on the mesh: creatures that chase a quarry and civilians that
// walk between spots, and the ground under a point.
#include <cmath>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls::bench {

// The ground under (x, z).
inline Vector3 Ground(float x, float z) {
    RaycastHit hit;
    if (Physics::Raycast({x, 500, z}, Vector3::down(), hit, 1000)) return hit.point;
    return {x, 0, z};
}

// Tells its agent where the quarry is every frame.
class CrowdChaser : public Behaviour {
public:
    void Update() override {
        if (agent && quarry) agent->SetDestination(quarry->position());
    }
    NavMeshAgent* agent = nullptr;
    Transform* quarry = nullptr;
};
LS_COMPONENT(CrowdChaser);

// Walks to the next of its spots on arrival.
class CrowdWalker : public Behaviour {
public:
    void Update() override {
        if (!agent || agent->pathPending() || agent->remainingDistance() > 1.0f) return;
        ++leg;
        const float a = 2.399963f * static_cast<float>(seed * 7 + leg);  // golden angle: spread spots
        const float r = 10.0f + 25.0f * std::fmod(0.618034f * static_cast<float>(leg + seed), 1.0f);
        agent->SetDestination(Ground(r * std::cos(a), 40 + r * std::sin(a)));
    }
    NavMeshAgent* agent = nullptr;
    int seed = 0;
    int leg = 0;
};
LS_COMPONENT(CrowdWalker);

}  // namespace ls::bench
