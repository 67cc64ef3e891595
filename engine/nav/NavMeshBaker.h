#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/reflect/Field.h"

class dtNavMesh;

namespace ls {

// How a navigation mesh is voxelised and which agent it is made for. Lengths in world units, the slope
// in degrees. Scenes set these under the settings key "navigation".
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    int tileSize = 128;          // cells along a tile's side
    float minRegionArea = 2.0f;  // smaller islands are dropped (square units)

    // Reads the "navigation" object of a scene's settings. Each bad value is logged in one line and
    // replaced by its default (or clamped); unknown keys are logged and ignored.
    static NavMeshBuildSettings FromJson(const Json& navigation);
    // Clamps values a bake cannot use, logging one line per value changed.
    void Sanitize();
};

// World-space triangles to bake from. Winding does not matter.
struct NavMeshSource {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Appends an axis-aligned box (all six faces).
    void AddBox(const Vector3& center, const Vector3& size);
    // Appends a flat rectangle at height y spanning [minX, maxX] x [minZ, maxZ].
    void AddQuad(float minX, float minZ, float maxX, float maxZ, float y);
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavMeshBakeStats {
    int triangles = 0;  // usable input triangles
    int tilesX = 0, tilesZ = 0;
    int tilesBuilt = 0;  // tiles holding polygons
    int polygons = 0;
    int failedTiles = 0;
    bool fromCache = false;
    double seconds = 0;
    double cells = 0;  // the bake's work: cells voxelised over every tile, once per triangle covering them
};

// Builds a tiled Detour mesh with Recast, one tile per worker thread at a time.
class NavMeshBaker {
public:
    // The most work one bake takes on (NavMeshBakeStats::cells); a larger one is refused with one line.
    static constexpr double kMaxCells = double(1 << 27);
    // Returns null when nothing in the source is walkable or the bake is too large. `settings` should be
    // sanitised.
    static NavMeshPtr Bake(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                           NavMeshBakeStats* stats = nullptr);
};

}  // namespace ls
