#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

// Keeps its object turned toward `target` (the player's death view looks at the body this way).
class CameraLookAt : public Behaviour {
public:
    Ref<GameObject> target;

    void Update() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("target", &CameraLookAt::target);
    }
};

}  // namespace ls
