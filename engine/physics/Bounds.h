/*
 * Axis-aligned box used for overlap, containment, distance and ray tests. Only centre and
 * half-size are stored; corners are worked out on demand, and the growing methods go through
 * SetMinMax to turn new corners back into that form.
 */
#pragma once
#include <cmath>
#include <utility>

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace ls {

// Axis-aligned box in world space, kept as centre and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size along each axis

    constexpr Bounds() = default;
    // From the centre and the full size along each axis (not the half-size that `extents` keeps).
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
        Bounds b;
        b.SetMinMax(mn, mx);
        return b;
    }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Expects mn <= mx on each axis; swapped corners give negative extents, and Contains then
    // fails for any point. Corners (0,0,0) and (4,2,2) give extents (2,1,1) and centre (2,1,1).
    void SetMinMax(const Vector3& mn, const Vector3& mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    // The present box is kept, so a box built from points should start at one of them.
    void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // `amount` is added to the full size: Expand(1) moves each face out by 0.5.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }

    // Boundaries included.
    bool Contains(const Vector3& p) const {
        Vector3 d = p - center;
        return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        // Boxes that only touch count as intersecting.
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // Clamps each axis on its own; a point inside comes back unchanged, up to rounding.
    Vector3 ClosestPoint(const Vector3& p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }
    float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

    // Slab test. `distance` is where the ray enters the box, 0 when it starts inside.
    bool IntersectRay(const Ray& ray, float& distance) const {
        Vector3 mn = min(), mx = max();
        // Starting at 0 leaves out what lies behind the origin: a box wholly behind has a negative
        // tFar and fails.
        float tNear = 0.0f, tFar = INFINITY;
        for (int a = 0; a < 3; ++a) {
            float o = ray.origin[a], d = ray.direction[a];
            // Parallel to this pair of faces: dividing would blow up, so the ray only has to start
            // between them.
            if (std::fabs(d) < 1e-12f) {
                if (o < mn[a] || o > mx[a]) return false;
                continue;
            }
            float t1 = (mn[a] - o) / d, t2 = (mx[a] - o) / d;
            if (t1 > t2) std::swap(t1, t2);
            // The ray is inside the box from the last entry to the first exit. From x = 0 along
            // +x, a box from 2 to 4 gives 2 and 4, so distance is 2, counted in lengths of
            // `direction`.
            tNear = std::fmax(tNear, t1);
            tFar = std::fmin(tFar, t2);
            if (tNear > tFar) return false;
        }
        distance = tNear;
        return true;
    }
    bool IntersectRay(const Ray& ray) const {
        float d;
        return IntersectRay(ray, d);
    }

    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

}  // namespace ls
