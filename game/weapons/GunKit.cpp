/*
 * Runs one rifle as a state machine that Update advances frame by frame, while Shoot and Reload
 * only act in the ready state and leave a new state for it to pick up. AmmoIn is the chambered
 * round and Clip the rounds waiting behind it: a bolt cycle or a semi-automatic shot moves one
 * across, and a reload refills Clip from AmmoPack. Awake records the rest pose that SetActive
 * returns to and that the sway in FixedUpdate steers towards. The virtual animation hooks near the
 * end start the clips and report their progress.
 */
#include "game/weapons/GunKit.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/bulletcam/BulletCam.h"
#include "game/player/CharacterMotorKit.h"
#include "game/player/FPSControllerKit.h"
#include "game/player/FPSInputControllerKit.h"
#include "game/weapons/DestroyAfter.h"

namespace ls {

namespace {
constexpr float kMuzzleFlashLife = 3;
constexpr float kShellLife = 5;
}  // namespace

void GunKit::Awake() {
    if (!GetComponent<AudioSource>()) gameObject()->AddComponent<AudioSource>();
    Transform* t = transform();
    // The rest pose must be read before the rifle is dropped below it; UpdateFixedGun then raises
    // the rifle back into place.
    rotationTemp = t->localRotation();
    positionTemp = t->localPosition();
    t->setPosition(t->position() - Vector3::up());
    tempCrosshair = CrosshairImg;
    audiosource = GetComponent<AudioSource>();
    // The search starts at the root, so the rifle may hang at any depth below the player.
    FPSmotor = t->root()->gameObject()->GetComponentInChildren<FPSControllerKit>();
    Zooming = false;
    if (Camera* c = NormalCamera.get()) fovTemp = c->fieldOfView;
    if (AmmoIn > 1) AmmoIn = 1;
}

void GunKit::Start() {
    if (!animation) animation = GetComponent<Animation>();
    // A camera handed over after creation (the weapon holder's) still needs its rest field of view, or
    // zooming out would close the view down to nothing.
    if (fovTemp <= 0)
        if (Camera* c = NormalCamera.get()) fovTemp = c->fieldOfView;
}

void GunKit::Update() {
    UpdateGun();
    Camera* c = NormalCamera.get();
    if (c && c->enabled())
        if (FPSInputControllerKit* input = FPSInputControllerKit::instance.get()) {
            // Sent every frame, so that a zoom ended elsewhere, as by StartReload, also reaches
            // the input controller.
            if (Zooming)
                input->EnableZoom();
            else
                input->DisableZoom();
        }
}

void GunKit::FixedUpdate() {
    UpdateFixedGun();
}

void GunKit::OnGUI() {
    Camera* c = NormalCamera.get();
    if (!Active || !c || !c->enabled() || Zooming || !CrosshairImg || !showCrosshair || ShotCameraHasView())
        return;
    const float w = static_cast<float>(CrosshairImg->width());
    const float h = static_cast<float>(CrosshairImg->height());
    GUI::color = Color(1, 1, 1, 0.8f);
    GUI::DrawTexture(Rect(Screen::width() * 0.5f - w * 0.5f, Screen::height() * 0.5f - h * 0.5f, w, h),
                     CrosshairImg);
    GUI::color = Color(1, 1, 1, 1);
}

void GunKit::SetActive(bool active) {
    Active = active;
    gameObject()->SetActive(active);
    Zooming = false;
    IndexZoom = 0;
    Transform* t = transform();
    // Going back to the rest position first keeps repeated switches from lowering the rifle
    // further each time.
    t->setLocalPosition(positionTemp);
    t->setPosition(t->position() - Vector3::up());
    // Set at once rather than eased, because an inactive rifle no longer runs the easing step in
    // RunStateAndZoom.
    if (Camera* c = NormalCamera.get()) c->fieldOfView = fovTemp;
}

void GunKit::Shoot() {
    if (!Active) return;
    if (FPSControllerKit* motor = FPSmotor.get())
        if (auto* input = motor->GetComponent<FPSInputControllerKit>())
            if (Slider* s = input->slid.get()) s->setValue(0);
    // The rate limit and the state must both allow a shot; during cooling, bolting or reloading
    // the call ends here.
    if (Time::time <= timefire + FireRate || gunState != kReady) return;

    if (AmmoIn >= 1) {
        if (FPSControllerKit* motor = FPSmotor.get()) motor->Stun(KickPower);
        PlayOnce(SoundGunFire);
        Camera* c = NormalCamera.get();
        for (int i = 0; i < BulletNum; ++i) {
            if (!Bullets || !c) continue;
            // The screen centre at depth 0 is the camera's own position.
            Transform* ct = c->transform();
            GameObject* bullet = Instantiate(Bullets.get(), ct->position(), ct->rotation());
            int r1 = 0, r2 = 0, r3 = 0;
            if (Spread != 0) {
                // Spread and Offset count in thousandths of the forward vector's length: a total
                // of 5 on one axis adds 0.005, roughly 0.3 degrees when it is at right angles to
                // the view.
                r1 = Random::Range(-Spread, Spread);
                r2 = Random::Range(-Spread, Spread);
                r3 = Random::Range(-Spread, Spread);
            }
            const Vector3 dir =
                ct->forward() + Vector3((Offset.x + r1) * 0.001f, (Offset.y + r2) * 0.001f, r3 * 0.001f);
            bullet->transform()->setForward(dir);
            // A timer the bullet can extend: a kill shot must outlive the rifle's bullet lifetime.
            DestroyAfter::Schedule(bullet, LifeTimeBullet);
            if (MuzzleFX && MuzzlePoint) {
                Transform* mp = MuzzlePoint.get();
                GameObject* fx = Instantiate(MuzzleFX.get(), mp->position(), mp->rotation(), mp);
                Destroy(fx, kMuzzleFlashLife);
            }
        }
        // Allows one case to be ejected for this shot in the coming bolt cycle.
        boltout = false;
        ShootAnimation();
        timefire = cooldowntime = Time::time;
        // A semi-automatic rifle ejects and chambers at once and stays ready, so only FireRate
        // spaces its shots. Otherwise the chamber is left empty and the rifle passes through
        // cooling and the bolt cycle.
        if (SemiAuto) {
            EjectShell();
            if (Clip <= 0) {
                gunState = kReloadRequested;
            } else {
                AmmoIn = 1;
                Clip -= 1;
            }
        } else {
            gunState = kCooling;
            AmmoIn -= 1;
        }
    }
    // Overrides kCooling after the last round, so the reload starts without waiting for the
    // cooldown.
    if (Clip <= 0) gunState = kReloadRequested;
}

void GunKit::EjectShell() {
    if (!Shell || !ShellSpawn) return;
    Transform* sp = ShellSpawn.get();
    GameObject* shell = Instantiate(Shell.get(), sp->position(), sp->rotation());
    if (auto* rb = shell->GetComponent<Rigidbody>()) {
        rb->AddForce(sp->right() * 2);
        rb->AddTorque(Random::rotation().eulerAngles() * 10);
    }
    // A timer rather than a scheduled destruction: the case must still report its contacts.
    DestroyAfter::Schedule(shell, kShellLife);
}

// Rounds still in Clip are dropped, not returned to AmmoPack. Emptying AmmoIn as well makes the
// bolt cycle run after the reload to chamber a round.
void GunKit::Reload() {
    if (gunState != kReady) return;
    AmmoIn = 0;
    Clip = 0;
    gunState = kReloadRequested;
}

void GunKit::Zoom() {
    Zooming = !Zooming;
}

void GunKit::ZoomToggle() {
    Zooming = true;
    // With three steps, calls from index 0 give index 1, then 2, then zoom off and index 0 again.
    if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) {
        IndexZoom += 1;
    } else {
        Zooming = false;
        IndexZoom = 0;
    }
}

void GunKit::ZoomDelta(int plus) {
    if (!Active) return;
    if (plus > 0 && IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) IndexZoom += 1;
    // A plus of 0 counts as a step down; the index stops at both ends instead of wrapping.
    if (plus <= 0 && IndexZoom > 0) IndexZoom -= 1;
}

void GunKit::OffsetAdjust(Vector2 adj) {
    Offset = Offset + adj;
}

void GunKit::ShootAnimation() {
    if (Animation* a = animation.get()) {
        a->Stop();
        a->Play(ShootPose);
    }
}

void GunKit::ShowMainCrosshair() {
    CrosshairImg = tempCrosshair;
}

void GunKit::ShowAimingCrosshair() {
    CrosshairImg = AimingCrosshair;
}

void GunKit::ToggleCrosshair() {}

void GunKit::HideGunStep() {
    Camera* c = NormalCamera.get();
    if (HideGunWhileZooming && FPSmotor && c && c->enabled()) FPSmotor->HideGun(!Zooming);
}

void GunKit::UpdateGun() {
    HideGunStep();
    if (!Active || !HasDriver()) return;
    RunStateAndZoom();
}

void GunKit::RunStateAndZoom() {
    RunStateMachine();
    if (FPSControllerKit* motor = FPSmotor.get()) {
        // MouseSensitiveZoom is recomputed further down, so a change of zoom step reaches the
        // mouse one frame later.
        const float s = Zooming ? MouseSensitiveZoom : MouseSensitive;
        motor->sensitivityXMult = s;
        motor->sensitivityYMult = s;
        motor->Noise = Zooming;
    }
    if (Camera* c = NormalCamera.get()) {
        if (Zooming) {
            if (!ZoomFOVLists.empty()) {
                // The input controller keeps the index in range; an index past the list reads its last step.
                const int i = std::clamp(IndexZoom, 0, static_cast<int>(ZoomFOVLists.size()) - 1);
                const float target = ZoomFOVLists[i];
                // Scales with the field of view, so a narrower view turns more slowly: a target of
                // 20 with MouseSensitive 1 gives 0.32.
                MouseSensitiveZoom = target * (MouseSensitive * 0.16f / 10);
                // Closes a tenth of the remaining gap per call: from 60 towards 20 the first step
                // gives 56, the next 52.4.
                c->fieldOfView += (target - c->fieldOfView) / 10;
            }
        } else {
            c->fieldOfView += (fovTemp - c->fieldOfView) / 10;
        }
    }
    // Rifle sounds deepen in slow motion, but no lower than half pitch: a time scale of 0.2 still
    // plays at 0.5.
    if (AudioSource* s = audiosource.get()) s->pitch = std::max(Time::timeScale, 0.5f);
}

// Makes at most one transition per call, so a state entered here is first acted on in the next
// frame.
void GunKit::RunStateMachine() {
    switch (gunState) {
        case kReady:
            if (AmmoIn <= 0) {
                if (Clip <= 0)
                    gunState = kReloadRequested;
                else
                    StartBolt();
            }
            break;
        case kCooling:
            if (Time::time >= cooldowntime + CooldownTime) gunState = kReady;
            break;
        case kBolting: {
            float t = 0;
            if (!BoltProgress(t)) break;
            // boltout holds the case to one per shot. It stays true until the next shot, so the
            // bolt cycle after a reload does not eject a second one.
            if (t > BoltTime && Shell && ShellSpawn && !boltout) {
                EjectShell();
                boltout = true;
                if (FPSControllerKit* motor = FPSmotor.get(); motor && Zooming) {
                    motor->CameraForceRotation(Vector3(0, 0, -5));
                    motor->Stun(0.1f);
                }
                BoltProgress(t);
            }
            // The round counts as chambered only now, near the end of the animation; Shoot is
            // blocked by kBolting until then.
            if (t > 0.9f) {
                gunState = kReady;
                AmmoIn = 1;
                PlayOnce(SoundBoltEnd);
                EndBolt();
            }
            break;
        }
        case kReloadRequested:
            if (ReloadPossible())
                StartReload();
            else
                gunState = kReady;
            break;
        case kReloading:
            if (ReloadProgress()) CompleteReload();
            break;
        default:
            break;
    }
}

void GunKit::StartBolt() {
    BeginBolt();
    gunState = kBolting;
    if (FPSControllerKit* motor = FPSmotor.get(); motor && Zooming) {
        motor->CameraForceRotation(Vector3(0, 0, 20));
        motor->Stun(0.2f);
    }
    PlayOnce(SoundBoltStart);
    // The round leaves Clip at the start of the cycle, and AmmoIn becomes 1 only at its end.
    Clip -= 1;
}

void GunKit::StartReload() {
    BeginReload();
    gunState = kReloading;
    Zooming = false;
    PlayOnce(SoundReloadStart);
}

void GunKit::CompleteReload() {
    gunState = kReady;
    if (InfinityAmmo) {
        Clip = ClipSize;
    } else {
        // With ClipSize 30, a pack of 90 gives a clip of 30 and leaves 60; a pack of 20 gives 20
        // and leaves 0. The following bolt cycle then takes one round out of Clip.
        Clip = std::min(AmmoPack, ClipSize);
        AmmoPack = AmmoPack < ClipSize ? 0 : AmmoPack - ClipSize;
    }
    if (Clip > 0) {
        EndReloadAnimation();
        PlayOnce(SoundReloadEnd);
    }
}

void GunKit::PlayOnce(const std::shared_ptr<AudioClip>& clip) {
    if (AudioSource* s = audiosource.get(); s && clip) s->PlayOneShot(clip);
}

void GunKit::UpdateFixedGun() {
    FPSControllerKit* motor = FPSmotor.get();
    if (!motor || !Active) return;
    float speed = 0;
    // Half the controller's speed, held to 0 to 10, so the thresholds below stand for real speeds
    // of 4 and 2.
    if (CharacterMotorKit* kit = motor->motorKit.get())
        if (CharacterController* cc = kit->controller.get())
            speed = std::clamp(cc->velocity().magnitude() * 0.5f, 0.0f, 10.0f);
    float a = 0.1f, f = 1;
    if (speed > 2) {
        a = 0.2f;
        f = 1.4f;
    } else if (speed < 1) {
        a = 0.05f;
        // Zero frequency freezes the bob: the sine stays 0 and the cosine 1, which leaves a steady
        // lift of 0.3 * 0.05 = 0.015.
        f = 0;
    }
    const float time = Time::time;
    const float bobX = std::sin(f * time * 5);
    const float bobY = std::cos(f * time * 10);
    Transform* t = transform();
    const Vector3 target(positionTemp.x + 0.2f * a * bobX, positionTemp.y + 0.3f * a * bobY, positionTemp.z);
    // Moves a fraction of the way per physics step, 0.08 at a step of 0.02 seconds; the clamp
    // prevents overshoot on long steps.
    t->setLocalPosition(Vector3::Lerp(t->localPosition(), target, Mathf::Clamp01(Time::fixedDeltaTime * 4)));
    const Vector3 e = rotationTemp.eulerAngles() +
                      Vector3(motor->rotationDif.x, motor->rotationDif.y, motor->direction.x * 7);
    t->setLocalRotation(
        Quaternion::Lerp(t->localRotation(), Quaternion::Euler(e), Mathf::Clamp01(Time::fixedDeltaTime * 3)));
}

// Legacy clips.

bool GunKit::HasDriver() const {
    return static_cast<bool>(animation);
}

void GunKit::BeginBolt() {
    Animation* a = animation.get();
    if (!a) return;
    // Makes the bolt clip the default one, which the plain Play() in BoltProgress starts if the
    // animation has stopped.
    if (AnimationState* s = (*a)[BoltPose]) a->clip = s->clip();
    a->Rewind(BoltPose);
    a->CrossFade(BoltPose, 0.5f);
}

bool GunKit::BoltProgress(float& t) {
    Animation* a = animation.get();
    if (!a) return false;
    if (!a->isPlaying()) a->Play();
    const AnimationState* s = (*a)[BoltPose];
    t = s ? s->normalizedTime() : 0;
    return true;
}

void GunKit::EndBolt() {
    if (Animation* a = animation.get()) a->CrossFade(IdlePose);
}

bool GunKit::ReloadPossible() const {
    const Animation* a = animation.get();
    return a && (*a)[ReloadPose] && (AmmoPack > 0 || InfinityAmmo);
}

void GunKit::BeginReload() {
    Animation* a = animation.get();
    if (!a) return;
    if (AnimationState* s = (*a)[ReloadPose]) a->clip = s->clip();
    a->Rewind(ReloadPose);
    a->CrossFade(ReloadPose, 0.5f);
}

bool GunKit::ReloadProgress() {
    Animation* a = animation.get();
    const AnimationState* s = a ? (*a)[ReloadPose] : nullptr;
    if (!s) {
        // Without a reload clip to follow, the reload is given up and no ammunition is added, so
        // the rifle cannot hang in kReloading.
        gunState = kReady;
        return false;
    }
    // If another clip has become the default, the reload animation is started again from its
    // beginning.
    if (!a->clip || a->clip->name != s->clip()->name) BeginReload();
    return s->normalizedTime() > 0.8f;
}

void GunKit::EndReloadAnimation() {
    if (Animation* a = animation.get()) a->CrossFade(IdlePose);
}

LS_COMPONENT(GunKit);

}  // namespace ls
