#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace ls {

// A practice target that stands itself up again 5 seconds (scaled by the time scale) after it is knocked.
class DummyTargetKit : public Behaviour {
public:
    Ref<GameObject> Target;
    Vector3 targetPosition;     // remembered at start
    Quaternion targetRotation;  // remembered at start
    float timeTemp = 0;
    bool hited = false;

    void Start() override;
    void Update() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("Target", &DummyTargetKit::Target);
        b.Field("targetPosition", &DummyTargetKit::targetPosition);
        b.Field("targetRotation", &DummyTargetKit::targetRotation);
        b.Field("timeTemp", &DummyTargetKit::timeTemp);
        b.Field("hited", &DummyTargetKit::hited);
    }
};

}  // namespace ls
