#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/nav/NavMeshBaker.h"

namespace ls {

// Bakes kept on disk, one file per fingerprint of the triangles and settings they were made from.
class NavMeshCache {
public:
    // Changes with any triangle or setting.
    static uint64_t Fingerprint(const NavMeshSource& source, const NavMeshBuildSettings& settings);
    // `<folder>/<fingerprint in hex>.navmesh`
    static std::string PathFor(const std::string& folder, uint64_t fingerprint);
    // Every tile of the mesh, the fingerprint and a checksum of the whole file.
    static bool Save(const dtNavMesh& mesh, uint64_t fingerprint, const std::string& path,
                     std::string& error);
    // Null, with `error` set, unless the file is a whole bake of exactly this fingerprint. The mesh
    // parameters are bounded and every tile is checked (header counts against its size, indices, bounds)
    // before Detour is given anything.
    static NavMeshPtr Load(const std::string& path, uint64_t fingerprint, std::string& error);
    // The same from bytes in memory; `label` starts the error.
    static NavMeshPtr FromBytes(const unsigned char* bytes, size_t size, uint64_t fingerprint,
                                const std::string& label, std::string& error);
    // The checksum that ends a file, over the bytes before it.
    static uint64_t Checksum(const unsigned char* data, size_t size);
};

}  // namespace ls
