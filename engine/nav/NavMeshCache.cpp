#include "engine/nav/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace ls {

namespace {
constexpr char kMagic[8] = {'L', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kVersion = 1;
constexpr uint64_t kMaxFile = uint64_t(1) << 30;

// FNV-1a over eight bytes at a time: terrain sources run to megabytes.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; p += 8, n -= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            h = (h ^ w) * 1099511628211ull;
            h ^= h >> 29;
        }
        for (; n > 0; ++p, --n) h = (h ^ *p) * 1099511628211ull;
    }
};

template <class T>
void Put(std::vector<unsigned char>& out, const T& v) {
    const size_t at = out.size();
    out.resize(at + sizeof v);
    std::memcpy(out.data() + at, &v, sizeof v);
}

// Reads from a byte range that every read checks.
struct Reader {
    const unsigned char* p;
    size_t left;
    template <class T>
    bool Get(T& v) {
        if (left < sizeof v) return false;
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        left -= sizeof v;
        return true;
    }
};

// Detour trusts every count and index in a tile: it lays its arrays over the bytes by the header's counts
// and follows indices unchecked. So a tile is checked whole before Detour sees it.
constexpr int kMaxCacheTiles = 1 << 14;  // the baker keeps 14 bits for tiles
constexpr int kMaxCount = 1 << 20;

size_t Align4(size_t n) {
    return (n + 3) & ~size_t(3);
}

// Coordinates within a range whose squared distances stay far from overflow: Detour's nearest-point search
// keeps no point at all when every distance comes out infinite.
bool Finite(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!(std::fabs(v[i]) <= 2e7f)) return false;
    return true;
}

// Queries visit every grid cell their box covers: tiles narrower than the baker ever makes (16 cells of
// 0.01) would make a query of a few units walk millions of cells.
bool ValidParams(const dtNavMeshParams& p) {
    constexpr float kMinTile = 0.16f, kMaxTile = 1e6f, kMaxOrigin = 1e7f;
    for (float v : p.orig)
        if (!(std::fabs(v) <= kMaxOrigin)) return false;
    return p.tileWidth >= kMinTile && p.tileWidth <= kMaxTile && p.tileHeight >= kMinTile &&
           p.tileHeight <= kMaxTile && p.maxTiles >= 1 && p.maxTiles <= kMaxCacheTiles && p.maxPolys >= 1 &&
           p.maxPolys <= (1 << 22);
}

// The byte size Detour derives from the header's counts (as dtNavMesh::addTile lays the tile out).
size_t TileSize(const dtMeshHeader& h) {
    return Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * h.vertCount) +
           Align4(sizeof(dtPoly) * h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount) +
           Align4(sizeof(dtPolyDetail) * h.detailMeshCount) + Align4(sizeof(float) * 3 * h.detailVertCount) +
           Align4(4 * size_t(h.detailTriCount)) + Align4(sizeof(dtBVNode) * h.bvNodeCount) +
           Align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
}

bool ValidHeader(const dtMeshHeader& h, size_t size, const dtNavMeshParams& params) {
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    for (int c : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                  h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
        if (c < 0 || c > kMaxCount) return false;
    // Detour threads a free list through the links (the last is written unconditionally) and indexes
    // vertices with 16 bits.
    if (h.maxLinkCount < 1 || h.vertCount > 0xffff || h.polyCount > params.maxPolys) return false;
    // Off-mesh links are the last polygons: Detour links connection i to polygon offMeshBase + i.
    if (h.offMeshBase < 0 || int64_t(h.offMeshBase) + h.offMeshConCount > h.polyCount) return false;
    if (TileSize(h) != size) return false;
    if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) || h.bvQuantFactor <= 0)
        return false;
    for (float v : {h.walkableHeight, h.walkableRadius, h.walkableClimb})
        if (!std::isfinite(v) || v < 0) return false;
    for (int k = 0; k < 3; ++k)
        if (!(h.bmin[k] <= h.bmax[k]) || (h.bmax[k] - h.bmin[k]) * h.bvQuantFactor > 65535.0f) return false;
    // Where the grid puts the tile: within a tile's width of its own cell.
    if (h.x < 0 || h.y < 0 || h.x > (1 << 16) || h.y > (1 << 16) || h.layer < 0 || h.layer > 255)
        return false;
    const float x0 = params.orig[0] + static_cast<float>(h.x) * params.tileWidth;
    const float z0 = params.orig[2] + static_cast<float>(h.y) * params.tileHeight;
    return h.bmin[0] >= x0 - params.tileWidth && h.bmax[0] <= x0 + 2 * params.tileWidth &&
           h.bmin[2] >= z0 - params.tileHeight && h.bmax[2] <= z0 + 2 * params.tileHeight;
}

// Every index a query or addTile follows stays inside its array.
bool ValidContents(const unsigned char* data, const dtMeshHeader& h) {
    const unsigned char* d = data + Align4(sizeof(dtMeshHeader));
    auto take = [&d](size_t bytes) {
        const unsigned char* at = d;
        d += Align4(bytes);
        return at;
    };
    // The tile's bytes come from dtAlloc (aligned), so each array may be read in place.
    const auto* verts = reinterpret_cast<const float*>(take(sizeof(float) * 3 * h.vertCount));
    const auto* polys = reinterpret_cast<const dtPoly*>(take(sizeof(dtPoly) * h.polyCount));
    take(sizeof(dtLink) * h.maxLinkCount);
    const auto* details =
        reinterpret_cast<const dtPolyDetail*>(take(sizeof(dtPolyDetail) * h.detailMeshCount));
    const auto* detailVerts = reinterpret_cast<const float*>(take(sizeof(float) * 3 * h.detailVertCount));
    const auto* detailTris = take(4 * size_t(h.detailTriCount));
    const auto* nodes = reinterpret_cast<const dtBVNode*>(take(sizeof(dtBVNode) * h.bvNodeCount));
    const auto* cons =
        reinterpret_cast<const dtOffMeshConnection*>(take(sizeof(dtOffMeshConnection) * h.offMeshConCount));

    if (!Finite(verts, 3 * size_t(h.vertCount)) || !Finite(detailVerts, 3 * size_t(h.detailVertCount)))
        return false;
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        const bool link = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        if (p.getType() > DT_POLYTYPE_OFFMESH_CONNECTION) return false;
        if (link ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)) return false;
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return false;
            const unsigned short n = p.neis[j];
            if (n != 0 && !(n & DT_EXT_LINK) && n > h.polyCount) return false;
        }
        if (link) continue;
        // Ground polygons carry a detail mesh of their own index.
        if (i >= h.detailMeshCount) return false;
        const dtPolyDetail& pd = details[i];
        if (pd.triCount == 0) return false;  // Detour's nearest-point search assumes a triangle
        if (size_t(pd.vertBase) + pd.vertCount > size_t(h.detailVertCount) ||
            size_t(pd.triBase) + pd.triCount > size_t(h.detailTriCount))
            return false;
        // Three distinct corners, and some edge on the polygon's boundary: the nearest point off the
        // polygon is sought along the detail edges (boundary edges only for a point outside), and a
        // search that finds no edge at all leaves Detour reading through a null pointer.
        bool boundary = false;
        for (int t = 0; t < pd.triCount; ++t) {
            const unsigned char* tri = detailTris + 4 * (size_t(pd.triBase) + t);
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= p.vertCount + pd.vertCount) return false;
            if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) return false;
            for (int e = 0; e < 3; ++e) boundary |= ((tri[3] >> (2 * e)) & 3) == DT_DETAIL_EDGE_BOUNDARY;
        }
        if (!boundary) return false;
    }
    // Neighbours across an edge point back across the same edge: queries walk these links, and a link
    // that does not lead back can send a walk round in a circle.
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        for (int j = 0; j < p.vertCount; ++j) {
            const unsigned short n = p.neis[j];
            if (n == 0 || (n & DT_EXT_LINK)) continue;
            const dtPoly& q = polys[n - 1];
            if (n - 1 == i || q.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) return false;
            const unsigned short a = p.verts[j], b = p.verts[(j + 1) % p.vertCount];
            bool back = false;
            for (int k = 0; k < q.vertCount && !back; ++k)
                back = q.verts[k] == b && q.verts[(k + 1) % q.vertCount] == a && q.neis[k] == i + 1;
            if (!back) return false;
        }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const int n = nodes[i].i;
        if (n >= h.polyCount) return false;
        if (n < 0 && int64_t(i) - n > h.bvNodeCount) return false;  // an escape past the end
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection& c = cons[i];
        if (c.poly != h.offMeshBase + i || polys[c.poly].getType() != DT_POLYTYPE_OFFMESH_CONNECTION)
            return false;
        if (!Finite(c.pos, 6) || !std::isfinite(c.rad) || c.rad < 0) return false;
    }
    return true;
}

bool ValidTile(const unsigned char* data, size_t size, const dtNavMeshParams& params) {
    if (size < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    return ValidHeader(h, size, params) && ValidContents(data, h);
}
}  // namespace

uint64_t NavMeshCache::Fingerprint(const NavMeshSource& source, const NavMeshBuildSettings& s) {
    Fnv f;
    f.Add(&kVersion, sizeof kVersion);
    const int version = DT_NAVMESH_VERSION;  // bakes of another Detour do not match
    f.Add(&version, sizeof version);
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea})
        f.Add(&v, sizeof v);
    f.Add(&s.tileSize, sizeof s.tileSize);
    const uint64_t nv = source.vertices.size(), ni = source.indices.size();
    f.Add(&nv, sizeof nv);
    f.Add(source.vertices.data(), source.vertices.size() * sizeof(Vector3));
    f.Add(&ni, sizeof ni);
    f.Add(source.indices.data(), source.indices.size() * sizeof(int));
    return f.h;
}

std::string NavMeshCache::PathFor(const std::string& folder, uint64_t fingerprint) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(fingerprint));
    return (std::filesystem::path(folder) / name).string();
}

bool NavMeshCache::Save(const dtNavMesh& mesh, uint64_t fingerprint, const std::string& path,
                        std::string& error) {
    std::vector<unsigned char> out;
    out.insert(out.end(), kMagic, kMagic + sizeof kMagic);
    Put(out, kVersion);
    Put(out, fingerprint);
    Put(out, *mesh.getParams());
    uint32_t tiles = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header && t->dataSize > 0) ++tiles;
    Put(out, tiles);
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        if (!t || !t->header || t->dataSize <= 0) continue;
        Put(out, static_cast<uint32_t>(t->dataSize));
        out.insert(out.end(), t->data, t->data + t->dataSize);
    }
    Put(out, Checksum(out.data(), out.size()));

    // Written beside and renamed over, so a half-written file never takes the bake's name.
    std::error_code ec;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!f) {
            error = path + ": cannot write the navigation bake";
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = path + ": cannot write the navigation bake (" + ec.message() + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

uint64_t NavMeshCache::Checksum(const unsigned char* data, size_t size) {
    Fnv sum;
    sum.Add(data, size);
    return sum.h;
}

NavMeshPtr NavMeshCache::Load(const std::string& path, uint64_t fingerprint, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + (std::filesystem::exists(path, ec) ? ": not a regular file" : ": no navigation bake");
        return nullptr;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": no navigation bake";
        return nullptr;
    }
    if (size > kMaxFile) {
        error = path + ": navigation bake too large";
        return nullptr;
    }
    std::vector<unsigned char> bytes(size);
    {
        std::ifstream f(path, std::ios::binary);
        f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        if (!f) {
            error = path + ": cannot read the navigation bake";
            return nullptr;
        }
    }
    return FromBytes(bytes.data(), bytes.size(), fingerprint, path, error);
}

NavMeshPtr NavMeshCache::FromBytes(const unsigned char* bytes, size_t size, uint64_t fingerprint,
                                   const std::string& label, std::string& error) {
    auto bad = [&](const char* what) {
        error = label + ": " + what;
        return nullptr;
    };
    if (size < sizeof kMagic + sizeof(uint64_t) || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return bad("not a navigation bake");
    uint64_t stored;
    std::memcpy(&stored, bytes + size - sizeof stored, sizeof stored);
    if (stored != Checksum(bytes, size - sizeof stored)) return bad("navigation bake is damaged");

    Reader r{bytes + sizeof kMagic, size - sizeof kMagic - sizeof stored};
    uint32_t version = 0, tiles = 0;
    uint64_t fp = 0;
    dtNavMeshParams params;
    if (!r.Get(version) || version != kVersion) return bad("navigation bake of another version");
    if (!r.Get(fp) || fp != fingerprint) return bad("navigation bake of other geometry or settings");
    if (!r.Get(params) || !ValidParams(params) || !r.Get(tiles) ||
        tiles > static_cast<uint32_t>(params.maxTiles))
        return bad("navigation bake is damaged (bad mesh parameters)");
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params)))
        return bad("navigation bake is damaged (bad mesh parameters)");
    for (uint32_t i = 0; i < tiles; ++i) {
        uint32_t n = 0;
        if (!r.Get(n) || n == 0 || n > r.left) return bad("navigation bake is damaged");
        auto* data = static_cast<unsigned char*>(dtAlloc(n, DT_ALLOC_PERM));
        if (!data) return bad("out of memory for the navigation bake");
        std::memcpy(data, r.p, n);
        r.p += n;
        r.left -= n;
        if (!ValidTile(data, n, params) ||
            dtStatusFailed(mesh->addTile(data, static_cast<int>(n), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return bad("navigation bake is damaged (bad tile data)");
        }
    }
    if (r.left != 0) return bad("navigation bake is damaged");
    return mesh;
}

}  // namespace ls
