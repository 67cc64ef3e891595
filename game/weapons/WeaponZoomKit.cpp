/*
 * Update compares the camera's field of view with the threshold each frame and sets the zoom flag,
 * which OnGUI reads to choose what to draw. Hide and Show share two lists: the recorded model
 * objects and those that Hide itself switched off. Without a camera the zoom state stays as it
 * was.
 */
#include "game/weapons/WeaponZoomKit.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"

namespace ls {

void WeaponZoomKit::Start() {
    RecordModel();
    // Only an object with a parent looks the camera up by name; if none is found, Update does
    // nothing.
    if (!FPSCamera && transform()->parent())
        if (GameObject* go = GameObject::Find("FPSCamera")) FPSCamera = go->GetComponent<Camera>();
}

void WeaponZoomKit::RecordModel() {
    objectTemp.clear();
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>())
        if (r->gameObject() != gameObject()) objectTemp.emplace_back(r->gameObject());
}

void WeaponZoomKit::Update() {
    Camera* cam = FPSCamera.get();
    if (!cam) return;
    if (cam->fieldOfView <= ThresholdFOV && cam->enabled()) {
        IsZoom = true;
        Hide();
    } else {
        IsZoom = false;
        Show();
    }
}

void WeaponZoomKit::Hide() {
    // The first Hide or Show records the model again; later calls reuse that list.
    if (!saved) {
        RecordModel();
        saved = true;
    }
    // Runs each zoomed frame; the active check keeps an object from entering hidden_ twice.
    for (const Ref<GameObject>& go : objectTemp)
        if (go && go->activeSelf()) {
            go->SetActive(false);
            hidden_.push_back(go);
        }
}

void WeaponZoomKit::Show() {
    if (!saved) {
        RecordModel();
        saved = true;
    }
    for (const Ref<GameObject>& go : hidden_)
        if (go) go->SetActive(true);
    hidden_.clear();
}

void WeaponZoomKit::OnGUI() {
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    if (IsZoom) {
        if (!CrosshairZoom) return;
        // At 1920 by 1080 the side is 1944, so the square overhangs the screen on every side.
        const float side = sh * 1.8f;
        GUI::DrawTexture(Rect(sw * 0.5f - side * 0.5f, sh * 0.5f - side * 0.5f, side, side), CrosshairZoom);
    } else if (CrosshairImg) {
        const float w = static_cast<float>(CrosshairImg->width()),
                    h = static_cast<float>(CrosshairImg->height());
        GUI::color = Color(1, 1, 1, 0.8f);
        GUI::DrawTexture(Rect(sw * 0.5f - w * 0.5f, sh * 0.5f - h * 0.5f, w, h), CrosshairImg);
        GUI::color = Color(1, 1, 1, 1);
    }
}

LS_COMPONENT(WeaponZoomKit);

}  // namespace ls
