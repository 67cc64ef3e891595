#pragma once
#include "engine/physics/Collider.h"

namespace ls {

// A capsule around `center` along a local axis (`direction` 0 = x, 1 = y, 2 = z). `height` is the full
// length, caps included; a height below the diameter is raised to it.
class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    // World end points of the core segment and the world radius.
    void WorldSegment(Vector3& a, Vector3& b, float& r) const;

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    template <class B>
    static void Describe(B& b) {
        Collider::Describe(b);
        b.Field("center", &CapsuleCollider::center);
        b.Field("radius", &CapsuleCollider::radius);
        b.Field("height", &CapsuleCollider::height);
        b.Field("direction", &CapsuleCollider::direction);
    }

protected:
    Bounds WorldBounds() const override;
    bool BuildShape(physics_detail::ShapeBuild& out, const Vector3& scale) const override;
    uint64_t ShapeHash() const override {
        return HashFloats({center.x, center.y, center.z, radius, height, static_cast<float>(direction)});
    }
};

}  // namespace ls
