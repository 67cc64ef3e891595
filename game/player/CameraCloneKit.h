#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace ls {

// Makes its object's camera follow another camera every physics step: pose, culling mask and, when asked,
// field of view.
class CameraCloneKit : public Behaviour {
public:
    Ref<Camera> Source;
    bool CopyFOV = false;

    void Start() override;
    void FixedUpdate() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("Source", &CameraCloneKit::Source);
        b.Field("CopyFOV", &CameraCloneKit::CopyFOV);
    }

    // Layer whose renderers this camera draws only up to kNearLayerDistance.
    static constexpr int kNearLayer = 10;
    static constexpr float kNearLayerDistance = 15;
};

}  // namespace ls
