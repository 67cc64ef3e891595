#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "game/weapons/GunKit.h"

namespace ls {

// The weapon holder on the player: owns the rifles, keeps exactly one in hand, and is the one entry point
// through which the input controllers fire, zoom, reload, adjust the aim offset and switch rifles. Every
// forwarding operation does nothing while no rifle is in hand.
class GunHanddleKit : public Behaviour {
public:
    Ref<Camera> FPScamera;
    std::vector<Ref<GunKit>> Guns;
    int GunIndex = 0;
    Ref<GunKit> currentGunKit;

    void Start() override;

    void Shoot();
    void Zoom();
    void ZoomToggle();
    void Reload();
    void ZoomAdjust(int delta);
    void OffsetAdjust(Vector2 delta);
    void HoldBreath(int noiseMult);
    // Puts every rifle away and takes out the one at `index`; out of range leaves all put away.
    void SwitchGun(int index);
    // The next rifle, wrapping to the first.
    void SwitchGun();

    template <class B>
    static void Describe(B& b) {
        b.Field("FPScamera", &GunHanddleKit::FPScamera);
        b.Field("Guns", &GunHanddleKit::Guns);
        b.Field("GunIndex", &GunHanddleKit::GunIndex);
        b.Field("currentGunKit", &GunHanddleKit::currentGunKit);
        b.Method("Shoot", &GunHanddleKit::Shoot);
        b.Method("Zoom", &GunHanddleKit::Zoom);
        b.Method("ZoomToggle", &GunHanddleKit::ZoomToggle);
        b.Method("Reload", &GunHanddleKit::Reload);
        b.Method("ZoomAdjust", &GunHanddleKit::ZoomAdjust);
        b.Method("HoldBreath", &GunHanddleKit::HoldBreath);
        b.Method("SwitchGun", static_cast<void (GunHanddleKit::*)()>(&GunHanddleKit::SwitchGun));
    }

private:
    bool started_ = false;  // a camera was there at start
};

}  // namespace ls
