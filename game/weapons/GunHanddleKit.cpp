/*
 * Passes the player's weapon commands on to the rifle in currentGunKit. Start has to find a camera
 * before any rifle can be taken out: it gathers the rifles, hands each one the camera and its
 * field of view, and then selects the first.
 */
#include "game/weapons/GunHanddleKit.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/player/FPSControllerKit.h"

namespace ls {

void GunHanddleKit::Start() {
    Camera* cam = FPScamera.get();
    if (!cam) {
        Debug::Log("GunHanddleKit on " + gameObject()->name() +
                   ": no FPScamera; the rifles stay as they are");
        return;
    }
    started_ = true;
    if (Guns.empty())
        for (GunKit* g : gameObject()->GetComponentsInChildren<GunKit>()) Guns.emplace_back(g);
    if (Guns.empty()) Debug::Log("GunHanddleKit on " + gameObject()->name() + ": no rifles to hold");
    for (const Ref<GunKit>& g : Guns) {
        if (!g) continue;
        g->NormalCamera = cam;
        g->fovTemp = cam->fieldOfView;
    }
    // Comes last because SwitchGun refuses to run until started_ is set, and because SetActive
    // writes each rifle's fovTemp into the camera.
    SwitchGun(0);
}

void GunHanddleKit::Shoot() {
    if (GunKit* g = currentGunKit.get()) g->Shoot();
}

void GunHanddleKit::Zoom() {
    if (GunKit* g = currentGunKit.get()) g->Zoom();
}

void GunHanddleKit::ZoomToggle() {
    if (GunKit* g = currentGunKit.get()) g->ZoomToggle();
}

void GunHanddleKit::Reload() {
    if (GunKit* g = currentGunKit.get()) g->Reload();
}

void GunHanddleKit::ZoomAdjust(int delta) {
    if (GunKit* g = currentGunKit.get()) g->ZoomDelta(delta);
}

void GunHanddleKit::OffsetAdjust(Vector2 delta) {
    if (GunKit* g = currentGunKit.get()) g->OffsetAdjust(delta);
}

// Goes to the player controller that the rifle found, not to the rifle itself.
void GunHanddleKit::HoldBreath(int noiseMult) {
    if (GunKit* g = currentGunKit.get())
        if (FPSControllerKit* fps = g->FPSmotor.get()) fps->Holdbreath(static_cast<float>(noiseMult));
}

void GunHanddleKit::SwitchGun(int index) {
    Camera* cam = FPScamera.get();
    // No switching while the first-person camera is off (the action camera has the view).
    if (!started_ || !cam || !cam->enabled()) return;
    for (const Ref<GunKit>& g : Guns)
        if (g) g->SetActive(false);
    // The rifles are already put away here, while GunIndex and currentGunKit keep their earlier
    // values.
    if (index < 0 || index >= static_cast<int>(Guns.size())) return;
    GunKit* g = Guns[static_cast<size_t>(index)].get();
    if (!g) return;
    GunIndex = index;
    currentGunKit = g->GetComponent<GunKit>();
    currentGunKit->SetActive(true);
}

void GunHanddleKit::SwitchGun() {
    const int next = GunIndex + 1;
    // With three rifles, index 2 gives 3, which wraps to 0.
    SwitchGun(next >= static_cast<int>(Guns.size()) ? 0 : next);
}

LS_COMPONENT(GunHanddleKit);

}  // namespace ls
