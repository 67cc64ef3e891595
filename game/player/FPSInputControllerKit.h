#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace ls {

class FPSControllerKit;
class GunHanddleKit;
class GunKit;

// The gameplay input controller: every frame it reads the on-screen control package, the keyboard, the
// mouse and a game pad and drives the first-person controller, the motor and the weapon holder; it runs
// the zoom slider (which Fire2, the wheel and the zoom button move as well, so they agree), switches the
// crosshair over an "Enemy", hands out ammunition and keeps the ammunition text. On a desktop the cursor
// is locked for play: the mouse looks and its left button fires only while it is locked; Esc, a pause or
// losing the window's focus frees it, and a click on the game view locks it again.
class FPSInputControllerKit : public Behaviour {
public:
    static inline Ref<FPSInputControllerKit> instance;

    Ref<GunHanddleKit> gunHanddleKit;
    Ref<GunKit> mygun;  // the holder's rifle in hand
    Ref<Slider> slid;
    Ref<GameObject> zoomimage;
    Ref<GameObject> painImage;
    Ref<Text> ammoText;
    bool showCrosshair = true;
    // Lock the cursor for play on a desktop (a touch layout leaves it free).
    bool lockCursor = true;
    // Look per pixel of mouse movement and per second of a full pad stick, in look units (the controller
    // turns 15 degrees per unit); each scaled by the stored preference "mouseSensitivity" or
    // "padSensitivity", in percent (100 when absent).
    float mouseLookPerPixel = 0.1f / 15;
    float padLookPerSecond = 90.0f / 15;

    void Start() override;
    void Update() override;

    void ToggleZoomBtn();
    void GiveBullets(int ammo);
    void valuchna();
    void EnableZoom();
    void DisableZoom();
    // Reads the sensitivity preferences again (after a settings panel changed them).
    void ReadSensitivity();

    template <class B>
    static void Describe(B& b) {
        b.Field("gunHanddleKit", &FPSInputControllerKit::gunHanddleKit);
        b.Field("mygun", &FPSInputControllerKit::mygun);
        b.Field("slid", &FPSInputControllerKit::slid);
        b.Field("zoomimage", &FPSInputControllerKit::zoomimage);
        b.Field("painImage", &FPSInputControllerKit::painImage);
        b.Field("ammoText", &FPSInputControllerKit::ammoText);
        b.Field("showCrosshair", &FPSInputControllerKit::showCrosshair);
        b.Field("lockCursor", &FPSInputControllerKit::lockCursor);
        b.Field("mouseLookPerPixel", &FPSInputControllerKit::mouseLookPerPixel);
        b.Field("padLookPerSecond", &FPSInputControllerKit::padLookPerSecond);
        b.Method("ToggleZoomBtn", &FPSInputControllerKit::ToggleZoomBtn);
        b.Method("GiveBullets", &FPSInputControllerKit::GiveBullets);
        b.Method("valuchna", &FPSInputControllerKit::valuchna);
        b.Method("EnableZoom", &FPSInputControllerKit::EnableZoom);
        b.Method("DisableZoom", &FPSInputControllerKit::DisableZoom);
    }

private:
    // Frame phases.
    void UpdateCursor();
    void Lock();
    void ZoomFromSlider();
    void SwitchCrosshair();
    void Look();
    void MoveAndJump();
    void Fire();
    void WeaponKeys();
    void WriteAmmo();
    bool paused() const;

    Ref<FPSControllerKit> FPSmotor;
    Ref<Camera> mainCam;
    float mouseScale_ = 1, padScale_ = 1;
    float lastSlider_ = 0;
    bool lockClick_ = false;  // the button that took the cursor is still down: it does not fire
    bool wasHeld_ = false;
    int lockedFrame_ = -100;  // this frame's click locked the cursor: it does not also fire
    int shownAmmo_ = -1;
    char ammoBuffer_[16] = {};
};

}  // namespace ls
