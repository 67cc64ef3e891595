#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace ls {

// The gameplay input controller. Here: its zoom slider and scope overlay, which the rifle drives.
class FPSInputControllerKit : public Behaviour {
public:
    static inline Ref<FPSInputControllerKit> instance;

    Ref<Slider> slid;
    Ref<GameObject> zoomimage;

    void Start() override;

    // Shows the scope overlay.
    void EnableZoom();
    // Hides the scope overlay.
    void DisableZoom();

    template <class B>
    static void Describe(B& b) {
        b.Field("slid", &FPSInputControllerKit::slid);
        b.Field("zoomimage", &FPSInputControllerKit::zoomimage);
        b.Method("EnableZoom", &FPSInputControllerKit::EnableZoom);
        b.Method("DisableZoom", &FPSInputControllerKit::DisableZoom);
    }
};

}  // namespace ls
