// libFuzzer target for navigation caches (built by scripts/fuzz.sh). The harness takes the fingerprint
// from the input and writes the checksum over it, so mutations reach the mesh parameters and the tiles
// rather than dying at the checksum; a mesh that loads is queried as agents would.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshCache.h"

namespace {
constexpr std::size_t kFingerprintAt = 12, kChecksumSize = 8;

void Query(const dtNavMesh& mesh) {
    dtNavMeshQuery* q = dtAllocNavMeshQuery();
    if (q && dtStatusSucceed(q->init(&mesh, 512))) {
        dtQueryFilter filter;
        const float ext[3] = {50, 50, 50};
        const float* origin = mesh.getParams()->orig;
        float a[3] = {origin[0] + 1, origin[1], origin[2] + 1},
              b[3] = {origin[0] + 30, origin[1], origin[2] + 30};
        dtPolyRef ra = 0, rb = 0;
        float pa[3], pb[3];
        q->findNearestPoly(a, ext, &filter, &ra, pa);
        q->findNearestPoly(b, ext, &filter, &rb, pb);
        if (ra && rb) {
            dtPolyRef path[64];
            int n = 0;
            q->findPath(ra, rb, pa, pb, &filter, path, &n, 64);
            float straight[3 * 16];
            int corners = 0;
            q->findStraightPath(pa, pb, path, n, straight, nullptr, nullptr, &corners, 16);
            float h = 0;
            q->getPolyHeight(ra, pa, &h);
            float hit[3];
            dtRaycastHit rh{};
            q->raycast(ra, pa, pb, &filter, 0, &rh);
            q->closestPointOnPoly(rb, a, hit, nullptr);
        }
    }
    dtFreeNavMeshQuery(q);
}
}  // namespace

// The seeds are real bakes, made here so they always match this Detour: one tile, and four small tiles
// around a box. $NAV_SEED_DIR names the folder (scripts/fuzz.sh passes it as a corpus).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ls::Debug::SetSink([](ls::Debug::Level, std::string_view) {});
    const char* dir = std::getenv("NAV_SEED_DIR");
    if (!dir) return 0;
    std::filesystem::create_directories(dir);
    for (int tiles = 1; tiles <= 2; ++tiles) {
        ls::NavMeshSource floor;
        floor.AddQuad(-4, -4, 4, 4, 0);
        ls::NavMeshBuildSettings settings;
        if (tiles == 2) {
            floor.AddBox({0, 0.5f, 0}, {1, 1, 3});
            settings.tileSize = 16;
        }
        ls::NavMeshPtr mesh = ls::NavMeshBaker::Bake(floor, settings);
        std::string error;
        if (mesh)
            ls::NavMeshCache::Save(*mesh, 0x5eed,
                                   std::string(dir) + "/bake" + std::to_string(tiles) + ".navmesh", error);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kFingerprintAt + 8 + kChecksumSize) return 0;
    std::vector<unsigned char> bytes(data, data + size);
    std::uint64_t fingerprint;
    std::memcpy(&fingerprint, bytes.data() + kFingerprintAt, sizeof fingerprint);
    const std::uint64_t sum = ls::NavMeshCache::Checksum(bytes.data(), size - kChecksumSize);
    std::memcpy(bytes.data() + size - kChecksumSize, &sum, kChecksumSize);
    std::string error;
    ls::NavMeshPtr mesh = ls::NavMeshCache::FromBytes(bytes.data(), size, fingerprint, "fuzz.navmesh", error);
    if (mesh) Query(*mesh);
    return 0;
}
