#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ls {

// Starts spinning about its own z axis one second after it is enabled, `speed` degrees per frame.
class Rotate : public Behaviour {
public:
    float speed = 1;
    bool StartRotate = false;

    void OnEnable() override;
    void Update() override;
    Routine Begin();

    template <class B>
    static void Describe(B& b) {
        b.Field("speed", &Rotate::speed);
        b.Field("StartRotate", &Rotate::StartRotate);
    }
};

}  // namespace ls
