/*
 * Finds the mesh to draw through the MeshFilter on the same object and derives the world bounds
 * from it. Filter() feeds mesh(), which hasGeometry() and bounds() build on; both tolerate a
 * missing filter or mesh. The filter and the bounds are cached in mutable members.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace ls {

MeshFilter* MeshRenderer::Filter() const {
    MeshFilter* f = filter_.get();
    if (!f || f->gameObject() != gameObject()) {
        f = GetComponent<MeshFilter>();
        filter_.reset(f);
    }
    return f;
}

const Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = Filter();
    return f ? f->mesh.get() : nullptr;
}

bool MeshRenderer::hasGeometry() const {
    const Mesh* m = mesh();
    return m && !m->triangles.empty();
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Bounds(transform()->position(), Vector3::zero());
    const uint32_t pose = transform()->poseVersion();
    // The version catches edits to the same mesh, so changed arrays show up here only after
    // UploadMeshData has raised it.
    if (m != cachedMesh_ || m->version() != cachedMeshVersion_ || pose != cachedPose_) {
        cached_ = TransformBounds(m->bounds(), transform()->localToWorldMatrix());
        cachedMesh_ = m;
        cachedMeshVersion_ = m->version();
        cachedPose_ = pose;
    }
    return cached_;
}

GameObject* CreatePrimitive(PrimitiveType type, const char* name) {
    GameObject* go =
        GameObject::Create(name ? name : EnumNames<PrimitiveType>::names[static_cast<int>(type)]);
    go->AddComponent<MeshFilter>()->mesh = Mesh::GetPrimitive(type);
    go->AddComponent<MeshRenderer>();
    return go;
}

LS_COMPONENT(MeshRenderer);

}  // namespace ls
