/*
 * Update lowers the light that Start cached by Speed per second and snaps the last bit below 0.05
 * to zero.
 */
#include "game/weapons/MuzzleFlashKit.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void MuzzleFlashKit::Start() {
    lightComp = GetComponent<Light>();
}

void MuzzleFlashKit::Update() {
    Light* l = lightComp.get();
    if (!l) return;
    if (l->intensity > 0) l->intensity -= Speed * Time::deltaTime;
    if (l->intensity < 0.05f) l->intensity = 0;
}

LS_COMPONENT(MuzzleFlashKit);

}  // namespace ls
