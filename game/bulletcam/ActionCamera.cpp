#include "game/bulletcam/ActionCamera.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/ActionPreset.h"

namespace ls {

namespace {
constexpr int kUiLayer = 5;
}

void ActionCamera::Awake() {
    AS_SniperKit::ActionCam = this;
}

void ActionCamera::OnDestroy() {
    if (AS_SniperKit::ActionCam.get() == this) AS_SniperKit::ActionCam = nullptr;
}

ActionPreset* ActionCamera::GetPresets() {
    if (ActionPresets.empty()) return nullptr;
    const int count = static_cast<int>(ActionPresets.size());
    const int random = Random::Range(0, count);
    if (RandomIndex) return ActionPresets[random].get();
    if (PresetIndex >= 0 && PresetIndex < count) return ActionPresets[PresetIndex].get();
    return ActionPresets[random].get();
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

void ActionCamera::CameraRestore() {
    if (!cameraTemp) return;
    cameraTemp = false;
    std::vector<Camera*> found = FindObjectsOfType<Camera>();
    cams.assign(found.begin(), found.end());
    if (found.empty() || found.size() != cameraEnabledTemp.size() ||
        found.size() != audiolistenerEnabledTemp.size())
        return;
    for (size_t i = 0; i < found.size(); ++i) {
        Camera* c = found[i];
        if (c->gameObject()->layer() == kUiLayer) continue;
        c->setEnabled(cameraEnabledTemp[i]);
        if (auto* listener = c->GetComponent<AudioListener>())
            listener->setEnabled(audiolistenerEnabledTemp[i]);
    }
}

void ActionCamera::TimeSet(float scale) {
    timeSetByASK = true;
    timeScaleTarget = scale;
}

LS_COMPONENT(ActionCamera);

}  // namespace ls
