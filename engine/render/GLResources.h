#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace ls {

class Mesh;
class Texture2D;

namespace gl {

// A mesh on the GPU: interleaved position, normal, uv and colour, 32-bit indices, and a vertex array
// whose attributes 4-7 take one model matrix per instance from the backend's instance buffer.
struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
};

// GPU copies of meshes and textures, uploaded on first use and again when their version changes. Entries
// hold the asset weakly where they can, so an asset freed and another made at the same address is never
// mistaken for the old one; entries unused for a while are released.
class ResourceCache {
public:
    ~ResourceCache();
    // `owner` is the mesh's shared handle when known (null otherwise).
    const GpuMesh& MeshFor(const Mesh& mesh, const std::shared_ptr<const Mesh>& owner,
                           unsigned instanceBuffer);
    unsigned TextureFor(const Texture2D& texture);
    // Releases what has not been used for `maxIdleFrames` frames.
    void EndFrame(int maxIdleFrames = 120);
    void Release();
    size_t meshCount() const { return meshes_.size(); }
    size_t textureCount() const { return textures_.size(); }
    int uploadsThisFrame() const { return uploads_; }

private:
    struct MeshEntry {
        GpuMesh gpu;
        std::weak_ptr<const Mesh> owner;
        bool owned = false;
        uint32_t version = 0;
        size_t vertexCount = 0, indexCount = 0;
        const void* data = nullptr;
        int lastUsed = 0;
    };
    struct TextureEntry {
        unsigned id = 0;
        uint32_t version = 0;
        int width = 0, height = 0;
        const void* data = nullptr;
        int filter = -1, wrap = -1;
        int lastUsed = 0;
    };
    void Upload(MeshEntry& e, const Mesh& mesh, unsigned instanceBuffer);
    void Upload(TextureEntry& e, const Texture2D& t);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture2D*, TextureEntry> textures_;
    int frame_ = 0;
    int uploads_ = 0;
};

}  // namespace gl
}  // namespace ls
