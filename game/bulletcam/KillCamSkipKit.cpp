#include "game/bulletcam/KillCamSkipKit.h"

#include "engine/core/World.h"
#include "engine/input/CnInputManager.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/weapons/Bullet.h"

namespace ls {

namespace {
bool SkipPressed() {
    // Keys, mouse buttons and pad buttons all count as keys going down; the pad's fire trigger is an axis.
    if (Input::anyKeyDown() || Input::GetButtonDown("Fire1")) return true;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
    return false;
}

bool Filming(const ActionCamera* cam) {
    return cam && (cam->cameraTemp || cam->slowMotionInForce());
}

// What the input controller counts as fire held: the on-screen button, the engine's Fire1, Ctrl.
bool FireHeld() {
    return CnInputManager::GetVirtualButton("Fire1") || Input::GetButton("Fire1") ||
           Input::GetKey(KeyCode::LeftControl);
}

bool Paused() {
    GamePlayScene* scene = GamePlayScene::instance.get();
    return scene && scene->IsPause;
}

bool KillShotInFlight() {
    for (Bullet* b : FindObjectsOfType<Bullet>())
        if (b->isBulletCam()) return true;
    return false;
}
}  // namespace

void KillCamSkipKit::Awake() {
    instance_ = this;
    pressEaten_ = false;
}

void KillCamSkipKit::OnDestroy() {
    if (instance_.get() == this) pressEaten_ = false;
}

void KillCamSkipKit::Update() {
    // A key under the pause menu belongs to the menu. Only a skip made with the fire input holds the fire
    // back: a skip by another key must not eat the fire press that follows it.
    if (!Paused() && SkipPressed() && Skip()) pressEaten_ = FireHeld();
}

bool KillCamSkipKit::HoldsFire(bool fireHeld) {
    KillCamSkipKit* kit = instance_.get();
    if (!kit || !kit->isActiveAndEnabled()) return pressEaten_ = false;
    // The kit has not run yet this frame: the press it is about to take for a skip is already eaten.
    if (!pressEaten_ && fireHeld && !Paused() && SkipPressed())
        pressEaten_ = Filming(AS_SniperKit::ActionCam.get()) || KillShotInFlight();
    if (pressEaten_ && !fireHeld) pressEaten_ = false;
    return pressEaten_;
}

bool KillCamSkipKit::Skip() {
    bool skipped = false;
    // Searched only when asked: a skip is rare, and no bullet list is kept for it.
    for (Bullet* b : FindObjectsOfType<Bullet>())
        if (b->isBulletCam()) {
            b->SkipKillShot();
            skipped = true;
        }
    ActionCamera* cam = AS_SniperKit::ActionCam.get();
    if (Filming(cam)) {
        cam->SkipAction();
        skipped = true;
    }
    return skipped;
}

LS_COMPONENT(KillCamSkipKit);

}  // namespace ls
