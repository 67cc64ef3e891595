#pragma once
#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace ls {

// Draws the mesh of the MeshFilter on the same object with its materials.
class MeshRenderer final : public Renderer {
public:
    RendererKind kind() const override { return RendererKind::Mesh; }
    Bounds bounds() const override;
    bool hasGeometry() const override;
    // The mesh drawn, or null.
    const Mesh* mesh() const;

    template <class B>
    static void Describe(B& b) {
        Renderer::Describe(b);
    }

private:
    MeshFilter* Filter() const;
    mutable Ref<MeshFilter> filter_;
    // World bounds, kept until the pose or the mesh changes.
    mutable Bounds cached_;
    mutable const Mesh* cachedMesh_ = nullptr;
    mutable uint32_t cachedMeshVersion_ = 0, cachedPose_ = 0;
};

// A new object with the primitive's mesh and a renderer with the default material.
class GameObject;
GameObject* CreatePrimitive(PrimitiveType type, const char* name = nullptr);

}  // namespace ls
