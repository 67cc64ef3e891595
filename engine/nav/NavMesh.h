#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace ls {

struct NavMeshHit {
    Vector3 position;
    float distance = Mathf::Infinity;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// Corners of a path over the mesh, start and end included. Reuse one to avoid allocating per query.
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

// Queries on the navigation mesh of the running scene. Without a mesh they find nothing.
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // The mesh point nearest to `sourcePosition`, if one lies within `maxDistance`.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask = AllAreas);
    // A path from the mesh point under `sourcePosition` toward the mesh point nearest to `targetPosition`;
    // partial when the target cannot be reached. False when no path starts there.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
};

}  // namespace ls
