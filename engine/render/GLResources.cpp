/*
 * Copies meshes and textures into GL objects and keeps them in two maps keyed by the asset's
 * address. A lookup compares what was recorded at the last upload (version, sizes, data pointer,
 * and for textures the sampling modes) with the asset as it stands, refills the same GL names on a
 * difference, and stamps the entry with the current frame. EndFrame advances that frame count and
 * now and then deletes entries whose stamp is too old. GL objects are freed there and in Release,
 * so Release has to run while the context is still current.
 */
#include "engine/render/GLResources.h"

#include <epoxy/gl.h>

#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace ls::gl {

namespace {
// The sizes in Upload must add up to this: 12 floats make a 48-byte vertex with its attributes at
// bytes 0, 12, 24 and 32.
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

// Meshes made without normals still shade: smooth normals from the faces around each vertex.
std::vector<Vector3> SmoothNormals(const Mesh& m) {
    // Indexes the vertices without checks, so the mesh must have passed Validate first.
    std::vector<Vector3> n(m.vertices.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        const int a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
        // Left unnormalised: the cross product's length is twice the triangle's area, so large
        // faces weigh more in the sum than slivers.
        const Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    // A vertex in no triangle, or one whose faces cancel out, sums to zero and has no direction to
    // normalise; it gets up instead.
    for (Vector3& v : n) v = v.sqrMagnitude() > 0 ? v.normalized() : Vector3::up();
    return n;
}
}  // namespace

// Makes no GL calls; it just drops the records.
ResourceCache::~ResourceCache() = default;

// Rebuilds the whole vertex buffer, vertex array and index buffer, then records what the mesh
// looked like so that MeshFor can spot the next change.
void ResourceCache::Upload(MeshEntry& e, const Mesh& m, unsigned instanceBuffer) {
    ++uploads_;
    if (!e.gpu.vao) {
        glGenVertexArrays(1, &e.gpu.vao);
        glGenBuffers(1, &e.gpu.vbo);
        glGenBuffers(1, &e.gpu.ibo);
    }
    std::string ignored;
    const bool valid = m.Validate(ignored);
    const size_t n = m.vertices.size();
    std::vector<Vector3> computed;
    // Normals count when there is exactly one per vertex. Otherwise they are computed, and if the
    // indices are bad too, `computed` stays empty and the loop below falls back to up.
    const bool hasNormals = m.normals.size() == n;
    if (!hasNormals && valid) computed = SmoothNormals(m);
    const std::vector<Vector3>& normals = hasNormals ? m.normals : computed;
    std::vector<float> data(n * kFloatsPerVertex);
    for (size_t i = 0; i < n; ++i) {
        float* v = &data[i * kFloatsPerVertex];
        const Vector3& p = m.vertices[i];
        const Vector3 nn = i < normals.size() ? normals[i] : Vector3::up();
        // Short or absent uv and colour arrays are padded; white leaves the shader's colour
        // product unchanged.
        const Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2::zero();
        const Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = nn.x, v[4] = nn.y, v[5] = nn.z;
        v[6] = uv.x, v[7] = uv.y;
        v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
    }
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (int a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += sizes[a] * sizeof(float);
    }
    // Instance matrices: the pointers are set per draw call (the offset picks the call's first instance).
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A mat4 attribute takes four locations, one per column, so aModel at location 4 fills 4 to 7
    // from bytes 0, 16, 32 and 48 of each 64-byte matrix.
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                              reinterpret_cast<void*>(c * 4 * sizeof(float)));
        // Steps once per instance instead of once per vertex.
        glVertexAttribDivisor(4 + c, 1);
    }
    // The index buffer binding belongs to the vertex array, so this must happen while that is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
    // A mesh whose indices point past its vertices would read outside the buffer: it draws nothing.
    if (valid) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles.size() * sizeof(int)),
                     m.triangles.data(), GL_STATIC_DRAW);
        e.gpu.indexCount = static_cast<int>(m.triangles.size());
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
        e.gpu.indexCount = 0;
    }
    // Unbound so that a later index buffer binding cannot replace the one stored in this vertex
    // array.
    glBindVertexArray(0);
    e.version = m.version();
    e.vertexCount = n;
    // The mesh's own count, not the drawn one: an invalid mesh draws 0 indices but still matches
    // its record, so it is not uploaded again until it changes.
    e.indexCount = m.triangles.size();
    e.data = m.vertices.data();
}

// The reference points into the map and holds until the entry is erased by EndFrame or Release;
// adding other meshes does not move it.
const GpuMesh& ResourceCache::MeshFor(const Mesh& mesh, const std::shared_ptr<const Mesh>& owner,
                                      unsigned instanceBuffer) {
    MeshEntry& e = meshes_[&mesh];
    // The data pointer catches a vertex array that was reallocated without a new version. Edits in
    // place that keep the sizes need a version change to be seen.
    bool stale = e.gpu.vao == 0 || e.version != mesh.version() || e.vertexCount != mesh.vertices.size() ||
                 e.indexCount != mesh.triangles.size() || e.data != mesh.vertices.data();
    // The entry's mesh is gone: whatever lives at this address now is another one.
    if (e.owned && e.owner.expired()) stale = true;
    // An entry made without an owner cannot tell whether this is the same mesh, so learning the
    // owner costs one more upload.
    if (owner && (!e.owned || e.owner.lock() != owner)) {
        e.owner = owner;
        e.owned = true;
        stale = true;
    }
    if (stale) Upload(e, mesh, instanceBuffer);
    e.lastUsed = frame_;
    return e.gpu;
}

void ResourceCache::Upload(TextureEntry& e, const Texture2D& t) {
    ++uploads_;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A texture without pixels becomes a single white texel, which multiplies as 1.
    const bool empty = t.width() <= 0 || t.height() <= 0;
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, empty ? 1 : t.width(), empty ? 1 : t.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, empty ? white : t.pixels().data());
    const bool point = t.filterMode == FilterMode::Point;
    const bool mips = !point && !empty;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point                                   ? GL_NEAREST
                    : t.filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                            : GL_LINEAR_MIPMAP_NEAREST);
    const GLint wrap = t.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = t.version();
    e.width = t.width();
    e.height = t.height();
    e.data = t.pixels().data();
    e.filter = static_cast<int>(t.filterMode);
    e.wrap = static_cast<int>(t.wrapMode);
}

// An upload leaves the texture bound on the active unit while a hit binds nothing, so callers bind
// the returned name themselves.
unsigned ResourceCache::TextureFor(const Texture2D& t) {
    TextureEntry& e = textures_[&t];
    if (!e.id || e.version != t.version() || e.width != t.width() || e.height != t.height() ||
        e.data != t.pixels().data() || e.filter != static_cast<int>(t.filterMode) ||
        e.wrap != static_cast<int>(t.wrapMode))
        Upload(e, t);
    e.lastUsed = frame_;
    return e.id;
}

void ResourceCache::EndFrame(int maxIdleFrames) {
    ++frame_;
    // Read uploadsThisFrame before this call.
    uploads_ = 0;
    // Sweep now and then; an idle entry costs only memory until then.
    if (frame_ % 30 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // With 120 idle frames allowed, an entry last used in frame 5 is 115 old at the sweep of
        // frame 120 and stays; at frame 150 it is 145 old and goes.
        if (frame_ - it->second.lastUsed > maxIdleFrames) {
            glDeleteVertexArrays(1, &it->second.gpu.vao);
            glDeleteBuffers(1, &it->second.gpu.vbo);
            glDeleteBuffers(1, &it->second.gpu.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > maxIdleFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Leaves the cache empty but usable: the next lookup makes a new entry and uploads again.
void ResourceCache::Release() {
    for (auto& [k, e] : meshes_) {
        glDeleteVertexArrays(1, &e.gpu.vao);
        glDeleteBuffers(1, &e.gpu.vbo);
        glDeleteBuffers(1, &e.gpu.ibo);
    }
    for (auto& [k, e] : textures_) glDeleteTextures(1, &e.id);
    meshes_.clear();
    textures_.clear();
}

}  // namespace ls::gl
