#include "engine/physics/BoxCollider.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/internal/Bt.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

using namespace physics_detail;

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    AppendBox(vertices, indices, transform()->localToWorldMatrix(), center, Abs(size));
}

Bounds BoxCollider::WorldBounds() const {
    Vector3 h = Abs(size) * 0.5f;
    return TransformBounds(transform()->localToWorldMatrix(), center - h, center + h);
}

bool BoxCollider::BuildShape(ShapeBuild& out, const Vector3& scale) const {
    if (!Finite(center) || !Finite(size)) {
        Debug::LogError(Label() + ": center or size is not a number; the collider is left out");
        return false;
    }
    // A negative side is a mirrored box, as bounds() and the baked triangles read it; a zero side is
    // made thin rather than flat, which Bullet cannot collide with.
    Vector3 s = Abs(size);
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) {
        for (int i = 0; i < 3; ++i) s[i] = std::fmax(s[i], 1e-3f);
        Debug::LogError(Label() + ": size has a zero or negative side; using " + std::to_string(s.x) + ", " +
                        std::to_string(s.y) + ", " + std::to_string(s.z));
    }
    Vector3 half = Abs(Vector3::Scale(s, scale)) * 0.5f;
    for (int i = 0; i < 3; ++i) half[i] = std::fmax(half[i], 1e-4f);
    out.shape = std::make_unique<btBoxShape>(ToBt(half));
    out.offset = Vector3::Scale(center, scale);
    out.volume = 8.0f * half.x * half.y * half.z;
    return true;
}

LS_COMPONENT(BoxCollider);

}  // namespace ls
