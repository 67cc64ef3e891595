/*
 * Turns triangle data, given as arrays or as the name of a primitive mesh, into a static-style
 * Bullet triangle shape, world triangles and bounds. All three start from LocalMesh, so they agree
 * on the source. Bad triangles are dropped one by one rather than failing the whole mesh, and the
 * hash tells when the shape data has changed.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/internal/Bt.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

using namespace physics_detail;

void MeshCollider::LocalMesh(std::vector<Vector3>& verts, std::vector<int>& tris) const {
    // Either array being non-empty rules out the named mesh, even if the other is empty.
    if (!vertices.empty() || !triangles.empty()) {
        verts = vertices;
        tris = triangles;
        return;
    }
    if (!PrimitiveMesh(mesh, verts, tris)) {
        verts.clear();
        tris.clear();
    }
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& outVerts, std::vector<int>& outIdx) const {
    std::vector<Vector3> verts;
    std::vector<int> tris;
    LocalMesh(verts, tris);
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // Taken before appending, so new indices skip the vertices already there: with 8 present,
    // triangle 0, 1, 2 becomes 8, 9, 10.
    const int base = static_cast<int>(outVerts.size());
    const int n = static_cast<int>(verts.size());
    for (const Vector3& v : verts) outVerts.push_back(m.MultiplyPoint3x4(v));
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        int a = tris[t], b = tris[t + 1], c = tris[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        outIdx.insert(outIdx.end(), {base + a, base + b, base + c});
    }
}

Bounds MeshCollider::WorldBounds() const {
    std::vector<Vector3> verts;
    std::vector<int> tris;
    LocalMesh(verts, tris);
    const Matrix4x4& m = transform()->localToWorldMatrix();
    if (verts.empty()) return Bounds(m.GetPosition(), Vector3::zero());
    Vector3 mn = m.MultiplyPoint3x4(verts[0]), mx = mn;
    for (const Vector3& v : verts) {
        Vector3 w = m.MultiplyPoint3x4(v);
        mn = Vector3::Min(mn, w);
        mx = Vector3::Max(mx, w);
    }
    return Bounds::FromMinMax(mn, mx);
}

uint64_t MeshCollider::ShapeHash() const {
    // Array contents are not hashed, only sizes and addresses, so an edit in place shows up only
    // through shapeEdits_, which MarkShapeChanged raises.
    uint64_t h = HashFloats({static_cast<float>(vertices.size()), static_cast<float>(triangles.size()),
                             static_cast<float>(mesh.size()), static_cast<float>(shapeEdits_)});
    auto ptr = [](const void* p) {
        auto u = reinterpret_cast<uintptr_t>(p);
        return static_cast<float>(u & 0xffffff) + static_cast<float>((u >> 24) & 0xffffff) * 3.0f;
    };
    h = HashFloats({ptr(vertices.data()), ptr(triangles.data())}, h);
    for (char ch : mesh) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    return h;
}

bool MeshCollider::BuildShape(ShapeBuild& out, const Vector3& scale) const {
    std::vector<Vector3> verts;
    std::vector<int> tris;
    LocalMesh(verts, tris);
    if (verts.empty() && triangles.empty() && !mesh.empty()) {
        Debug::LogError(Label() + ": unknown mesh \"" + mesh + "\"; the collider is left out");
        return false;
    }
    const int n = static_cast<int>(verts.size());
    out.vertexData.reserve(verts.size() * 3);
    for (const Vector3& v : verts) {
        // Scale is baked into the vertices, so the shape itself carries none.
        Vector3 s = Vector3::Scale(v, scale);
        out.vertexData.insert(out.vertexData.end(), {s.x, s.y, s.z});
    }
    int skipped = 0;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        int a = tris[t], b = tris[t + 1], c = tris[t + 2];
        bool ok = a >= 0 && b >= 0 && c >= 0 && a < n && b < n && c < n;
        if (ok) {
            Vector3 pa = Vector3::Scale(verts[a], scale), pb = Vector3::Scale(verts[b], scale),
                    pc = Vector3::Scale(verts[c], scale);
            // The squared cross product is the square of twice the area. Legs of 0.001 at a right
            // angle give 1e-12 and pass; legs of 0.0001 give 1e-16 and are dropped.
            ok = Finite(pa) && Finite(pb) && Finite(pc) &&
                 Vector3::Cross(pb - pa, pc - pa).sqrMagnitude() > 1e-14f;
        }
        if (!ok) {
            ++skipped;
            continue;
        }
        out.indexData.insert(out.indexData.end(), {a, b, c});
    }
    // One or two leftover indices count as one skipped triangle, matching the rounded-up total in
    // the log: 7 indices make 3.
    if (tris.size() % 3 != 0) ++skipped;
    if (out.indexData.empty()) {
        Debug::LogError(Label() + ": the mesh has no usable triangle; the collider is left out");
        return false;
    }
    if (skipped > 0)
        Debug::LogError(Label() + ": skipped " + std::to_string(skipped) +
                        " degenerate or out-of-range triangles of " + std::to_string((tris.size() + 2) / 3));
    // Bullet keeps these pointers and does not copy the arrays, so both vectors must be complete
    // by now and outlive the shape without reallocating.
    out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out.indexData.size() / 3), out.indexData.data(), 3 * static_cast<int>(sizeof(int)),
        n, out.vertexData.data(), 3 * static_cast<int>(sizeof(btScalar)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
    out.concave = true;
    return true;
}

LS_COMPONENT(MeshCollider);

}  // namespace ls
