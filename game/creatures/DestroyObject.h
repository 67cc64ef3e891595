#pragma once
#include "engine/core/Component.h"

namespace ls {

// Removes its object `duration` seconds after it starts.
class DestroyObject : public Behaviour {
public:
    float duration = 2;

    void Start() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("duration", &DestroyObject::duration);
    }
};

}  // namespace ls
