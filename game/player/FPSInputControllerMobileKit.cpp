/*
 * Turns four touch zones into look, move, jump, fire and zoom commands each frame. Update
 * re-anchors the zones, then hands the aim drag and stick direction to the first-person controller
 * and the press and release answers to the weapon holder. Either component may be absent, and then
 * only its half is skipped. OnGUI draws the zones.
 */
#include "game/player/FPSInputControllerMobileKit.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/CnInputManager.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/player/CharacterMotorKit.h"
#include "game/player/FPSControllerKit.h"
#include "game/weapons/GunHanddleKit.h"

namespace ls {

void FPSInputControllerMobileKit::Awake() {
    FPSmotor = GetComponent<FPSControllerKit>();
    gunHanddleKit = GetComponent<GunHanddleKit>();
    const struct {
        const char* name;
        const TouchScreenValKit& zone;
    } zones[] = {{"touchMove", touchMove},
                 {"touchAim", touchAim},
                 {"touchShoot", touchShoot},
                 {"touchZoom", touchZoom}};
    for (const auto& z : zones)
        if (!z.zone.valid())
            Debug::Log(std::string("FPSInputControllerMobileKit on ") + gameObject()->name() + ": " + z.name +
                       " has no positive width and height; it takes no touches");
}

void FPSInputControllerMobileKit::Update() {
    // Zones follow the screen's size (a resized window).
    touchMove.Initial();
    touchAim.Initial();
    touchShoot.Initial();
    touchZoom.Initial();
    if (FPSControllerKit* fps = FPSmotor.get()) {
        const Vector2 d = touchAim.OnDragDirection(true);
        // Drags arrive with y down, so y is negated to make an upward drag positive. With the
        // multiplier at 0.05, a drag of (20, -10) pixels becomes (1, 0.5).
        fps->Aim(Vector2(d.x * TouchSensMult, -(d.y * TouchSensMult)));
        const Vector2 m = touchMove.OnTouchDirection(false);
        // The stick's y is already positive upward, so it maps straight to z.
        fps->Move(Vector3(m.x, 0, m.y));
        if (CharacterMotorKit* motor = fps->motorKit.get())
            motor->inputJump = CnInputManager::GetButton("Jump");
    }
    if (GunHanddleKit* h = gunHanddleKit.get()) {
        if (touchShoot.OnTouchPress()) h->Shoot();
        if (touchZoom.OnTouchRelease()) h->ZoomToggle();
    }
}

void FPSInputControllerMobileKit::OnGUI() {
    touchMove.Draw();
    touchAim.Draw();
    touchShoot.Draw();
    touchZoom.Draw();
}

LS_COMPONENT(FPSInputControllerMobileKit);

}  // namespace ls
