#pragma once
#include "engine/core/Component.h"
#include "game/player/TouchScreenValKit.h"

namespace ls {

class FPSControllerKit;
class GunHanddleKit;

// The touch-zone controller: four screen zones drive the first-person controller and the weapon holder,
// a stick to move, a pad to look, a zone to fire and one to step the zoom. Zones without a positive size
// are reported once and take no part.
class FPSInputControllerMobileKit : public Behaviour {
public:
    TouchScreenValKit touchMove;
    TouchScreenValKit touchAim;
    TouchScreenValKit touchShoot;
    TouchScreenValKit touchZoom;
    float TouchSensMult = 0.05f;

    void Awake() override;
    void Update() override;
    void OnGUI() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("touchMove", &FPSInputControllerMobileKit::touchMove);
        b.Field("touchAim", &FPSInputControllerMobileKit::touchAim);
        b.Field("touchShoot", &FPSInputControllerMobileKit::touchShoot);
        b.Field("touchZoom", &FPSInputControllerMobileKit::touchZoom);
        b.Field("TouchSensMult", &FPSInputControllerMobileKit::TouchSensMult);
    }

private:
    Ref<GunHanddleKit> gunHanddleKit;
    Ref<FPSControllerKit> FPSmotor;
};

}  // namespace ls
