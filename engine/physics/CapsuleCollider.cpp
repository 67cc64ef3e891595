/*
 * Turns a capsule's local radius, height and axis into world triangles, bounds and a Bullet shape.
 * ScaledDims is the shared scaling rule, so these agree under uneven scale; triangles and bounds
 * both start from WorldSegment, while BuildShape also reports and repairs unusable values.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/internal/Bt.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

using namespace physics_detail;

namespace {
// Radius and full height after scale, for an axis index already checked.
void ScaledDims(float radius, float height, int axis, const Vector3& scale, float& r, float& h) {
    Vector3 s = Abs(scale);
    // The cross-section stays round, so the larger of the two sideways scales wins. Radius 0.5 and
    // height 2 along y with scale (2, 3, 1) give r = 1 and h = 6.
    float across = axis == 0 ? std::fmax(s.y, s.z) : axis == 1 ? std::fmax(s.x, s.z) : std::fmax(s.x, s.y);
    r = std::fabs(radius) * across;
    h = std::fmax(std::fabs(height) * s[axis], 2.0f * r);
}
}  // namespace

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& r) const {
    // The same fallback to y as in BuildShape, which is where it is logged.
    int axis = (direction >= 0 && direction <= 2) ? direction : 1;
    float h;
    ScaledDims(radius, height, axis, transform()->lossyScale(), r, h);
    Vector3 c = transform()->TransformPoint(center);
    Vector3 localAxis;
    localAxis[axis] = 1;
    Vector3 dir = transform()->rotation() * localAxis;
    // The caps take r off each end: h = 6 and r = 1 leave 2 each way. A sphere gives 0, and both
    // ends meet.
    float half = std::fmax(h * 0.5f - r, 0.0f);
    a = c - dir * half;
    b = c + dir * half;
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    AppendCapsule(vertices, indices, a, b, r);
}

Bounds CapsuleCollider::WorldBounds() const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Bounds out = Bounds::FromMinMax(Vector3::Min(a, b), Vector3::Max(a, b));
    // Growing the segment's box by the radius covers the round caps in any rotation.
    out.extents += Vector3(r, r, r);
    return out;
}

bool CapsuleCollider::BuildShape(ShapeBuild& out, const Vector3& scale) const {
    if (!Finite(center) || !Finite(radius) || !Finite(height)) {
        Debug::LogError(Label() + ": center, radius or height is not a number; the collider is left out");
        return false;
    }
    int axis = direction;
    if (axis < 0 || axis > 2) {
        axis = 1;
        Debug::LogError(Label() + ": direction " + std::to_string(direction) +
                        " is not 0, 1 or 2; using 1 (y)");
    }
    float rad, hgt;
    UsableCapsule(Label(), radius, height, rad, hgt);
    float r, h;
    ScaledDims(rad, hgt, axis, scale, r, h);
    r = std::fmax(r, 1e-4f);
    // Bullet takes the length between the cap centres, not the full height. Raising r to its
    // minimum can push 2r above h, hence the clamp.
    float cylinder = std::fmax(h - 2.0f * r, 0.0f);
    if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1)
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    out.offset = Vector3::Scale(center, scale);
    // A cylinder plus one whole sphere made of the two caps.
    out.volume = 3.14159265f * r * r * (cylinder + 4.0f / 3.0f * r);
    return true;
}

LS_COMPONENT(CapsuleCollider);

}  // namespace ls
