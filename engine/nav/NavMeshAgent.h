#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/Codec.h"

struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace ls {

class NavigationWorld;

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance,
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance,
};
template <>
struct EnumNames<ObstacleAvoidanceType> {
    static constexpr std::array<const char*, 5> names{
        "NoObstacleAvoidance", "LowQualityObstacleAvoidance", "MedQualityObstacleAvoidance",
        "GoodQualityObstacleAvoidance", "HighQualityObstacleAvoidance"};
};

// Moves its object along the navigation mesh toward a destination, avoiding other agents. The agent
// owns its object's position (and heading) while enabled: it writes them after the Update hooks of every
// frame. Moving the object from game code places the agent there.
class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;           // units per second
    float angularSpeed = 120.0f;  // degrees per second, turning toward the movement
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool autoBraking = true;  // slow down so as to stop at the stopping distance
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    bool updateRotation = true;
    // Halts movement along the path (the agent brakes with its acceleration) and keeps the path.
    bool isStopped = false;

    ~NavMeshAgent() override;

    // Heads for the point of the mesh nearest to `target`. False when the agent is not on a mesh or no
    // mesh point is near the target.
    bool SetDestination(const Vector3& target);
    // The point the agent heads for; its own position when it has none.
    Vector3 destination() const;
    void setDestination(const Vector3& target) { SetDestination(target); }
    // Clears the destination; the agent brakes to a stop.
    void ResetPath();
    // Moves the agent (and its object) to the mesh point nearest to `position`, without a path.
    bool Warp(const Vector3& position);

    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    Vector3 desiredVelocity() const;
    // Path length left to the destination; infinite while the first path is being computed.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const;
    // The simulated position on the mesh.
    Vector3 nextPosition() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("speed", &NavMeshAgent::speed);
        b.Field("angularSpeed", &NavMeshAgent::angularSpeed);
        b.Field("acceleration", &NavMeshAgent::acceleration);
        b.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
        b.Field("radius", &NavMeshAgent::radius);
        b.Field("height", &NavMeshAgent::height);
        b.Field("autoBraking", &NavMeshAgent::autoBraking);
        b.Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType);
        b.Field("updateRotation", &NavMeshAgent::updateRotation);
        b.Method("ResetPath", &NavMeshAgent::ResetPath);
    }

private:
    friend class NavigationWorld;
    // Called by the navigation world around each crowd step.
    void BeforeStep();
    void AfterStep(float dt);
    // Follows a move of the object made by game code since the agent last wrote it.
    void FollowTransform();
    // Asks the crowd for a path to the target, finding the target's mesh point again when `resnap`.
    void RequestTarget(bool resnap);
    void FillParams(dtCrowdAgentParams& p);
    dtCrowdAgent* crowdAgent() const;

    NavigationWorld* nav_ = nullptr;  // set while registered
    int crowdIndex_ = -1;
    bool registered_ = false;
    bool hasDestination_ = false;
    bool pathReady_ = false;
    bool warnedOffMesh_ = false;
    bool warnedSize_ = false;
    Vector3 requested_;  // as given to SetDestination
    Vector3 target_;     // on the mesh
    unsigned targetRef_ = 0;
    Vector3 written_;  // the object's position as the agent last left it
    float remaining_ = 0;
};

}  // namespace ls
