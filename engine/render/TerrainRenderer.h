#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Mesh.h"

namespace ls {

// Draws the TerrainCollider of its object: builds a mesh of the very surface the physics uses (same
// samples, same cell diagonals), coloured by height, into the object's MeshFilter, adding a MeshFilter and
// a MeshRenderer when the object has none. Built when it wakes; call Rebuild after changing the terrain.
class TerrainRenderer : public Behaviour {
public:
    // Vertex colours from the lowest sample of the terrain to the highest, evenly spaced and blended.
    std::vector<Color> heightColors = {Color(0.55f, 0.52f, 0.36f, 1), Color(0.36f, 0.52f, 0.24f, 1),
                                       Color(0.26f, 0.42f, 0.2f, 1), Color(0.47f, 0.44f, 0.38f, 1)};

    void Awake() override;
    void Rebuild();
    // The mesh last built; null before the first build or without a terrain.
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

    template <class B>
    static void Describe(B& b) {
        b.Field("heightColors", &TerrainRenderer::heightColors);
        b.Method("Rebuild", &TerrainRenderer::Rebuild);
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace ls
