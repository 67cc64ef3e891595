#include "engine/nav/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <algorithm>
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
    Fnv sum;
    sum.Add(out.data(), out.size());
    Put(out, sum.h);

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

NavMeshPtr NavMeshCache::Load(const std::string& path, uint64_t fingerprint, std::string& error) {
    std::error_code ec;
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
    auto bad = [&](const char* what) {
        error = path + ": " + what;
        return nullptr;
    };
    if (size < sizeof kMagic + sizeof(uint64_t) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return bad("not a navigation bake");
    Fnv sum;
    sum.Add(bytes.data(), size - sizeof(uint64_t));
    uint64_t stored;
    std::memcpy(&stored, bytes.data() + size - sizeof stored, sizeof stored);
    if (stored != sum.h) return bad("navigation bake is damaged");

    Reader r{bytes.data() + sizeof kMagic, size - sizeof kMagic - sizeof stored};
    uint32_t version = 0, tiles = 0;
    uint64_t fp = 0;
    dtNavMeshParams params;
    if (!r.Get(version) || version != kVersion) return bad("navigation bake of another version");
    if (!r.Get(fp) || fp != fingerprint) return bad("navigation bake of other geometry or settings");
    if (!r.Get(params) || !r.Get(tiles) || tiles > static_cast<uint32_t>(std::max(params.maxTiles, 0)))
        return bad("navigation bake is damaged");
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) return bad("navigation bake is damaged");
    for (uint32_t i = 0; i < tiles; ++i) {
        uint32_t n = 0;
        if (!r.Get(n) || n == 0 || n > r.left) return bad("navigation bake is damaged");
        auto* data = static_cast<unsigned char*>(dtAlloc(n, DT_ALLOC_PERM));
        if (!data) return bad("out of memory for the navigation bake");
        std::memcpy(data, r.p, n);
        r.p += n;
        r.left -= n;
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(n), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return bad("navigation bake is damaged");
        }
    }
    if (r.left != 0) return bad("navigation bake is damaged");
    return mesh;
}

}  // namespace ls
