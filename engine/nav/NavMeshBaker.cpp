/*
 * Turns a triangle soup into a tiled Detour navigation mesh by way of Recast's voxel pipeline.
 * Bake filters the triangles, coarsens the cells if the scene is too big, picks a tile grid,
 * estimates the work and refuses excessive scenes, then sorts triangles into tiles. Worker threads
 * build tiles independently from shared read-only input, and the results join the mesh serially
 * afterwards. The order matters, since each step reads what earlier ones wrote into the input, the
 * settings copy or the Recast configuration. Settings are read from JSON and repaired separately;
 * Bake itself does not sanitize what it is given.
 */
#include "engine/nav/NavMeshBaker.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Json.h"

namespace ls {

// Padding would shift the vertices after the first when CollectTriangles casts the array.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Recast as a float array");

// ---------------------------------------------------------------------------------------------------------
// Settings

namespace {
// %g keeps messages short: 0.3 prints as 0.3, not 0.300000.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Logs before assigning, so the message still shows the rejected value.
void Fix(float& v, bool bad, float replacement, const char* key, const char* why) {
    if (!bad) return;
    Debug::LogError(std::string("navigation.") + key + ": " + Num(v) + " " + why + "; using " +
                    Num(replacement));
    v = replacement;
}
}  // namespace

// Repairs fields in place, with one error per replacement. Non-finite values fall back to the
// default, while finite ones out of range mostly move to the nearest allowed value; sizes that
// must be positive go back to their default when zero or negative.
void NavMeshBuildSettings::Sanitize() {
    const NavMeshBuildSettings d;
    // True for infinities as well as NaN.
    auto nan = [](float v) { return !std::isfinite(v); };
    Fix(agentRadius, nan(agentRadius) || agentRadius < 0, nan(agentRadius) ? d.agentRadius : 0.0f,
        "agentRadius", "is not a length of zero or more");
    Fix(agentHeight, nan(agentHeight) || agentHeight <= 0, d.agentHeight, "agentHeight",
        "is not a positive length");
    Fix(agentClimb, nan(agentClimb) || agentClimb < 0, nan(agentClimb) ? d.agentClimb : 0.0f, "agentClimb",
        "is not a length of zero or more");
    Fix(agentSlope, nan(agentSlope), d.agentSlope, "agentSlope", "is not an angle");
    // Runs on the value the line before may have replaced: an infinite slope thus becomes the
    // default, whereas 120 becomes 89 and -5 becomes 0.
    Fix(agentSlope, agentSlope < 0 || agentSlope > 89, std::clamp(agentSlope, 0.0f, 89.0f), "agentSlope",
        "is outside 0 to 89 degrees");
    Fix(cellSize, nan(cellSize) || cellSize <= 0, d.cellSize, "cellSize", "is not a positive length");
    // A second check for sizes that are positive but tiny: 0.001 becomes 0.01, while 0 has already
    // become the default.
    Fix(cellSize, cellSize < 0.01f, 0.01f, "cellSize", "is too fine");
    Fix(cellHeight, nan(cellHeight) || cellHeight <= 0, d.cellHeight, "cellHeight",
        "is not a positive length");
    Fix(cellHeight, cellHeight < 0.01f, 0.01f, "cellHeight", "is too fine");
    Fix(minRegionArea, nan(minRegionArea) || minRegionArea < 0, d.minRegionArea, "minRegionArea",
        "is not an area of zero or more");
    if (tileSize < 16 || tileSize > 1024) {
        int fixed = std::clamp(tileSize, 16, 1024);
        Debug::LogError("navigation.tileSize: " + std::to_string(tileSize) +
                        " is outside 16 to 1024; using " + std::to_string(fixed));
        tileSize = fixed;
    }
}

// Bad entries are reported and skipped one by one, so the remaining keys still apply. Null yields
// the defaults without a message.
NavMeshBuildSettings NavMeshBuildSettings::FromJson(const Json& j) {
    NavMeshBuildSettings s;
    if (j.is_null()) return s;
    if (!j.is_object()) {
        Debug::LogError("The navigation settings are not an object of bake settings; using the defaults");
        return s;
    }
    // One of the two pointers is set; it selects the conversion and the destination in s.
    struct Key {
        const char* name;
        float* f;
        int* i;
    };
    const Key keys[] = {
        {"agentRadius", &s.agentRadius, nullptr},     {"agentHeight", &s.agentHeight, nullptr},
        {"agentClimb", &s.agentClimb, nullptr},       {"agentSlope", &s.agentSlope, nullptr},
        {"cellSize", &s.cellSize, nullptr},           {"cellHeight", &s.cellHeight, nullptr},
        {"minRegionArea", &s.minRegionArea, nullptr}, {"tileSize", nullptr, &s.tileSize}};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Key* k = nullptr;
        for (const Key& c : keys)
            if (it.key() == c.name) k = &c;
        if (!k) {
            Debug::LogError("navigation." + it.key() + ": unknown setting; ignored");
            continue;
        }
        if (!it->is_number()) {
            Debug::LogError("navigation." + it.key() + ": expected a number; using the default");
            continue;
        }
        if (k->f) *k->f = it->get<float>();
        // Rounds instead of truncating: 63.6 becomes 64.
        if (k->i) *k->i = static_cast<int>(std::lround(it->get<double>()));
    }
    // Range checks wait until the keys are read; the type checks above say nothing about the
    // values.
    s.Sanitize();
    return s;
}

// ---------------------------------------------------------------------------------------------------------
// Sources

void NavMeshSource::AddBox(const Vector3& c, const Vector3& size) {
    // Bits 0, 1 and 2 of the corner number pick the positive side in x, y and z: corner 5 is +x,
    // -y, +z. The face table below relies on this numbering.
    const Vector3 h = size * 0.5f;
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i)
        vertices.push_back(
            {c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)});
    // Corners run around the rim of each face, so splitting into 0, 1, 2 and 0, 2, 3 covers it
    // without overlap. {2, 3, 7, 6} is the top: all four have bit 1 set.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces)
        for (int t : {f[0], f[1], f[2], f[0], f[2], f[3]}) indices.push_back(base + t);
}

void NavMeshSource::AddQuad(float minX, float minZ, float maxX, float maxZ, float y) {
    // Indices are offset by the vertices already present, so shapes can be appended to one source.
    // With min below max the winding makes the normal point up.
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({minX, y, minZ});
    vertices.push_back({minX, y, maxZ});
    vertices.push_back({maxX, y, maxZ});
    vertices.push_back({maxX, y, minZ});
    for (int t : {0, 1, 2, 0, 2, 3}) indices.push_back(base + t);
}

// Detour allocates the mesh with its own allocator, so it must go back through dtFreeNavMesh,
// which also frees the tile data the mesh took over in AddTiles.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

// ---------------------------------------------------------------------------------------------------------
// Bake

namespace {

// Carries the Recast free function in the type, so the pointers below release their object on each
// early return of BuildTile.
template <class T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Detour's default filter rejects polygons whose flags share no bit with its include mask, so
// polygons left at 0 could not be found or crossed.
constexpr unsigned short kWalkFlag = 1;

// The usable triangles and, per tile, the triangles overlapping it (tile borders included).
struct Input {
    // Borrowed from the NavMeshSource, which must outlive this and keep its vertex array unchanged
    // during the bake.
    const float* verts = nullptr;
    int nverts = 0;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<int> tileStart;  // tilesX * tilesZ + 1 offsets into tileTris
    std::vector<int> tileTris;
    float bmin[3], bmax[3];
};

// Owns data from BuildTile until AddTiles hands it to the mesh or frees it. Null data without
// failed means a tile with no walkable ground, which is not an error.
struct TileResult {
    unsigned char* data = nullptr;
    int size = 0;
    int polys = 0;
    bool failed = false;
};

// Kept per worker, so the buffers reuse their capacity from tile to tile and need no lock.
struct Scratch {
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

// Voxelises one tile with its border and turns it into Detour tile data (none when nothing is walkable).
bool BuildTile(rcContext& ctx, const Input& in, const rcConfig& base, const NavMeshBuildSettings& s, int tile,
               int tx, int tz, Scratch& scratch, TileResult& out) {
    const int begin = in.tileStart[tile], end = in.tileStart[tile + 1];
    if (begin == end) return true;
    rcConfig cfg = base;
    // The padding makes neighbouring tiles see the same ground across their shared edge. With 64
    // cells of 0.3 and a border of 5, a tile is 19.2 wide and padded by 1.5, so tile 1 covers 17.7
    // to 39.9 from the origin.
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = in.bmin[0] + static_cast<float>(tx) * tileWorld - pad;
    cfg.bmin[1] = in.bmin[1];
    cfg.bmin[2] = in.bmin[2] + static_cast<float>(tz) * tileWorld - pad;
    cfg.bmax[0] = in.bmin[0] + static_cast<float>(tx + 1) * tileWorld + pad;
    cfg.bmax[1] = in.bmax[1];
    cfg.bmax[2] = in.bmin[2] + static_cast<float>(tz + 1) * tileWorld + pad;

    scratch.tris.clear();
    scratch.areas.clear();
    for (int k = begin; k < end; ++k) {
        const int t = in.tileTris[k];
        // Copies the three indices, which still point into the shared vertex array.
        scratch.tris.insert(scratch.tris.end(), in.tris.begin() + 3 * t, in.tris.begin() + 3 * t + 3);
        scratch.areas.push_back(in.areas[t]);
    }
    const int nt = end - begin;

    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    if (!rcRasterizeTriangles(&ctx, in.verts, in.nverts, scratch.tris.data(), scratch.areas.data(), nt, *hf,
                              cfg.walkableClimb))
        return false;
    // This filter can make spans walkable again, such as kerbs within climbing height, while the
    // next two just remove walkability. Run after them, it could restore what they had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return false;
    // The compact copy replaces the heightfield from here on; freeing it early lowers the peak
    // memory while several tiles are built at once.
    hf.reset();
    // Shrinks the ground by the agent radius, so that an agent's centre can stand anywhere on the
    // result. It must precede the distance field and regions, which are computed from the
    // remaining area.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    ContoursPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return false;
    // Nothing walkable survived the filters: success, with no data.
    if (cset->nconts == 0) return true;
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    if (pmesh->npolys == 0) return true;
    if (pmesh->nverts >= 0xffff) return false;  // Detour tiles index vertices with 16 bits
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return false;
    // One kind of ground: area 0 at the default cost, walkable.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;
        pmesh->flags[i] = kWalkFlag;
    }

    // Zeroed, so the off-mesh connection fields stay empty. The pointers are borrowed;
    // dtCreateNavMeshData copies what they refer to, so the Recast meshes may be freed on return.
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts of the same names in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = tx;
    // Detour's second tile coordinate runs along world z.
    p.tileY = tz;
    p.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they match the tile's place in the
    // grid.
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    // Allocates the block with Detour's allocator; out owns it from here, and it must be released
    // with dtFree.
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return false;
    out.polys = pmesh->npolys;
    return true;
}

// Smallest b with 2^b >= v: 1 gives 0, 5 and 8 both give 3.
int CeilLog2(unsigned v) {
    int b = 0;
    while ((1u << b) < v) ++b;
    return b;
}

// Usable triangles: indices in range, finite corners, some area. Bounds cover only these.
void CollectTriangles(const NavMeshSource& src, float agentSlope, Input& in) {
    in.verts = reinterpret_cast<const float*>(src.vertices.data());
    in.nverts = static_cast<int>(src.vertices.size());
    for (int k = 0; k < 3; ++k) {
        // Starts inverted so that the first vertex sets both ends. If no triangle qualifies the
        // bounds stay inverted, which is why Bake stops at a count of 0 before using them.
        in.bmin[k] = std::numeric_limits<float>::max();
        in.bmax[k] = -std::numeric_limits<float>::max();
    }
    // The upward share of a unit normal. A slope limit of 45 degrees gives 0.707: ground tilted by
    // 30 degrees (0.866) is walkable, by 60 (0.5) it is not.
    const float walkableThr = std::cos(agentSlope * Mathf::Deg2Rad);
    const size_t ntri = src.indices.size() / 3;
    in.tris.reserve(ntri * 3);
    in.areas.reserve(ntri);
    for (size_t t = 0; t < ntri; ++t) {
        const int* idx = &src.indices[3 * t];
        // Must come before the vertex reads below; indices come unchecked from the source.
        if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || idx[0] >= in.nverts || idx[1] >= in.nverts ||
            idx[2] >= in.nverts)
            continue;
        const Vector3& a = src.vertices[idx[0]];
        const Vector3& b = src.vertices[idx[1]];
        const Vector3& c = src.vertices[idx[2]];
        if (!a.isFinite() || !b.isFinite() || !c.isFinite()) continue;
        const Vector3 n = Vector3::Cross(b - a, c - a);
        const float len = n.magnitude();
        // Written as a negation so that a NaN length is rejected too.
        if (!(len > 1e-9f)) continue;
        // Steep triangles are kept, marked as not walkable, because walls must still fill voxels
        // and block the space they occupy.
        in.tris.insert(in.tris.end(), idx, idx + 3);
        // Either side up counts: colliders from different sources wind their faces differently.
        in.areas.push_back(std::fabs(n.y) / len > walkableThr ? RC_WALKABLE_AREA : RC_NULL_AREA);
        for (const Vector3* v : {&a, &b, &c})
            for (int k = 0; k < 3; ++k) {
                in.bmin[k] = std::min(in.bmin[k], (*v)[k]);
                in.bmax[k] = std::max(in.bmax[k], (*v)[k]);
            }
    }
}

// Keeps the voxel grid within what one bake can hold, coarsening the cells (one line each).
void FitCells(const Input& in, const NavMeshBuildSettings& asked, NavMeshBuildSettings& s) {
    const double width = in.bmax[0] - in.bmin[0], depth = in.bmax[2] - in.bmin[2];
    constexpr double kMaxCells = double(1 << 26);
    if (width * depth / (double(s.cellSize) * s.cellSize) > kMaxCells) {
        // An area of 10000 by 10000 at cell size 0.1 would need 1e10 columns; the size becomes
        // about 1.222. The factor 1.001 keeps rounding from landing above the limit again.
        s.cellSize = static_cast<float>(std::sqrt(width * depth / kMaxCells)) * 1.001f;
        Debug::Log("The scene is too large for the navigation cellSize " + Num(asked.cellSize) +
                   "; baking with " + Num(s.cellSize));
    }
    // Recast stores span heights in a few bits, up to RC_SPAN_MAX_HEIGHT, so the vertical range
    // has its own limit. The agent height is added as headroom over the highest ground.
    const float rise = in.bmax[1] - in.bmin[1] + s.agentHeight;
    if (rise / s.cellHeight > float(RC_SPAN_MAX_HEIGHT - 1)) {
        s.cellHeight = rise / float(RC_SPAN_MAX_HEIGHT - 1) * 1.001f;
        Debug::Log("The scene is too tall for the navigation cellHeight " + Num(asked.cellHeight) +
                   "; baking with " + Num(s.cellHeight));
    }
}

// Converts world units to cells. Height and radius round up and climb rounds down, so the voxel
// agent is no smaller or nimbler than asked: radius 0.5 at cell size 0.3 becomes 2 cells, climb
// 0.5 at cell height 0.2 becomes 2. Needs the cell sizes FitCells settled on.
rcConfig MakeConfig(const NavMeshBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Recast requires at least 3 here.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // From square units to cells: 2 at cell size 0.5 gives 8. The merge area below is a plain cell
    // count and does not scale with the cell size.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // The outer rim of a padded tile erodes as if the ground ended there. A border wider than the
    // radius keeps that false edge out of the tile proper.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
}

struct TileGrid {
    int tilesX = 1, tilesZ = 1, tileBits = 0;
    float tileWorld = 0;
    int count() const { return tilesX * tilesZ; }
};

// Tiles: fewer, larger ones when the tile count would leave too few bits for polygons.
TileGrid ChooseTiles(const Input& in, int tileSize, rcConfig& cfg) {
    int gw = 0, gh = 0;
    rcCalcGridSize(in.bmin, in.bmax, cfg.cs, &gw, &gh);
    TileGrid g;
    int ts = tileSize;
    for (;;) {
        // Division rounding up: 1000 cells in tiles of 64 give 16. The minimum of 1 covers a scene
        // with no extent on an axis.
        g.tilesX = std::max(1, (gw + ts - 1) / ts);
        g.tilesZ = std::max(1, (gh + ts - 1) / ts);
        g.tileBits = CeilLog2(static_cast<unsigned>(g.tilesX * g.tilesZ));
        // 14 bits for tiles leave 8 of the 22 shared bits, or 256 polygons per tile. Doubling the
        // tile side cuts the count to about a quarter, freeing up to two bits per round.
        if (g.tileBits <= 14) break;
        ts *= 2;
    }
    // Completes cfg, which EstimateCells, SpanOf and BuildTile read; they must run after this.
    // Tiles at the far edge keep the full size and reach past the scene.
    cfg.tileSize = ts;
    cfg.width = cfg.height = ts + 2 * cfg.borderSize;
    g.tileWorld = static_cast<float>(ts) * cfg.cs;
    return g;
}

// A triangle's box on the ground (x and z) and the tiles it is rasterised into (borders included).
struct TriangleSpan {
    // Index 0 is x, index 1 is z.
    float lo[2], hi[2];
    int x0, x1, z0, z1;
};
TriangleSpan SpanOf(const TileGrid& g, const rcConfig& cfg, const Input& in, int t) {
    TriangleSpan r{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                   {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()},
                   0,
                   0,
                   0,
                   0};
    for (int k = 0; k < 3; ++k) {
        const float* v = in.verts + 3 * in.tris[3 * t + k];
        r.lo[0] = std::min(r.lo[0], v[0]);
        r.hi[0] = std::max(r.hi[0], v[0]);
        r.lo[1] = std::min(r.lo[1], v[2]);
        r.hi[1] = std::max(r.hi[1], v[2]);
    }
    // One cell more than the padding in BuildTile, against rounding: an extra triangle costs
    // little, but one left out would leave a hole at the tile's edge.
    const float pad = static_cast<float>(cfg.borderSize + 1) * cfg.cs;
    auto cell = [&](float v, float origin, int n) {
        // Padding pushes outer triangles off the grid, and a point exactly on the far edge would
        // fall in tile n; clamping brings both back.
        return std::clamp(static_cast<int>(std::floor((v - origin) / g.tileWorld)), 0, n - 1);
    };
    r.x0 = cell(r.lo[0] - pad, in.bmin[0], g.tilesX);
    r.x1 = cell(r.hi[0] + pad, in.bmin[0], g.tilesX);
    r.z0 = cell(r.lo[1] - pad, in.bmin[2], g.tilesZ);
    r.z1 = cell(r.hi[1] + pad, in.bmin[2], g.tilesZ);
    return r;
}

// The bake's work in cells, without visiting a tile: every cell of each tile a triangle reaches, and what
// Recast's rasteriser walks for each triangle (its area on the ground and a cell per row and column, more
// by the share a tile's border repeats). Stacked or overlapping ground counts once per triangle, as it is
// rasterised once per triangle.
double EstimateCells(const TileGrid& g, const rcConfig& cfg, const Input& in) {
    // Share of work repeated by borders: tiles of 64 with a border of 5 are 74 wide, so 5476 /
    // 4096, about 1.34.
    const double side = cfg.width, repeat = side * side / (double(cfg.tileSize) * cfg.tileSize);
    const double perCell = 1.0 / (double(cfg.cs) * cfg.cs);
    double cells = 0, pairs = 0;
    for (int t = 0; t < static_cast<int>(in.areas.size()); ++t) {
        const TriangleSpan r = SpanOf(g, cfg, in, t);
        const float* a = in.verts + 3 * in.tris[3 * t];
        const float* b = in.verts + 3 * in.tris[3 * t + 1];
        const float* c = in.verts + 3 * in.tris[3 * t + 2];
        // Half the cross product in x and z. It is 0 for a vertical wall, which then counts
        // through its extent below.
        const double ground =
            std::fabs(double(b[0] - a[0]) * (c[2] - a[2]) - double(c[0] - a[0]) * (b[2] - a[2])) / 2;
        const double across = (double(r.hi[0]) - r.lo[0] + double(r.hi[1]) - r.lo[1]) / cfg.cs;
        const double tiles = double(r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1);
        cells += (ground * perCell + across + 1) * repeat + tiles;
        pairs += tiles;
    }
    // Several triangles can share a tile, so pairs overstates the tiles in use; the grid's total
    // caps it.
    return cells + std::min(pairs, double(g.count())) * side * side;
}

// Triangles per tile, in two passes over a flat array.
void AssignTriangles(const TileGrid& g, const rcConfig& cfg, Input& in) {
    const int ntiles = g.count(), ntris = static_cast<int>(in.areas.size());
    // Counts go one slot late so that the running sum turns them into offsets: counts 2, 0, 3 are
    // stored as 0, 2, 0, 3 and become 0, 2, 2, 5. Tile 1 is then the empty range 2 to 2.
    in.tileStart.assign(ntiles + 1, 0);
    for (int t = 0; t < ntris; ++t) {
        const TriangleSpan r = SpanOf(g, cfg, in, t);
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) ++in.tileStart[z * g.tilesX + x + 1];
    }
    for (int i = 0; i < ntiles; ++i) in.tileStart[i + 1] += in.tileStart[i];
    in.tileTris.resize(in.tileStart[ntiles]);
    // A separate write position per tile, as BuildTile still needs the offsets in tileStart. The
    // pass below must visit the same tiles as the first one, or the slots would not match the
    // counts.
    std::vector<int> cursor(in.tileStart.begin(), in.tileStart.end() - 1);
    for (int t = 0; t < ntris; ++t) {
        const TriangleSpan r = SpanOf(g, cfg, in, t);
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) in.tileTris[cursor[z * g.tilesX + x]++] = t;
    }
}

// Every tile, on up to 16 worker threads.
std::vector<TileResult> BuildTiles(const Input& in, const rcConfig& cfg, const NavMeshBuildSettings& s,
                                   const TileGrid& g) {
    const int ntiles = g.count();
    // Sized before the threads start and not resized after. A worker writes just the elements
    // whose index it drew from next, so no lock is needed.
    std::vector<TileResult> results(ntiles);
    std::atomic<int> next{0};
    auto worker = [&] {
        // One context per worker, with Recast's logging and timers off.
        rcContext ctx(false);
        Scratch scratch;
        // Drawing indices one at a time balances the load, since tiles differ widely in cost.
        for (int i = next++; i < ntiles; i = next++) {
            if (!BuildTile(ctx, in, cfg, s, i, i % g.tilesX, i / g.tilesX, scratch, results[i])) {
                results[i].failed = true;
                // Nulling the data after freeing it makes AddTiles count this tile as failed once
                // and move on.
                if (results[i].data) dtFree(results[i].data);
                results[i].data = nullptr;
            }
        }
    };
    // hardware_concurrency may return 0, which becomes 1. The grid has at least one tile, so the
    // upper bound is not below the lower.
    const int threads =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(ntiles, 16));
    if (threads == 1) {
        worker();
    } else {
        std::vector<std::thread> pool;
        pool.reserve(threads);
        for (int i = 0; i < threads; ++i) pool.emplace_back(worker);
        // The workers hold references to locals of this function, so they must finish before it
        // returns.
        for (auto& t : pool) t.join();
    }
    return results;
}

// Tiles go in serially and in a fixed order, so a bake does not depend on thread timing.
void AddTiles(std::vector<TileResult>& results, int maxPolys, dtNavMesh& mesh, NavMeshBakeStats& stats) {
    for (TileResult& r : results) {
        if (r.failed) ++stats.failedTiles;
        if (!r.data) continue;
        // Polygon numbers beyond maxPolys would spill into the tile bits of a reference. addTile
        // takes ownership of the data just on success, so both rejections free it here.
        if (r.polys > maxPolys ||
            dtStatusFailed(mesh.addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(r.data);
            ++stats.failedTiles;
            continue;
        }
        ++stats.tilesBuilt;
        stats.polygons += r.polys;
    }
    if (stats.failedTiles > 0)
        Debug::LogError(std::to_string(stats.failedTiles) + " of " + std::to_string(results.size()) +
                        " navigation tiles could not be baked");
}

}  // namespace

// Returns null when there are no usable triangles, too much work, a failed setup or no tile built.
NavMeshPtr NavMeshBaker::Bake(const NavMeshSource& src, const NavMeshBuildSettings& settings,
                              NavMeshBakeStats* statsOut) {
    const auto t0 = std::chrono::steady_clock::now();
    NavMeshBakeStats stats;
    // FitCells may coarsen this copy; the caller's settings stay as asked and appear in its
    // messages.
    NavMeshBuildSettings s = settings;
    // Wraps the returns so that the time and the statistics gathered so far reach the caller even
    // when the bake gives up.
    auto finish = [&](NavMeshPtr mesh) {
        stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (statsOut) *statsOut = stats;
        return mesh;
    };

    Input in;
    CollectTriangles(src, s.agentSlope, in);
    stats.triangles = static_cast<int>(in.areas.size());
    if (stats.triangles == 0) return finish(nullptr);
    FitCells(in, settings, s);
    rcConfig cfg = MakeConfig(s);
    const TileGrid grid = ChooseTiles(in, s.tileSize, cfg);
    stats.tilesX = grid.tilesX;
    stats.tilesZ = grid.tilesZ;
    // FitCells bounds the area; this bounds the time, which stacked or overlapping ground would otherwise
    // multiply (minutes for a hostile scene).
    stats.cells = EstimateCells(grid, cfg, in);
    if (stats.cells > NavMeshBaker::kMaxCells) {
        Debug::LogError("The navigation bake would voxelise " + Num(float(stats.cells)) +
                        " cells, more than " + Num(float(NavMeshBaker::kMaxCells)) +
                        "; the scene has no navigation mesh");
        return finish(nullptr);
    }
    // Comes after the work limit because the tile lists grow with the triangle and tile pairs,
    // which that limit keeps in check.
    AssignTriangles(grid, cfg, in);

    dtNavMeshParams np{};
    // The same origin BuildTile measures tiles from; a different one would make lookups by
    // position miss the tiles.
    rcVcopy(np.orig, in.bmin);
    np.tileWidth = grid.tileWorld;
    np.tileHeight = grid.tileWorld;
    // 100 tiles need 7 bits, giving room for 128 tiles of up to 32768 polygons.
    np.maxTiles = 1 << grid.tileBits;
    np.maxPolys = 1 << (22 - grid.tileBits);  // tile and polygon bits leave 10 for the salt of 32-bit refs
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&np))) {
        Debug::LogError("Could not set up a navigation mesh of " + std::to_string(grid.count()) + " tiles");
        return finish(nullptr);
    }
    std::vector<TileResult> results = BuildTiles(in, cfg, s, grid);
    AddTiles(results, np.maxPolys, *mesh, stats);
    // Failed tiles leave gaps in an otherwise usable mesh, so the bake gives up just when none was
    // added.
    if (stats.tilesBuilt == 0) return finish(nullptr);
    return finish(std::move(mesh));
}

}  // namespace ls
