#pragma once
// Shape surfaces as world triangles and small geometric helpers shared by the colliders.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"

namespace ls::physics_detail {

// Box of `size` around `center` in the frame of `m` (scale and rotation applied): 8 corners, 12 triangles.
void AppendBox(std::vector<Vector3>& v, std::vector<int>& idx, const Matrix4x4& m, const Vector3& center,
               const Vector3& size);
// Capsule around the segment a-b (a sphere when a == b), coarse: 8 segments around, 2 rings per cap.
void AppendCapsule(std::vector<Vector3>& v, std::vector<int>& idx, const Vector3& a, const Vector3& b,
                   float r);
// World bounds of a local box under `m`.
Bounds TransformBounds(const Matrix4x4& m, const Vector3& localMin, const Vector3& localMax);
Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);
// Largest absolute component.
inline float MaxAbs(const Vector3& s) {
    return std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
}
inline Vector3 Abs(const Vector3& s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// A capsule's radius and height made usable: a radius that is not positive becomes 0.001, a height shorter
// than the diameter is raised to it; each change is one error line naming `label`.
void UsableCapsule(const std::string& label, float radius, float height, float& rad, float& hgt);

// The primitive meshes a MeshCollider may name; false when the name is unknown.
bool PrimitiveMesh(const std::string& name, std::vector<Vector3>& verts, std::vector<int>& tris);

}  // namespace ls::physics_detail
