#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ls {

// Deactivates its object `duration` seconds after it is enabled.
class DisableObjectC : public Behaviour {
public:
    float duration = 4;

    void OnEnable() override;
    Routine DisableLater();

    template <class B>
    static void Describe(B& b) {
        b.Field("duration", &DisableObjectC::duration);
    }
};

}  // namespace ls
