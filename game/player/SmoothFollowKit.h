#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

// A chase camera: keeps `distance` behind `target` and `height` above it, easing its yaw and height
// toward the target's, and looks at the target. The weapon shop's preview points it at the rifle.
class SmoothFollowKit : public Behaviour {
public:
    // The follow camera created last.
    static inline Ref<SmoothFollowKit> instance;

    Ref<Transform> target;
    float distance = 10;
    float height = 5;

    void Awake() override;
    void LateUpdate() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("target", &SmoothFollowKit::target);
        b.Field("distance", &SmoothFollowKit::distance);
        b.Field("height", &SmoothFollowKit::height);
        b.Field("rotationDamping", &SmoothFollowKit::rotationDamping);
        b.Field("heightDamping", &SmoothFollowKit::heightDamping);
    }

private:
    // Fractions of the way per second; 0 keeps the camera's own yaw or height.
    float rotationDamping = 0;
    float heightDamping = 0;
};

}  // namespace ls
