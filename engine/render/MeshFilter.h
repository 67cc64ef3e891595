#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Mesh.h"

namespace ls {

// Holds the mesh its object's MeshRenderer draws: a primitive ("primitive:Cube" in scenes), a mesh file,
// or a mesh built in code.
class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    template <class B>
    static void Describe(B& b) {
        b.Field("mesh", &MeshFilter::mesh);
    }
};

}  // namespace ls
