/*
 * Holds a rifle's settings and ammunition together with the firing cycle that its animation
 * variants share. The public operations change zoom, ammunition or state, and the per-frame update
 * carries the cycle on from there. A subclass replaces the protected hooks that start an animation
 * and report its progress, while the state machine itself is not virtual and stays common to all.
 * NormalCamera and fovTemp should be in place before SetActive is called, since it writes fovTemp
 * into the camera.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "game/player/FPSControllerKit.h"

namespace ls {

// One rifle held in the first-person view: fires bullets from the screen centre along the view, limits the
// rate of fire, cycles the bolt, ejects cases, reloads, zooms through field-of-view steps, sways with the
// player's movement and draws the crosshair. This class animates through legacy clips.
class GunKit : public Behaviour {
public:
    // Rifle states.
    static constexpr int kReady = 0, kCooling = 1, kBolting = 2, kReloadRequested = 3, kReloading = 4;

    Ref<Image> my;
    // While false, shooting, zoom steps, the state machine, the sway and the crosshair are all
    // skipped.
    bool Active = true;
    bool showCrosshair = true;
    Ref<GameObject> Bullets;
    // Seconds before a fired bullet is destroyed, unless its timer is restarted.
    float LifeTimeBullet = 5;
    Ref<GameObject> Shell;
    Ref<Transform> ShellSpawn;
    Ref<Transform> MuzzlePoint;
    Ref<GameObject> MuzzleFX;
    Ref<Camera> NormalCamera;
    // Least time in seconds between two shots, so a larger value fires more slowly.
    float FireRate = 0.2f;
    float KickPower = 10;
    // Fields of view for the zoom steps, indexed by IndexZoom; while the list is empty, zooming
    // leaves the camera's view unchanged.
    std::vector<float> ZoomFOVLists;
    int IndexZoom = 0;
    // Aim correction in thousandths of the forward vector's length, added to each bullet's
    // direction.
    Vector2 Offset;
    // Seconds from a shot until a rifle that is not semi-automatic may start its bolt cycle.
    float CooldownTime = 0.8f;
    // Point of the bolt animation at which the case flies out, as a fraction of its length and not
    // in seconds. Keep it below 0.9, where the cycle ends.
    float BoltTime = 0.35f;
    std::shared_ptr<Texture2D> CrosshairImg;
    std::shared_ptr<Texture2D> AimingCrosshair;
    std::shared_ptr<Texture2D> CrosshairZoom;
    // The crosshair as it was at Awake, kept so that ShowMainCrosshair can bring it back after the
    // aiming one.
    std::shared_ptr<Texture2D> tempCrosshair;
    bool HideGunWhileZooming = true;
    std::shared_ptr<AudioClip> SoundGunFire;
    std::shared_ptr<AudioClip> SoundBoltEnd;
    std::shared_ptr<AudioClip> SoundBoltStart;
    std::shared_ptr<AudioClip> SoundReloadStart;
    std::shared_ptr<AudioClip> SoundReloadEnd;
    float MouseSensitive = 1;
    bool Zooming = false;
    bool SemiAuto = false;
    // Reloads then fill the whole clip and leave AmmoPack untouched.
    bool InfinityAmmo = true;
    // Bullets per shot; however many there are, one shot uses one round and gives one kick.
    int BulletNum = 1;
    int Spread = 0;
    // Rounds waiting behind the chambered one: a full load is Clip plus AmmoIn.
    int Clip = 30;
    int ClipSize = 30;
    // The chambered round, 0 or 1; Awake cuts larger values down to 1.
    int AmmoIn = 1;
    int AmmoPack = 90;
    int AmmoPackMax = 90;
    // The camera's unzoomed field of view, which zooming out eases back to. Zero or less means not
    // yet known, and Start then reads it from the camera.
    float fovTemp = 0;
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    Ref<FPSControllerKit> FPSmotor;
    Ref<Animation> animation;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnGUI() override;

    virtual void UpdateFixedGun();
    virtual void UpdateGun();
    virtual void ZoomDelta(int plus);
    virtual void Reload();
    virtual void Zoom();
    virtual void ZoomToggle();
    virtual void OffsetAdjust(Vector2 adj);
    virtual void ShootAnimation();
    virtual void Shoot();

    void SetActive(bool active);
    void ShowMainCrosshair();
    void ShowAimingCrosshair();
    void ToggleCrosshair();

    int state() const { return gunState; }
    float lastShotTime() const { return timefire; }
    float zoomSensitivity() const { return MouseSensitiveZoom; }

    // The cycle's inner state is registered along with the settings. The audio source and the rest
    // pose are not, as Awake obtains them afresh.
    template <class B>
    static void Describe(B& b) {
        b.Field("my", &GunKit::my);
        b.Field("Active", &GunKit::Active);
        b.Field("showCrosshair", &GunKit::showCrosshair);
        b.Field("Bullets", &GunKit::Bullets);
        b.Field("LifeTimeBullet", &GunKit::LifeTimeBullet);
        b.Field("Shell", &GunKit::Shell);
        b.Field("ShellSpawn", &GunKit::ShellSpawn);
        b.Field("MuzzlePoint", &GunKit::MuzzlePoint);
        b.Field("MuzzleFX", &GunKit::MuzzleFX);
        b.Field("NormalCamera", &GunKit::NormalCamera);
        b.Field("FireRate", &GunKit::FireRate);
        b.Field("KickPower", &GunKit::KickPower);
        b.Field("ZoomFOVLists", &GunKit::ZoomFOVLists);
        b.Field("IndexZoom", &GunKit::IndexZoom);
        b.Field("Offset", &GunKit::Offset);
        b.Field("CooldownTime", &GunKit::CooldownTime);
        b.Field("BoltTime", &GunKit::BoltTime);
        b.Field("CrosshairImg", &GunKit::CrosshairImg);
        b.Field("AimingCrosshair", &GunKit::AimingCrosshair);
        b.Field("CrosshairZoom", &GunKit::CrosshairZoom);
        b.Field("tempCrosshair", &GunKit::tempCrosshair);
        b.Field("HideGunWhileZooming", &GunKit::HideGunWhileZooming);
        b.Field("SoundGunFire", &GunKit::SoundGunFire);
        b.Field("SoundBoltEnd", &GunKit::SoundBoltEnd);
        b.Field("SoundBoltStart", &GunKit::SoundBoltStart);
        b.Field("SoundReloadStart", &GunKit::SoundReloadStart);
        b.Field("SoundReloadEnd", &GunKit::SoundReloadEnd);
        b.Field("MouseSensitive", &GunKit::MouseSensitive);
        b.Field("Zooming", &GunKit::Zooming);
        b.Field("SemiAuto", &GunKit::SemiAuto);
        b.Field("InfinityAmmo", &GunKit::InfinityAmmo);
        b.Field("BulletNum", &GunKit::BulletNum);
        b.Field("Spread", &GunKit::Spread);
        b.Field("Clip", &GunKit::Clip);
        b.Field("ClipSize", &GunKit::ClipSize);
        b.Field("AmmoIn", &GunKit::AmmoIn);
        b.Field("AmmoPack", &GunKit::AmmoPack);
        b.Field("AmmoPackMax", &GunKit::AmmoPackMax);
        b.Field("MouseSensitiveZoom", &GunKit::MouseSensitiveZoom);
        b.Field("boltout", &GunKit::boltout);
        b.Field("timefire", &GunKit::timefire);
        b.Field("gunState", &GunKit::gunState);
        b.Field("fovTemp", &GunKit::fovTemp);
        b.Field("cooldowntime", &GunKit::cooldowntime);
        b.Field("IdlePose", &GunKit::IdlePose);
        b.Field("ShootPose", &GunKit::ShootPose);
        b.Field("ReloadPose", &GunKit::ReloadPose);
        b.Field("BoltPose", &GunKit::BoltPose);
        b.Field("FPSmotor", &GunKit::FPSmotor);
        b.Field("animation", &GunKit::animation);
        b.Method("Shoot", &GunKit::Shoot);
        b.Method("Reload", &GunKit::Reload);
        b.Method("Zoom", &GunKit::Zoom);
        b.Method("ZoomToggle", &GunKit::ZoomToggle);
        b.Method("ZoomDelta", &GunKit::ZoomDelta);
        b.Method("SetActive", &GunKit::SetActive);
        b.Method("ShowMainCrosshair", &GunKit::ShowMainCrosshair);
        b.Method("ShowAimingCrosshair", &GunKit::ShowAimingCrosshair);
        b.Method("ToggleCrosshair", &GunKit::ToggleCrosshair);
    }

protected:
    // The animation driver of each path: the state machine runs only with one.
    virtual bool HasDriver() const;
    // Called once when a bolt cycle starts; the state machine then polls BoltProgress every frame
    // until the time passes 0.9.
    virtual void BeginBolt();
    // Normalised time of the bolt animation; false while it cannot be read this frame.
    virtual bool BoltProgress(float& t);
    virtual void EndBolt();
    // Asked before a reload starts; a false answer sends the rifle back to kReady.
    virtual bool ReloadPossible() const;
    virtual void BeginReload();
    // Per-frame reload step: true when the reload animation has passed the point of completion.
    virtual bool ReloadProgress();
    virtual void EndReloadAnimation();

    // Runs the rifle state machine once, then the sensitivity, zoom and pitch steps.
    void RunStateAndZoom();
    void RunStateMachine();
    void StartBolt();
    void StartReload();
    void CompleteReload();
    void EjectShell();
    void PlayOnce(const std::shared_ptr<AudioClip>& clip);
    void HideGunStep();

    // Derived while zooming from the current step's field of view; the initial value serves only
    // until then.
    float MouseSensitiveZoom = 0.5f;
    // True once the case of the last shot has been ejected by the bolt.
    bool boltout = false;
    float timefire = 0;
    int gunState = 0;
    Ref<AudioSource> audiosource;
    // Time of the last shot, from which CooldownTime is measured.
    float cooldowntime = 0;
    Quaternion rotationTemp;
    Vector3 positionTemp;
};

}  // namespace ls
