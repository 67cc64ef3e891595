/*
 * Supplies a sphere in the forms the collider base asks for: a Bullet shape, world bounds and
 * triangles. Bounds and triangles come from worldCenter and worldRadius, while BuildShape works
 * from the scale passed to it and checks the fields first.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/internal/Bt.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

using namespace physics_detail;

Vector3 SphereCollider::worldCenter() const {
    return transform()->TransformPoint(center);
}
float SphereCollider::worldRadius() const {
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 under scale (1, 3, 2) gives
    // 1.5.
    return std::fabs(radius) * MaxAbs(transform()->lossyScale());
}

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 c = worldCenter();
    // A capsule whose two ends coincide is a sphere.
    AppendCapsule(vertices, indices, c, c, worldRadius());
}

Bounds SphereCollider::WorldBounds() const {
    float r = worldRadius();
    return Bounds(worldCenter(), Vector3(r, r, r) * 2.0f);
}

bool SphereCollider::BuildShape(ShapeBuild& out, const Vector3& scale) const {
    if (!Finite(center) || !Finite(radius)) {
        Debug::LogError(Label() + ": center or radius is not a number; the collider is left out");
        return false;
    }
    float r = radius;
    if (r <= 0) {
        r = 1e-3f;
        Debug::LogError(Label() + ": radius " + std::to_string(radius) +
                        " is not positive; clamped to 0.001");
    }
    // The second floor catches a tiny or zero scale, which would otherwise undo the clamp above.
    r = std::fmax(r * MaxAbs(scale), 1e-4f);
    out.shape = std::make_unique<btSphereShape>(r);
    out.offset = Vector3::Scale(center, scale);
    out.volume = 4.18879f * r * r * r;
    return true;
}

LS_COMPONENT(SphereCollider);

}  // namespace ls
