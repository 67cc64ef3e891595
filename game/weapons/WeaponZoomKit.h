#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

namespace ls {

// The scope view: while the first-person camera is enabled and its field of view is at or below the
// threshold, the rifle model's objects are hidden and the scope overlay covers the screen; otherwise the
// plain crosshair is drawn. Only what the scope hid is shown again, so a rifle put away stays away.
class WeaponZoomKit : public Behaviour {
public:
    std::shared_ptr<Texture2D> CrosshairImg;
    std::shared_ptr<Texture2D> CrosshairZoom;
    Ref<Camera> FPSCamera;
    float ThresholdFOV = 45;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    bool isZoom() const { return IsZoom; }

    template <class B>
    static void Describe(B& b) {
        b.Field("CrosshairImg", &WeaponZoomKit::CrosshairImg);
        b.Field("CrosshairZoom", &WeaponZoomKit::CrosshairZoom);
        b.Field("FPSCamera", &WeaponZoomKit::FPSCamera);
        b.Field("ThresholdFOV", &WeaponZoomKit::ThresholdFOV);
    }

private:
    // The objects of the model's renderers in this hierarchy, the own object left out (hiding it would stop
    // this step).
    void RecordModel();
    void Hide();
    void Show();

    bool IsZoom = false;
    std::vector<Ref<GameObject>> objectTemp;
    std::vector<Ref<GameObject>> hidden_;
    bool saved = false;
};

}  // namespace ls
