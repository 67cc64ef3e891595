#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace ls {

class ActionPreset;
class Camera;
class Light;

// The slow-motion action camera of the gameplay scene. Here: its settings and state, the preset choice
// each bullet makes at creation, and the bookkeeping its presets share.
class ActionCamera : public Behaviour {
public:
    std::vector<Ref<ActionPreset>> ActionPresets;
    float FOVTarget = 0;
    Ref<GameObject> ObjectLookAt;
    Ref<GameObject> ObjectFollowing;
    Ref<GameObject> ObjectLookAtRoot;
    Vector3 PositionHit;
    Vector3 PositionLookAt;
    float Raduis = 5;
    float TimeDuration = 2;
    float SlowTimeDuration = 2;
    int PresetIndex = 0;
    bool RandomIndex = true;
    bool InAction = false;
    bool Detected = false;
    bool HitTarget = false;
    float TimeChangeSpeed = 10;
    bool cameraTemp = false;
    bool Follow = false;
    float Length = 15;
    float LengthMult = 0;
    float BaseDistance = 0;
    float Damping = 10;
    int IgnoreCameraLayer = 11;
    float ColliderOffset = 1;
    Ref<Light> SpotLight;
    Ref<Camera> MainCamera;
    Ref<GameObject> TargetShouldHit;
    Vector3 PositionFirstDetect;
    Ref<GameObject> CurrentBullet;
    Vector3 CameraOffset;
    Vector3 cameraPosition;
    Vector3 LookAtOffset;
    Vector3 lookAtPosition;
    bool CollisionEnabled = true;
    bool onWallCollision = false;
    float FOVspeed = 0;
    bool HaveAnotherTimeSytem = false;

    void Awake() override;
    void OnDestroy() override;

    // The preset for a new bullet, or none when the list is empty. An index is drawn every time, so the
    // random sequence does not depend on the choice mode.
    ActionPreset* GetPresets();

    // Ends an action: following and targets cleared, framing reset, the other cameras restored.
    void ClearTarget();
    // Gives every camera saved by the last switch-off its enabled state back (listeners too).
    void CameraRestore();
    // A slow motion toward `scale` without restarting its window.
    void TimeSet(float scale);

    template <class B>
    static void Describe(B& b) {
        b.Field("ActionPresets", &ActionCamera::ActionPresets);
        b.Field("FOVTarget", &ActionCamera::FOVTarget);
        b.Field("ObjectLookAt", &ActionCamera::ObjectLookAt);
        b.Field("ObjectFollowing", &ActionCamera::ObjectFollowing);
        b.Field("ObjectLookAtRoot", &ActionCamera::ObjectLookAtRoot);
        b.Field("PositionHit", &ActionCamera::PositionHit);
        b.Field("PositionLookAt", &ActionCamera::PositionLookAt);
        b.Field("Raduis", &ActionCamera::Raduis);
        b.Field("TimeDuration", &ActionCamera::TimeDuration);
        b.Field("SlowTimeDuration", &ActionCamera::SlowTimeDuration);
        b.Field("PresetIndex", &ActionCamera::PresetIndex);
        b.Field("RandomIndex", &ActionCamera::RandomIndex);
        b.Field("InAction", &ActionCamera::InAction);
        b.Field("Detected", &ActionCamera::Detected);
        b.Field("HitTarget", &ActionCamera::HitTarget);
        b.Field("TimeChangeSpeed", &ActionCamera::TimeChangeSpeed);
        b.Field("timeTemp", &ActionCamera::timeTemp);
        b.Field("slowtimeTemp", &ActionCamera::slowtimeTemp);
        b.Field("timeScaleTarget", &ActionCamera::timeScaleTarget);
        b.Field("cameraTemp", &ActionCamera::cameraTemp);
        b.Field("Follow", &ActionCamera::Follow);
        b.Field("Length", &ActionCamera::Length);
        b.Field("LengthMult", &ActionCamera::LengthMult);
        b.Field("BaseDistance", &ActionCamera::BaseDistance);
        b.Field("lengthCast", &ActionCamera::lengthCast);
        b.Field("Damping", &ActionCamera::Damping);
        b.Field("IgnoreCameraLayer", &ActionCamera::IgnoreCameraLayer);
        b.Field("ColliderOffset", &ActionCamera::ColliderOffset);
        b.Field("SpotLight", &ActionCamera::SpotLight);
        b.Field("MainCamera", &ActionCamera::MainCamera);
        b.Field("timeSetByASK", &ActionCamera::timeSetByASK);
        b.Field("fovTemp", &ActionCamera::fovTemp);
        b.Field("TargetShouldHit", &ActionCamera::TargetShouldHit);
        b.Field("PositionFirstDetect", &ActionCamera::PositionFirstDetect);
        b.Field("CurrentBullet", &ActionCamera::CurrentBullet);
        b.Field("cams", &ActionCamera::cams);
        b.Field("CameraOffset", &ActionCamera::CameraOffset);
        b.Field("cameraPosition", &ActionCamera::cameraPosition);
        b.Field("LookAtOffset", &ActionCamera::LookAtOffset);
        b.Field("lookAtPosition", &ActionCamera::lookAtPosition);
        b.Field("CollisionEnabled", &ActionCamera::CollisionEnabled);
        b.Field("onWallCollision", &ActionCamera::onWallCollision);
        b.Field("FOVspeed", &ActionCamera::FOVspeed);
        b.Field("HaveAnotherTimeSytem", &ActionCamera::HaveAnotherTimeSytem);
        b.Method("ClearTarget", &ActionCamera::ClearTarget);
        b.Method("CameraRestore", &ActionCamera::CameraRestore);
        b.Method("TimeSet", &ActionCamera::TimeSet);
    }

private:
    float timeTemp = 0;
    float slowtimeTemp = 0;
    // Saved states of a switch-off; run-time only, so not in the field list.
    std::vector<bool> cameraEnabledTemp;
    std::vector<bool> audiolistenerEnabledTemp;
    float timeScaleTarget = 1;
    float lengthCast = 0;
    bool timeSetByASK = false;
    float fovTemp = 0;
    std::vector<Ref<Camera>> cams;
};

}  // namespace ls
