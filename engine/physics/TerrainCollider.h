#pragma once
#include "engine/physics/Collider.h"

namespace ls {

// A height field over the object's local x-z plane: from the object's origin, `width` units along x and
// `length` units along z, sampled `resolution` times per side. `heights` is row-major (row = z sample,
// column = x sample), resolution * resolution values, each scaled by `heightScale`; missing values read as
// 0. Each grid cell is split along the diagonal from (x, z + 1) to (x + 1, z). The renderer draws the same
// surface.
class TerrainCollider : public Collider {
public:
    float width = 100;
    float length = 100;
    int resolution = 33;
    std::vector<float> heights;
    float heightScale = 1;

    // Local height (heightScale applied) of sample (x, z); clamped to the grid.
    float GetHeight(int x, int z) const;
    // World height of the surface below or above a world position (on the same triangles the physics
    // uses); the terrain's own height at its nearest edge outside it.
    float SampleHeight(const Vector3& worldPosition) const;

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    template <class B>
    static void Describe(B& b) {
        Collider::Describe(b);
        b.Field("width", &TerrainCollider::width);
        b.Field("length", &TerrainCollider::length);
        b.Field("resolution", &TerrainCollider::resolution);
        b.Field("heights", &TerrainCollider::heights);
        b.Field("heightScale", &TerrainCollider::heightScale);
    }

protected:
    Bounds WorldBounds() const override;
    bool BuildShape(physics_detail::ShapeBuild& out, const Vector3& scale) const override;
    uint64_t ShapeHash() const override;
    // Grid actually used: resolution clamped to at least 2, sizes to a minimum.
    int Samples() const;
};

}  // namespace ls
