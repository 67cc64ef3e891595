/*
 * Describes a box collider by two reflected fields, from which its triangles, bounds, physics
 * shape and hash are made.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace ls {

// A box of `size` around `center`, both in the object's local space.
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    template <class B>
    static void Describe(B& b) {
        Collider::Describe(b);
        b.Field("center", &BoxCollider::center);
        b.Field("size", &BoxCollider::size);
    }

protected:
    Bounds WorldBounds() const override;
    bool BuildShape(physics_detail::ShapeBuild& out, const Vector3& scale) const override;
    // Covers both fields that BuildShape reads; a new field that changes the shape belongs here
    // and in Describe too.
    uint64_t ShapeHash() const override {
        return HashFloats({center.x, center.y, center.z, size.x, size.y, size.z});
    }
};

}  // namespace ls
