// Builders of the primitive meshes and of height-field terrain meshes.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

namespace ls {

namespace {

// Adds a triangle wound clockwise as seen from the side `outward` points to; slivers are dropped.
void AddTriangle(Mesh& m, int a, int b, int c, const Vector3& outward) {
    // In this left-handed space the cross product of a clockwise triangle's edges points at the
    // viewer, so a negative dot product means the order is reversed. In BuildQuad the first cross
    // product points to +z but `outward` is -z, so a, b, c is stored as a, c, b.
    Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    // The squared length is four times the squared area, so triangles under about 5e-8 square
    // units go. This removes the collapsed half of the quads at the poles of spheres and capsules.
    if (face.sqrMagnitude() < 1e-14f) return;
    if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

// Quad of four vertices in order around its edge.
void AddQuad(Mesh& m, int a, int b, int c, int d, const Vector3& outward) {
    // Each half is oriented and size-tested on its own, so a quad with two coinciding corners
    // still yields its one real triangle.
    AddTriangle(m, a, b, c, outward);
    AddTriangle(m, a, c, d, outward);
}

// Grows the three arrays in step, since per-vertex arrays of unequal length fail Validate, and
// returns the new vertex's index.
int AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<int>(m.vertices.size()) - 1;
}

// One row of a surface of revolution about y: height, radius and the profile's outward normal.
struct ProfileRow {
    float y, r;
    Vector2 normal;  // (radial, y)
    float v;
};

void Lathe(Mesh& m, const std::vector<ProfileRow>& rows, int segments) {
    const int base = m.vertexCount();
    // A row has segments + 1 vertices: the last lies on the first but has u = 1 instead of 0, so
    // the texture does not run backwards across the seam. A default sphere has 17 rows of 25, or
    // 425 vertices.
    for (const ProfileRow& row : rows)
        for (int s = 0; s <= segments; ++s) {
            float a = Mathf::PI * 2.0f * s / segments;
            float ca = std::cos(a), sa = std::sin(a);
            Vector3 n = Vector3(ca * row.normal.x, row.normal.y, sa * row.normal.x).normalized();
            AddVertex(m, {ca * row.r, row.y, sa * row.r}, n, {static_cast<float>(s) / segments, row.v});
        }
    const int stride = segments + 1;
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // With 24 segments the stride is 25, so the first quad joins vertices 0, 1, 26 and 25,
            // in order around its edge as AddQuad needs.
            int a = base + static_cast<int>(r) * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
            Vector3 out = m.normals[a] + m.normals[b] + m.normals[c] + m.normals[d];
            AddQuad(m, a, b, c, d, out);
        }
}

// Flat disc at height y facing `up` (+1 or -1).
void Cap(Mesh& m, float y, float radius, int segments, float up) {
    Vector3 n(0, up, 0);
    // The disc has its own rim vertices instead of sharing the side's, because their normals point
    // along y and not outwards; sharing would smooth the hard edge.
    int centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    int first = m.vertexCount();
    for (int s = 0; s <= segments; ++s) {
        float a = Mathf::PI * 2.0f * s / segments;
        AddVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n,
                  {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) AddTriangle(m, centre, first + s, first + s + 1, n);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->UploadMeshData();
    return m;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::BuildCube(Vector3 size) {
    auto m = std::make_shared<Mesh>();
    const Vector3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes.
    const Vector3 faces[6][3] = {{Vector3::forward(), Vector3::right(), Vector3::up()},
                                 {Vector3::back(), Vector3::right(), Vector3::up()},
                                 {Vector3::up(), Vector3::right(), Vector3::forward()},
                                 {Vector3::down(), Vector3::right(), Vector3::forward()},
                                 {Vector3::right(), Vector3::forward(), Vector3::up()},
                                 {Vector3::left(), Vector3::forward(), Vector3::up()}};
    for (const auto& f : faces) {
        const Vector3 &n = f[0], &u = f[1], &v = f[2];
        int idx[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int c = 0; c < 4; ++c) {
            // The corner lies on a cube from -1 to 1 and is then scaled by the half size: for size
            // (2, 1, 1) the first corner (-1, -1, 1) becomes (-1, -0.5, 0.5). Faces share no
            // vertices, 24 in all, so each keeps a flat normal and a full texture square.
            Vector3 p = n + u * corners[c][0] + v * corners[c][1];
            idx[c] = AddVertex(*m, Vector3::Scale(p, h), n,
                               {(corners[c][0] + 1) * 0.5f, (corners[c][1] + 1) * 0.5f});
        }
        AddQuad(*m, idx[0], idx[1], idx[2], idx[3], n);
    }
    return Finish(m, "Cube");
}

std::shared_ptr<Mesh> Mesh::BuildSphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    std::vector<ProfileRow> rows;
    for (int r = 0; r <= rings; ++r) {
        // The pole rows have radius about 0 but still one vertex per column, so u stays correct in
        // the triangles that meet there.
        float t = Mathf::PI * r / rings;  // from the top pole down
        rows.push_back({std::cos(t) * radius,
                        std::sin(t) * radius,
                        {std::sin(t), std::cos(t)},
                        1.0f - static_cast<float>(r) / rings});
    }
    Lathe(*m, rows, segments);
    return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Mesh::BuildCapsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    // Half the length of the straight middle part, 0.5 by default. If the height is less than
    // twice the radius it is 0, and the result is a sphere of the given radius, taller than asked.
    const float half = std::fmax(0.0f, height * 0.5f - radius);
    std::vector<ProfileRow> rows;
    const float total = 2 * half + 2 * radius;
    // Spreads v by height, not by row, so the texture is not squeezed in the caps: by default the
    // top pole gets 1, the upper equator 0.75 and the lower one 0.25.
    auto vOf = [&](float y) { return (y + half + radius) / total; };
    for (int r = 0; r <= rings; ++r) {  // top hemisphere, pole to equator
        float t = Mathf::PI * 0.5f * r / rings;
        float y = half + std::cos(t) * radius;
        rows.push_back({y, std::sin(t) * radius, {std::sin(t), std::cos(t)}, vOf(y)});
    }
    // The equator is added a second time, lower by the straight part, and Lathe joins the two
    // equator rows into the side wall. With no straight part they coincide and AddTriangle drops
    // the quads between them.
    for (int r = 0; r <= rings; ++r) {  // bottom hemisphere, equator to pole
        float t = Mathf::PI * 0.5f + Mathf::PI * 0.5f * r / rings;
        float y = -half + std::cos(t) * radius;
        rows.push_back({y, std::sin(t) * radius, {std::sin(t), std::cos(t)}, vOf(y)});
    }
    Lathe(*m, rows, segments);
    return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> Mesh::BuildCylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    // Two rows with purely radial normals make the open side; the caps close it.
    Lathe(*m, {{h, radius, {1, 0}, 1}, {-h, radius, {1, 0}, 0}}, segments);
    Cap(*m, h, radius, segments, 1);
    Cap(*m, -h, radius, segments, -1);
    return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::BuildPlane(float size, int cells) {
    auto m = std::make_shared<Mesh>();
    const int n = cells + 1;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            AddVertex(*m, {(u - 0.5f) * size, 0, (v - 0.5f) * size}, Vector3::up(), {u, v});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            int a = z * n + x;
            AddQuad(*m, a, a + 1, a + n + 1, a + n, Vector3::up());
        }
    return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Mesh::BuildQuad(float size) {
    auto m = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    const Vector3 n = Vector3::back();
    int a = AddVertex(*m, {-h, -h, 0}, n, {0, 0});
    int b = AddVertex(*m, {h, -h, 0}, n, {1, 0});
    int c = AddVertex(*m, {h, h, 0}, n, {1, 1});
    int d = AddVertex(*m, {-h, h, 0}, n, {0, 1});
    AddQuad(*m, a, b, c, d, n);
    return Finish(m, "Quad");
}

std::shared_ptr<Mesh> Mesh::BuildHeightField(const std::vector<float>& heights, int columns, int rows,
                                             Vector3 size, const HeightFieldOptions& options) {
    auto m = std::make_shared<Mesh>();
    // Too small a grid or too few heights gives an empty mesh, not null; this also keeps the
    // divisions by columns - 1 and rows - 1 from being by zero.
    if (columns < 2 || rows < 2 || heights.size() < static_cast<size_t>(columns) * rows)
        return Finish(m, "Terrain");
    const bool perSample = options.sampleColors.size() >= heights.size();
    const auto& bands = options.heightColors;
    auto bandColor = [&](float h) {
        if (bands.empty()) return Color::white();
        if (bands.size() == 1) return bands[0];
        // With three bands, height 0.75 gives t = 1.5, halfway between bands 1 and 2. The limit on
        // i lets height 1 blend fully into the last band without reading past it.
        float t = Mathf::Clamp01(h) * (bands.size() - 1);
        size_t i = std::min(static_cast<size_t>(t), bands.size() - 2);
        return Color::Lerp(bands[i], bands[i + 1], t - i);
    };
    m->vertices.reserve(heights.size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const size_t i = static_cast<size_t>(r) * columns + c;
            float u = static_cast<float>(c) / (columns - 1), v = static_cast<float>(r) / (rows - 1);
            m->vertices.push_back({u * size.x, heights[i] * size.y, v * size.z});
            m->uv.push_back({u, v});
            m->colors.push_back(perSample ? options.sampleColors[i] : bandColor(heights[i]));
        }
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            int a = r * columns + c;
            AddQuad(*m, a, a + 1, a + columns + 1, a + columns, Vector3::up());
        }
    // Has to follow the triangle loop, because the normals are averaged from the faces; the
    // vertices above were added without any.
    m->RecalculateNormals();
    return Finish(m, "Terrain");
}

}  // namespace ls
