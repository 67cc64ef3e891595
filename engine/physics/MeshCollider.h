#pragma once
#include <string>

#include "engine/physics/Collider.h"

namespace ls {

// A static triangle mesh in the object's local space: either `vertices` and `triangles` (three indices
// per triangle), or, when those are empty, a primitive mesh by name ("Cube", "Plane", "Quad"). Moves
// only as a kinematic or static collider; a rigid body does not simulate it.
class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::string mesh;

    // The local triangles the collider uses (the arrays, or the named primitive's).
    void LocalMesh(std::vector<Vector3>& verts, std::vector<int>& tris) const;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    template <class B>
    static void Describe(B& b) {
        Collider::Describe(b);
        b.Field("vertices", &MeshCollider::vertices);
        b.Field("triangles", &MeshCollider::triangles);
        b.Field("mesh", &MeshCollider::mesh);
    }

protected:
    Bounds WorldBounds() const override;
    bool BuildShape(physics_detail::ShapeBuild& out, const Vector3& scale) const override;
    uint64_t ShapeHash() const override;
};

}  // namespace ls
