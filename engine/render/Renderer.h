#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"

namespace ls {

enum class RendererKind { Mesh, Line, Particles };

// Something drawn: its materials, its world-space bounds (for culling), and whether a camera drew it.
class Renderer : public Behaviour {
public:
    std::vector<std::shared_ptr<Material>> materials;
    // Whether an opaque mesh shades others from the sun.
    bool castShadows = true;

    // The first material as shared with other renderers (null when none is set).
    const std::shared_ptr<Material>& sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material, made on first use, so edits change this renderer
    // only.
    Material& material();
    // The material a backend draws with: the first one, or the default.
    const Material& drawMaterial() const;

    virtual RendererKind kind() const = 0;
    // World-space box around what is drawn; empty size when there is nothing to draw.
    virtual Bounds bounds() const = 0;
    virtual bool hasGeometry() const = 0;
    // Drawn by at least one camera in the last rendered frame.
    bool isVisible() const;

    // Every enabled renderer on an active object, in creation order.
    static const std::vector<Renderer*>& allRenderers();

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("materials", &Renderer::materials);
        b.Field("castShadows", &Renderer::castShadows);
    }

private:
    friend class RenderSystem;
    static void MarkFrameRendered(int frame);
    std::weak_ptr<Material> own_;  // the copy material() made
    int visibleFrame_ = -1;
};

// Bounds of a local box under a transform matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace ls
