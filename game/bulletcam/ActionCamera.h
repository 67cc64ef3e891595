#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace ls {

class ActionPreset;
class AudioListener;
class Camera;
class Light;

// The slow-motion action camera of the gameplay scene. When a preset starts an action it switches the other
// cameras off, frames the bullet or the impact and slows time; real-time windows hand the view and the
// time back. It owns the time scale during play and keeps the physics step in proportion to it.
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
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The preset for a new bullet, or none when the list is empty. An index is drawn every time, so the
    // random sequence does not depend on the choice mode.
    ActionPreset* GetPresets();

    // Starts an action window of `actionduration` real seconds and takes the view.
    void ActionBullet(float actionduration);
    void setTarget();
    // Switches every other camera (and its listener) off, saving their states once per action.
    void CameraActive();
    // Gives every camera saved by the last switch-off that still exists its enabled state back.
    void CameraRestore();
    // Ends an action: following and targets cleared, framing reset, the other cameras restored.
    void ClearTarget();

    // Slow motion toward `timescale` for `slowduration` real seconds; Now sets the scale at once, Once
    // does nothing when that scale is already the target.
    void Slowmotion(float timescale, float slowduration);
    void SlowmotionNow(float timescale, float slowduration);
    void SlowmotionOnce(float timescale, float slowduration);
    // A slow motion toward `scale` without restarting its window.
    void TimeSet(float scale);
    void TimeSetNow(float scale);
    void ClearTime();

    void SetPosition(Vector3 position, bool blend);
    void SetPositionDistance(Vector3 position, bool blend);
    void SetLookAtPosition(Vector3 pos);
    void SetFOV(float target, bool blend, float speed);
    void ResetFOV();
    // Unit vector from point2 to point1.
    static Vector3 Direction(Vector3 point1, Vector3 point2);

    // Ends whatever the camera films now: the window, the slow motion, the view (the skip control).
    void SkipAction();

    // Read by tests and the skip control.
    float timeScaleGoal() const { return timeScaleTarget; }
    bool slowMotionInForce() const { return timeSetByASK; }
    float followDistance() const { return lengthCast; }
    static float baseFixedTimeStep() { return initialFixedTimeStep; }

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
        b.Method("ActionBullet", &ActionCamera::ActionBullet);
        b.Method("setTarget", &ActionCamera::setTarget);
        b.Method("CameraActive", &ActionCamera::CameraActive);
        b.Method("ClearTarget", &ActionCamera::ClearTarget);
        b.Method("CameraRestore", &ActionCamera::CameraRestore);
        b.Method("TimeSet", &ActionCamera::TimeSet);
        b.Method("TimeSetNow", &ActionCamera::TimeSetNow);
        b.Method("ClearTime", &ActionCamera::ClearTime);
        b.Method("ResetFOV", &ActionCamera::ResetFOV);
        b.Method("SkipAction", &ActionCamera::SkipAction);
    }

private:
    void TimeStep();
    void Framing();
    void ObstacleTest();
    void OvershootTest();
    void BulletEndTest();
    void AimNow();
    void RestoreSaved();
    void HideInterface();
    void ShowInterface();

    // Taken at start; static so that a scene loaded during a slow motion still knows the base step.
    static inline float initialFixedTimeStep = 1;
    static inline float initialMaximumTimeScale = 1;
    float timeTemp = 0;
    float slowtimeTemp = 0;
    // Saved states of a switch-off, per camera by weak handle (`savedCams_`); run-time only.
    std::vector<bool> cameraEnabledTemp;
    std::vector<bool> audiolistenerEnabledTemp;
    std::vector<Ref<Camera>> savedCams_;
    float timeScaleTarget = 1;
    float lengthCast = 0;
    bool timeSetByASK = false;
    float fovTemp = 0;
    std::vector<Ref<Camera>> cams;
    // A slow motion has ended and the scale still eases back to its target before handing the time
    // over to the other time system.
    bool easingBack_ = false;
    bool started_ = false;
    // The view was taken or the camera moved outside a physics step: turn it before the frame is drawn.
    bool aimPending_ = false;
    // `CurrentBullet` was alive at the last look, so its end can be told from no bullet at all.
    bool bulletAlive_ = false;
    // The play's interface was hidden when the view was taken, and is shown again when it is given back.
    bool interfaceHidden_ = false;
    std::vector<RaycastHit> hits_;
};

}  // namespace ls
