#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace ls {

// A strip of connected segments through `positions`, in world space or in the object's own space, its width
// and colour blending from the first point to the last.
class LineRenderer final : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& ps) { positions = ps; }
    // Width and colour at fraction t (0 first point, 1 last).
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
    // A point in world space, whichever space the positions are in.
    Vector3 WorldPosition(int index) const;

    RendererKind kind() const override { return RendererKind::Line; }
    Bounds bounds() const override;
    bool hasGeometry() const override { return positions.size() >= 2; }

    template <class B>
    static void Describe(B& b) {
        Renderer::Describe(b);
        b.Field("positions", &LineRenderer::positions);
        b.Field("startWidth", &LineRenderer::startWidth);
        b.Field("endWidth", &LineRenderer::endWidth);
        b.Field("startColor", &LineRenderer::startColor);
        b.Field("endColor", &LineRenderer::endColor);
        b.Field("useWorldSpace", &LineRenderer::useWorldSpace);
        b.Field("loop", &LineRenderer::loop);
    }
};

}  // namespace ls
