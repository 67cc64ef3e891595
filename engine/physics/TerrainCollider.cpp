/*
 * Treats a square grid of height samples as ground, with its corner at the local origin and x and
 * z running along width and length. Point sampling, triangles and bounds all read through
 * GetHeight, which applies heightScale; BuildShape instead copies unscaled heights and gives the
 * scale to Bullet. The sampled surface, the triangles and the Bullet shape split each cell along
 * the same diagonal, and a change to one must be made in all three.
 */
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/internal/Bt.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

using namespace physics_detail;

namespace {
constexpr float kMinSize = 1e-3f;
// Zero, negative and non-finite sizes become kMinSize, so dividing by the result is always
// possible.
float Size(float v) {
    return std::isfinite(v) && v > kMinSize ? v : kMinSize;
}
// Only non-finite values are replaced; zero flattens the terrain and a negative scale turns it
// upside down.
float Scale(float v) {
    return std::isfinite(v) ? v : 1.0f;
}
}  // namespace

int TerrainCollider::Samples() const {
    // At least 2 samples a side means at least one cell, so the divisions by n - 1 elsewhere
    // cannot hit zero.
    return resolution < 2 ? 2 : (resolution > 4097 ? 4097 : resolution);
}

float TerrainCollider::GetHeight(int x, int z) const {
    const int n = Samples();
    // Indices outside the grid take the nearest edge sample. Rows run along x: with n = 3, sample
    // (1, 2) is heights[7].
    x = x < 0 ? 0 : (x >= n ? n - 1 : x);
    z = z < 0 ? 0 : (z >= n ? n - 1 : z);
    size_t i = static_cast<size_t>(z) * n + x;
    float h = i < heights.size() ? heights[i] : 0.0f;
    return std::isfinite(h) ? h * Scale(heightScale) : 0.0f;
}

float TerrainCollider::SampleHeight(const Vector3& worldPosition) const {
    const int n = Samples();
    Vector3 local = transform()->InverseTransformPoint(worldPosition);
    // Converts to grid units: width 10 with 5 samples puts local x 3.75 at 1.5, which is cell 1
    // with fx 0.5.
    float gx = Mathf::Clamp(local.x / Size(width) * (n - 1), 0.0f, static_cast<float>(n - 1));
    float gz = Mathf::Clamp(local.z / Size(length) * (n - 1), 0.0f, static_cast<float>(n - 1));
    // On the far edge gx equals n - 1, where no cell starts; using the last cell with fx = 1 keeps
    // x + 1 inside the grid.
    int x = std::min(static_cast<int>(gx), n - 2), z = std::min(static_cast<int>(gz), n - 2);
    float fx = gx - x, fz = gz - z;
    float a = GetHeight(x, z), b = GetHeight(x, z + 1), c = GetHeight(x + 1, z), d = GetHeight(x + 1, z + 1);
    // Picks the triangle on either side of the b-c diagonal, where both formulas agree. With a =
    // 0, b = 0, c = 2, d = 4, the point (0.25, 0.25) gives 0.5 and (0.75, 0.75) gives 2.5.
    float h =
        fx + fz <= 1.0f ? a + (c - a) * fx + (b - a) * fz : d + (b - d) * (1.0f - fx) + (c - d) * (1.0f - fz);
    Vector3 onSurface{local.x, h, local.z};
    return transform()->TransformPoint(onSurface).y;
}

void TerrainCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const int n = Samples();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const float dx = Size(width) / (n - 1), dz = Size(length) / (n - 1);
    // The caller's vector may already hold vertices, so new indices start after them.
    const int base = static_cast<int>(vertices.size());
    vertices.reserve(vertices.size() + static_cast<size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) vertices.push_back(m.MultiplyPoint3x4({x * dx, GetHeight(x, z), z * dz}));
    indices.reserve(indices.size() + static_cast<size_t>(n - 1) * (n - 1) * 6);
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            // For n = 3 and base 0, cell (1, 0) yields triangles 1, 4, 2 and 2, 4, 5; this order
            // makes them face local +y.
            int a = base + z * n + x, b = a + n, c = a + 1, d = b + 1;
            indices.insert(indices.end(), {a, b, c, c, b, d});
        }
}

Bounds TerrainCollider::WorldBounds() const {
    const int n = Samples();
    // Starts from a real sample, not 0, so a plateau at height 5 does not get bounds reaching down
    // to 0.
    float lo = GetHeight(0, 0), hi = lo;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            float h = GetHeight(x, z);
            lo = std::fmin(lo, h);
            hi = std::fmax(hi, h);
        }
    return TransformBounds(transform()->localToWorldMatrix(), {0, lo, 0}, {Size(width), hi, Size(length)});
}

uint64_t TerrainCollider::ShapeHash() const {
    // The samples themselves are not hashed; the array's address, its size and shapeEdits_ stand
    // for them, so a height written in place goes unnoticed unless shapeEdits_ changes. The
    // address is split into 24-bit pieces because a float holds integers exactly only up to that
    // size.
    auto u = reinterpret_cast<uintptr_t>(heights.data());
    return HashFloats({width, length, static_cast<float>(resolution), heightScale,
                       static_cast<float>(heights.size()), static_cast<float>(shapeEdits_),
                       static_cast<float>(u & 0xffffff), static_cast<float>((u >> 24) & 0xffffff)});
}

bool TerrainCollider::BuildShape(ShapeBuild& out, const Vector3& scale) const {
    const int n = Samples();
    if (resolution != n || !(std::isfinite(width) && width > kMinSize) ||
        !(std::isfinite(length) && length > kMinSize) || !std::isfinite(heightScale))
        Debug::LogError(Label() + ": resolution, width, length or heightScale out of range; using " +
                        std::to_string(n) + " samples, " + std::to_string(Size(width)) + " x " +
                        std::to_string(Size(length)) + ", height scale " +
                        std::to_string(Scale(heightScale)));
    const size_t count = static_cast<size_t>(n) * n;
    if (!heights.empty() && heights.size() != count)
        Debug::LogError(Label() + ": " + std::to_string(heights.size()) + " heights for " +
                        std::to_string(count) + " samples; missing ones read as 0");
    // Bullet keeps a pointer to these heights and does not copy them, so the array must live as
    // long as the shape and not be resized after it is built.
    out.heightData.resize(count);
    int bad = 0;
    float lo = 0, hi = 0;
    for (size_t i = 0; i < count; ++i) {
        float h = i < heights.size() ? heights[i] : 0.0f;
        if (!std::isfinite(h)) {
            ++bad;
            h = 0;
        }
        out.heightData[i] = h;
        if (i == 0 || h < lo) lo = h;
        if (i == 0 || h > hi) hi = h;
    }
    if (bad) Debug::LogError(Label() + ": " + std::to_string(bad) + " heights are not numbers; read as 0");
    // The 1 makes y the up axis, and false keeps the quad edges unflipped, which gives the b-c
    // diagonal.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(n, n, out.heightData.data(), lo, hi, 1, false);
    const float dx = Size(width) / (n - 1), dz = Size(length) / (n - 1), hs = Scale(heightScale);
    // Bullet spaces samples one unit apart, so the cell size goes in here, along with the height
    // scale left out of heightData.
    shape->setLocalScaling(btVector3(dx * scale.x, hs * scale.y, dz * scale.z));
    // Precomputes height ranges for blocks of cells so ray tests can skip them; it reads the
    // samples, so they must be filled in by now.
    shape->buildAccelerator();
    out.shape = std::move(shape);
    // Bullet centres the field on its bounds; our origin is the grid corner at height 0.
    out.offset = Vector3::Scale({Size(width) * 0.5f, (lo + hi) * 0.5f * hs, Size(length) * 0.5f}, scale);
    out.concave = true;
    return true;
}

LS_COMPONENT(TerrainCollider);

}  // namespace ls
