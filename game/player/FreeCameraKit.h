#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

// Flies its object along its own forward and right axes with the movement axes, twice as fast while Left
// Shift is held. For looking round a scene.
class FreeCameraKit : public Behaviour {
public:
    float Speed = 10;

    void Update() override;
    // For a speed slider's value-changed event.
    void SetSpeed(float speed) { Speed = speed; }

    template <class B>
    static void Describe(B& b) {
        b.Field("Speed", &FreeCameraKit::Speed);
        b.Method("SetSpeed", &FreeCameraKit::SetSpeed);
    }
};

}  // namespace ls
