#include "game/bulletcam/ActionCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/ActionPreset.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/player/FPSInputControllerKit.h"
#include "game/weapons/BulletHiter.h"

namespace ls {

namespace {
constexpr int kUiLayer = 5;
// Close enough to the target scale to hand the time over.
constexpr float kScaleReached = 1e-3f;

float Now() {
    return Time::realtimeSinceStartup;
}

bool Paused() {
    GamePlayScene* scene = GamePlayScene::instance.get();
    return scene && scene->IsPause;
}
}  // namespace

void ActionCamera::Awake() {
    AS_SniperKit::ActionCam = this;
}

void ActionCamera::Start() {
    for (const auto& p : ActionPresets)
        if (ActionPreset* preset = p.get()) preset->Initialize();
    MainCamera = GetComponent<Camera>();
    if (Camera* c = MainCamera.get()) fovTemp = c->fieldOfView;
    initialFixedTimeStep = Time::fixedDeltaTime;
    initialMaximumTimeScale = Time::maximumDeltaTime;
    cameraPosition = transform()->position();
    started_ = true;
}

void ActionCamera::OnDestroy() {
    if (AS_SniperKit::ActionCam.get() == this) AS_SniperKit::ActionCam = nullptr;
    if (!started_) return;
    // The slowed step and scale must not outlive the camera that set them: the next play would run with
    // them. The step is always ours; the scale only while we hold it.
    Time::SetFixedDeltaTime(initialFixedTimeStep);
    if (timeSetByASK || easingBack_ || !HaveAnotherTimeSytem) {
        if (!Paused()) Time::SetTimeScale(1);
    }
    // The interface goes with its scene; waking it here would run its hooks mid-teardown.
    interfaceHidden_ = false;
    if (cameraTemp) RestoreSaved();
}

ActionPreset* ActionCamera::GetPresets() {
    if (ActionPresets.empty()) return nullptr;
    const int count = static_cast<int>(ActionPresets.size());
    const int random = Random::Range(0, count);
    if (RandomIndex) return ActionPresets[random].get();
    if (PresetIndex >= 0 && PresetIndex < count) return ActionPresets[PresetIndex].get();
    return ActionPresets[random].get();
}

void ActionCamera::Update() {
    TimeStep();
    // The action window.
    if (Now() >= timeTemp + TimeDuration)
        ClearTarget();
    else
        InAction = false;
    // Cameras switched on by others during an action go off again.
    if (cameraTemp) {
        Camera* own = MainCamera.get();
        for (const auto& ref : cams) {
            Camera* c = ref.get();
            if (!c || c == own || c->gameObject()->layer() == kUiLayer) continue;
            c->setEnabled(false);
        }
    }
    if (Camera* c = MainCamera.get())
        if (Light* light = SpotLight.get()) light->setEnabled(c->enabled());
}

void ActionCamera::TimeStep() {
    if (!timeSetByASK && !easingBack_ && HaveAnotherTimeSytem) return;
    if (!Paused()) {
        float scale = Time::timeScale + (timeScaleTarget - Time::timeScale) * 0.5f;
        if (std::fabs(scale - timeScaleTarget) < kScaleReached && !timeSetByASK) scale = timeScaleTarget;
        Time::SetTimeScale(scale);
        if (easingBack_ && scale == timeScaleTarget) easingBack_ = false;
    }
    // Same number of physics steps per real second in slow motion; a stopped game keeps its step, as a
    // step of 0 cannot be stepped with.
    if (Time::timeScale > 0) Time::SetFixedDeltaTime(initialFixedTimeStep * Time::timeScale);
    if (timeSetByASK && Now() >= slowtimeTemp + SlowTimeDuration) {
        timeScaleTarget = 1;
        timeSetByASK = false;
        easingBack_ = HaveAnotherTimeSytem;
    }
}

void ActionCamera::FixedUpdate() {
    Framing();
    ObstacleTest();
}

void ActionCamera::Framing() {
    Transform* t = transform();
    if (GameObject* look = ObjectLookAt.get()) lookAtPosition = look->transform()->position();
    if (onWallCollision) {
        const Vector3 p = lookAtPosition - t->forward() * lengthCast;
        t->setPosition(p);
        cameraPosition = p;
    } else {
        const Vector3 goal = cameraPosition - t->forward() * BaseDistance;
        t->setPosition(Vector3::Lerp(t->position(), goal, 0.5f));
    }
    if (Camera* c = MainCamera.get()) {
        c->fieldOfView += (FOVTarget - c->fieldOfView) * Mathf::Clamp01(FOVspeed * 0.5f);
        if (FPSInputControllerKit* input = FPSInputControllerKit::instance.get())
            if (GameObject* zoom = input->zoomimage.get()) zoom->SetActive(false);
    }
    const Vector3 aim = lookAtPosition + LookAtOffset;
    if ((aim - t->position()).sqrMagnitude() > 0) t->LookAt(aim);
    if (Follow) cameraPosition = CameraOffset + lookAtPosition - t->forward() * lengthCast;
    lengthCast = Length * LengthMult;
}

void ActionCamera::ObstacleTest() {
    onWallCollision = false;
    if (InAction) {
        const Vector3 from = lookAtPosition + LookAtOffset;
        const Vector3 camPos = transform()->position();
        const float dist = Vector3::Distance(from, camPos);
        if (dist > 0) {
            // Layer 11 never blocks, so it is left out of the cast; receivers are the targets themselves and
            // are passed over, so a wall behind a creature's other zone still counts.
            const int mask = Physics::DefaultRaycastLayers & ~(1 << IgnoreCameraLayer);
            Physics::RaycastAll(from, (camPos - from) / dist, hits_, dist + ColliderOffset, mask);
            float nearest = Mathf::Infinity;
            for (const RaycastHit& h : hits_) {
                Collider* col = h.collider;
                if (!col || col->gameObject() == gameObject()) continue;
                if (col->gameObject()->layer() == IgnoreCameraLayer || col->GetComponent<BulletHiter>())
                    continue;
                nearest = std::min(nearest, h.distance);
            }
            if (nearest < Mathf::Infinity) {
                lengthCast = nearest;
                onWallCollision = true;
            }
        }
    }
    if (!CollisionEnabled) onWallCollision = false;
}

void ActionCamera::LateUpdate() {
    OvershootTest();
    BulletEndTest();
    if (aimPending_) AimNow();
}

// A bullet that ends without having reported an impact on a receiver (inside a creature's zone, which the
// casts pass over, or at the end of its life) ends the action it started, as a spent one does; else the
// view would stay on the empty spot for the rest of the window.
void ActionCamera::BulletEndTest() {
    if (CurrentBullet) {
        bulletAlive_ = true;
        return;
    }
    if (!bulletAlive_) return;
    bulletAlive_ = false;
    if (cameraTemp && !HitTarget) {
        ClearTarget();
        TimeSet(1);
    }
}

// Physics steps turn the camera; a frame without one (slow motion, or the frame the view is taken) would
// show the direction the camera faced before.
void ActionCamera::AimNow() {
    aimPending_ = false;
    if (!cameraTemp) return;
    if (GameObject* look = ObjectLookAt.get()) lookAtPosition = look->transform()->position();
    Transform* t = transform();
    const Vector3 aim = lookAtPosition + LookAtOffset;
    if ((aim - t->position()).sqrMagnitude() > 0) t->LookAt(aim);
}

void ActionCamera::OvershootTest() {
    GameObject* target = TargetShouldHit.get();
    GameObject* bullet = CurrentBullet.get();
    if (!target || !bullet || HitTarget || !InAction) return;
    const Vector3 tp = target->transform()->position();
    const Vector3 d1 = Direction(tp, bullet->transform()->position());
    const Vector3 d2 = Direction(PositionFirstDetect, tp);
    if (Vector3::Dot(d1, d2) > 0) {
        ClearTarget();
        ClearTime();
    }
}

void ActionCamera::ActionBullet(float actionduration) {
    TimeDuration = actionduration;
    timeTemp = Now();
    CollisionEnabled = true;
    setTarget();
}

void ActionCamera::setTarget() {
    InAction = true;
    aimPending_ = true;
    CameraActive();
    if (Camera* c = GetComponent<Camera>()) c->setEnabled(true);
    if (auto* listener = GetComponent<AudioListener>()) listener->setEnabled(true);
}

void ActionCamera::CameraActive() {
    if (cameraTemp) return;
    std::vector<Camera*> found = FindObjectsOfType<Camera>();
    cams.assign(found.begin(), found.end());
    savedCams_.clear();
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
    for (Camera* c : found) {
        if (c->gameObject()->layer() == kUiLayer) continue;
        auto* listener = c->GetComponent<AudioListener>();
        savedCams_.emplace_back(c);
        cameraEnabledTemp.push_back(c->enabled());
        audiolistenerEnabledTemp.push_back(listener && listener->enabled());
        c->setEnabled(false);
        if (listener) listener->setEnabled(false);
    }
    cameraTemp = true;
    HideInterface();
}

void ActionCamera::CameraRestore() {
    if (!cameraTemp) return;
    cameraTemp = false;
    std::vector<Camera*> found = FindObjectsOfType<Camera>();
    cams.assign(found.begin(), found.end());
    RestoreSaved();
}

void ActionCamera::RestoreSaved() {
    cameraTemp = false;
    // Each saved camera by its own handle: one that came or went during the window changes nothing for
    // the others, and one that is gone is passed over.
    for (size_t i = 0; i < savedCams_.size(); ++i) {
        Camera* c = savedCams_[i].get();
        if (!c) continue;
        c->setEnabled(cameraEnabledTemp[i]);
        if (auto* listener = c->GetComponent<AudioListener>())
            listener->setEnabled(audiolistenerEnabledTemp[i]);
    }
    ShowInterface();
}

// The play's controls and crosshair belong to the player's view, not to the film of a shot.
void ActionCamera::HideInterface() {
    GamePlayScene* scene = GamePlayScene::instance.get();
    GameObject* hud = scene ? scene->mainCanvas.get() : nullptr;
    if (!hud || !hud->activeInHierarchy()) return;  // not shown, or hidden by its own owner
    scene->DisableUI();
    interfaceHidden_ = true;
}

void ActionCamera::ShowInterface() {
    if (!interfaceHidden_) return;
    interfaceHidden_ = false;
    GamePlayScene* scene = GamePlayScene::instance.get();
    if (!scene) return;
    // During a kill-shot flight the interface is the kill-shot camera's to give back.
    if (GameObject* fps = scene->fpsCamera.get(); fps && !fps->activeSelf()) return;
    scene->EnableUI();
}

void ActionCamera::ClearTarget() {
    Follow = InAction = Detected = HitTarget = false;
    ObjectFollowing = nullptr;
    ObjectLookAt = nullptr;
    ObjectLookAtRoot = nullptr;
    lengthCast = 0;
    LengthMult = 1;
    FOVspeed = 1;
    LookAtOffset = CameraOffset = Vector3();
    FOVTarget = fovTemp;
    CameraRestore();
}

void ActionCamera::Slowmotion(float timescale, float slowduration) {
    timeScaleTarget = timescale;
    timeSetByASK = true;
    easingBack_ = false;
    SlowTimeDuration = slowduration;
    slowtimeTemp = Now();
}

void ActionCamera::SlowmotionNow(float timescale, float slowduration) {
    Slowmotion(timescale, slowduration);
    Time::SetTimeScale(timescale);
}

void ActionCamera::SlowmotionOnce(float timescale, float slowduration) {
    if (timeScaleTarget == timescale) return;
    Slowmotion(timescale, slowduration);
}

void ActionCamera::TimeSet(float scale) {
    timeSetByASK = true;
    easingBack_ = false;
    timeScaleTarget = scale;
}

void ActionCamera::TimeSetNow(float scale) {
    TimeSet(scale);
    Time::SetTimeScale(scale);
}

void ActionCamera::ClearTime() {
    Time::SetTimeScale(1);
    timeScaleTarget = 1;
}

void ActionCamera::SkipAction() {
    ClearTarget();
    timeTemp = Now() - TimeDuration;
    ClearTime();
    timeSetByASK = false;
    easingBack_ = false;
    if (Time::timeScale > 0) Time::SetFixedDeltaTime(initialFixedTimeStep);
}

void ActionCamera::SetPosition(Vector3 position, bool blend) {
    cameraPosition = position;
    if (blend) return;
    transform()->setPosition(position);
    aimPending_ = true;
}

void ActionCamera::SetPositionDistance(Vector3 position, bool blend) {
    cameraPosition = position + (CameraOffset - transform()->forward()) * lengthCast;
    if (blend) return;
    transform()->setPosition(cameraPosition);
    aimPending_ = true;
}

void ActionCamera::SetLookAtPosition(Vector3 pos) {
    ObjectLookAt = nullptr;
    lookAtPosition = pos;
}

void ActionCamera::SetFOV(float target, bool blend, float speed) {
    FOVspeed = speed;
    FOVTarget = target;
    if (!blend)
        if (Camera* c = MainCamera.get()) c->fieldOfView = target;
}

void ActionCamera::ResetFOV() {
    FOVspeed = 1;
    FOVTarget = fovTemp;
}

Vector3 ActionCamera::Direction(Vector3 point1, Vector3 point2) {
    return (point1 - point2).normalized();
}

LS_COMPONENT(ActionCamera);

}  // namespace ls
