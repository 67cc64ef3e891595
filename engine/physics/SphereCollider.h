#pragma once
#include "engine/physics/Collider.h"

namespace ls {

// A sphere around `center` (local space); the radius grows with the largest axis of the lossy scale.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    // World centre and radius.
    Vector3 worldCenter() const;
    float worldRadius() const;

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    template <class B>
    static void Describe(B& b) {
        Collider::Describe(b);
        b.Field("center", &SphereCollider::center);
        b.Field("radius", &SphereCollider::radius);
    }

protected:
    Bounds WorldBounds() const override;
    bool BuildShape(physics_detail::ShapeBuild& out, const Vector3& scale) const override;
    uint64_t ShapeHash() const override { return HashFloats({center.x, center.y, center.z, radius}); }
};

}  // namespace ls
