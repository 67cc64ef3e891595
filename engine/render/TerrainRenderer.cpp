#include "engine/render/TerrainRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace ls {

namespace {
// The collider's own guards on its grid, so both draw and collide over the same samples.
constexpr int kMinSamples = 2, kMaxSamples = 4097;
constexpr float kMinSize = 1e-3f;
float GridSize(float v) {
    return std::isfinite(v) && v > kMinSize ? v : kMinSize;
}
}  // namespace

void TerrainRenderer::Awake() {
    Rebuild();
}

void TerrainRenderer::Rebuild() {
    const TerrainCollider* terrain = GetComponent<TerrainCollider>();
    if (!terrain) return;
    const int n = std::clamp(terrain->resolution, kMinSamples, kMaxSamples);

    std::vector<float> heights(static_cast<size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) heights[static_cast<size_t>(z) * n + x] = terrain->GetHeight(x, z);
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    const float low = *lo, span = *hi - *lo;

    // Colours by height within this terrain, so a low field still spans every band; then each vertex
    // takes its sample's true height.
    std::vector<float> relative(heights.size());
    for (size_t i = 0; i < heights.size(); ++i) relative[i] = span > 0 ? (heights[i] - low) / span : 0.0f;
    Mesh::HeightFieldOptions options;
    options.heightColors = heightColors;
    auto m = Mesh::BuildHeightField(relative, n, n, {GridSize(terrain->width), 1, GridSize(terrain->length)},
                                    options);
    for (size_t i = 0; i < heights.size(); ++i) m->vertices[i].y = heights[i];
    // The collider splits each cell from (x, z + 1) to (x + 1, z); the builder uses the other diagonal.
    m->triangles.clear();
    m->triangles.reserve(static_cast<size_t>(n - 1) * (n - 1) * 6);
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            const int a = z * n + x, b = a + n, c = a + 1, d = b + 1;
            m->triangles.insert(m->triangles.end(), {a, b, c, c, b, d});
        }
    m->name = gameObject()->name() + " terrain";
    m->RecalculateNormals();
    m->UploadMeshData();
    mesh_ = m;

    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    filter->mesh = mesh_;
    if (!GetComponent<MeshRenderer>()) gameObject()->AddComponent<MeshRenderer>();
}

LS_COMPONENT(TerrainRenderer);

}  // namespace ls
