#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

// Moves its object along the world x and z axes with the arrow keys, for inspecting a scene.
class SimpleControllerKit : public Behaviour {
public:
    float Speed = 3;

    void Update() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("Speed", &SimpleControllerKit::Speed);
    }
};

}  // namespace ls
