/*
 * Runs the same rifle cycle through an Animator: triggers start the animations, and progress is
 * read from the state on layer 0. UpdateGun stores that state's name and time before the state
 * machine runs, because the progress hooks rely on them.
 */
#include "game/weapons/GunKitMecanimKit.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void GunKitMecanimKit::Start() {
    GunKit::Start();
    if (!animator) animator = GetComponent<Animator>();
}

void GunKitMecanimKit::UpdateGun() {
    HideGunStep();
    Animator* a = animator.get();
    if (!Active || !a) return;
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    stateName_.assign(info.name);
    stateTime_ = info.normalizedTime;
    RunStateAndZoom();
}

void GunKitMecanimKit::ShootAnimation() {
    if (Animator* a = animator.get()) a->SetTrigger("Shoot");
}

void GunKitMecanimKit::UpdateScope() {}

bool GunKitMecanimKit::HasDriver() const {
    return static_cast<bool>(animator);
}

void GunKitMecanimKit::BeginBolt() {
    if (Animator* a = animator.get()) a->SetTrigger("Bolt");
}

bool GunKitMecanimKit::BoltProgress(float& t) {
    // After the trigger the Animator may still be in another state; false keeps the rifle in
    // kBolting until the bolt state is reached.
    if (stateName_ != BoltPose) return false;
    t = stateTime_;
    return true;
}

void GunKitMecanimKit::EndBolt() {}

bool GunKitMecanimKit::ReloadPossible() const {
    return AmmoPack > 0 || InfinityAmmo;
}

void GunKitMecanimKit::BeginReload() {
    if (Animator* a = animator.get()) a->SetTrigger("Reload");
}

bool GunKitMecanimKit::ReloadProgress() {
    if (Animator* a = animator.get()) a->SetTrigger("Reload");
    return stateName_ == ReloadPose && stateTime_ > 0.8f;
}

void GunKitMecanimKit::EndReloadAnimation() {
    // ReloadProgress sets the trigger every frame, so one may still be pending; clearing it
    // prevents a second reload animation.
    if (Animator* a = animator.get()) a->ResetTrigger("Reload");
}

LS_COMPONENT(GunKitMecanimKit);

}  // namespace ls
