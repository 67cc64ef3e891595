/*
 * Turns simple shapes into triangle lists and answers small geometric questions about them. The
 * two append functions add to the caller's arrays and offset their indices by the vertices already
 * there, so several shapes can share one mesh, while PrimitiveMesh clears its arrays first. The
 * remaining functions compute bounds, closest points and usable capsule sizes from their arguments
 * and keep no state.
 */
#include "engine/physics/internal/Geometry.h"

#include <cmath>

#include "engine/core/Debug.h"

namespace ls::physics_detail {

void AppendBox(std::vector<Vector3>& v, std::vector<int>& idx, const Matrix4x4& m, const Vector3& center,
               const Vector3& size) {
    const int base = static_cast<int>(v.size());
    const Vector3 h = size * 0.5f;
    // With size (2, 2, 2) around the origin, corner 5 (binary 101) becomes (1, -1, 1) before `m`
    // is applied.
    for (int i = 0; i < 8; ++i) {
        Vector3 c{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        v.push_back(m.MultiplyPoint3x4(center + c));
    }
    // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z; two triangles per face.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        // Each quad is fanned from its first corner: 0, 2, 6, 4 gives triangles 0-2-6 and 0-6-4.
        for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) idx.push_back(base + k);
    }
}

void AppendCapsule(std::vector<Vector3>& v, std::vector<int>& idx, const Vector3& a, const Vector3& b,
                   float r) {
    constexpr int kAround = 8;
    constexpr int kCapRings = 2;
    Vector3 axis = b - a;
    float len = axis.magnitude();
    // A zero-length segment has no direction, so up is used instead of dividing by zero.
    Vector3 up = len > 1e-6f ? axis / len : Vector3::up();
    // The cross product shrinks to nothing when both vectors are nearly parallel, so a steep axis
    // is crossed with right instead of up.
    Vector3 side = std::fabs(up.y) < 0.9f ? Vector3::Cross(up, Vector3::up()).normalized()
                                          : Vector3::Cross(up, Vector3::right()).normalized();
    Vector3 fwd = Vector3::Cross(up, side);
    const int base = static_cast<int>(v.size());
    // Rings from the bottom pole to the top pole: bottom cap rings, equator at a, equator at b, top cap.
    v.push_back(a - up * r);
    int rings = 0;
    auto ring = [&](const Vector3& c, float ringRadius, float along) {
        for (int i = 0; i < kAround; ++i) {
            float t = static_cast<float>(i) / kAround * 2.0f * Mathf::PI;
            v.push_back(c + (side * std::cos(t) + fwd * std::sin(t)) * ringRadius + up * along);
        }
        ++rings;
    };
    // Rings by polar angle from each pole; the equator rings sit at a and at b.
    for (int k = 1; k <= kCapRings + 1; ++k) {
        // With r = 1, k = 1 is 30 degrees: ring radius 0.5, 0.87 below a. k = 3 is 90 degrees: the
        // full radius, level with a.
        float th = static_cast<float>(k) / (kCapRings + 1) * 0.5f * Mathf::PI;
        ring(a, r * std::sin(th), -r * std::cos(th));
    }
    // Counts down so that rings keep rising from a to b; the stitching below joins neighbours in
    // the order they were added.
    for (int k = kCapRings + 1; k >= 1; --k) {
        if (k == kCapRings + 1 && len <= 1e-6f) continue;  // a sphere shares its equator
        float th = static_cast<float>(k) / (kCapRings + 1) * 0.5f * Mathf::PI;
        ring(b, r * std::sin(th), r * std::cos(th));
    }
    v.push_back(b + up * r);
    const int top = static_cast<int>(v.size()) - 1;
    // The added 1 skips the bottom pole, and the modulo makes segment 8 reuse vertex 0, which
    // closes the ring.
    auto at = [&](int ringIndex, int i) { return base + 1 + ringIndex * kAround + (i % kAround); };
    for (int i = 0; i < kAround; ++i) {
        idx.insert(idx.end(), {base, at(0, i + 1), at(0, i)});
        idx.insert(idx.end(), {top, at(rings - 1, i), at(rings - 1, i + 1)});
    }
    for (int k = 0; k + 1 < rings; ++k)
        for (int i = 0; i < kAround; ++i) {
            idx.insert(idx.end(), {at(k, i), at(k, i + 1), at(k + 1, i + 1)});
            idx.insert(idx.end(), {at(k, i), at(k + 1, i + 1), at(k + 1, i)});
        }
}

Bounds TransformBounds(const Matrix4x4& m, const Vector3& localMin, const Vector3& localMax) {
    Vector3 c = m.MultiplyPoint3x4((localMin + localMax) * 0.5f);
    Vector3 h = (localMax - localMin) * 0.5f;
    Vector3 e;
    // Absolute matrix entries add up the furthest reach on each world axis. A unit cube turned 45
    // degrees about y gets x extent 0.707 * 0.5 + 0.707 * 0.5 = 0.707.
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m(row, 0)) * h.x + std::fabs(m(row, 1)) * h.y + std::fabs(m(row, 2)) * h.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float d = Vector3::Dot(ab, ab);
    if (d < 1e-12f) return a;
    // For a = (0, 0, 0), b = (10, 0, 0) and p = (12, 3, 0), 120 / 100 = 1.2 is clamped to 1, so
    // the answer is b.
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / d);
    return a + ab * t;
}

bool PrimitiveMesh(const std::string& name, std::vector<Vector3>& verts, std::vector<int>& tris) {
    verts.clear();
    tris.clear();
    if (name == "Cube") {
        AppendBox(verts, tris, Matrix4x4::identity(), {}, Vector3::one());
        return true;
    }
    if (name == "Plane" || name == "Quad") {
        // Plane: 10 x 10 in x-z facing up; Quad: 1 x 1 in x-y facing -z.
        const bool plane = name == "Plane";
        const float h = plane ? 5.0f : 0.5f;
        for (int i = 0; i < 4; ++i) {
            float u = (i & 1) ? h : -h, w = (i & 2) ? h : -h;
            verts.push_back(plane ? Vector3{u, 0, w} : Vector3{u, w, 0});
        }
        tris = {0, 2, 3, 0, 3, 1};
        return true;
    }
    return false;
}

void UsableCapsule(const std::string& label, float radius, float height, float& rad, float& hgt) {
    rad = radius;
    hgt = height;
    if (rad <= 0) {
        rad = 1e-3f;
        Debug::LogError(label + ": radius " + std::to_string(radius) + " is not positive; clamped to 0.001");
    }
    // Runs after the radius is settled, so radius -1 with height 0 ends as 0.001 and 0.002, with
    // two error lines.
    if (hgt < 2.0f * rad) {
        Debug::LogError(label + ": height " + std::to_string(height) + " is shorter than the diameter " +
                        std::to_string(2.0f * rad) + "; raised to it");
        hgt = 2.0f * rad;
    }
}

}  // namespace ls::physics_detail
