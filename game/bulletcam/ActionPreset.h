#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace ls {

class ActionCamera;
class Bullet;
class BulletHiter;
class GameObject;

// How the action camera films one bullet. The bullet reports five moments; this base keeps the action
// camera's common bookkeeping, and each preset adds its own framing and slow motion before calling it.
class ActionPreset : public Behaviour {
public:
    Ref<ActionCamera> ActionCam;
    float BaseDistance = 0;

    void Start() override;
    // Finds the scene's action camera.
    void Initialize();

    virtual void Shoot(GameObject* bullet);
    virtual void FirstDetected(Bullet* bullet, BulletHiter* target, Vector3 point);
    virtual void TargetDetected(Bullet* bullet, BulletHiter* target, Vector3 point);
    virtual void TargetHited(Bullet* bullet, BulletHiter* target, Vector3 point);
    virtual void OnBulletDestroy();

    // Terrain helpers for presets that place the camera over the ground.
    // The hit straight down from `position` on the scene's terrain; without a terrain, or when nothing is
    // hit, an empty hit whose point is `position`.
    RaycastHit PositionOnTerrain(Vector3 position);
    // `position` lifted to one unit above the terrain when it lies below it.
    Vector3 TerrainFloor(Vector3 position);
    // `position` moved by up to `size` along x and z, at random.
    Vector3 GetRandomArea(Vector3 position, float size);

    template <class B>
    static void Describe(B& b) {
        b.Field("ActionCam", &ActionPreset::ActionCam);
        b.Field("BaseDistance", &ActionPreset::BaseDistance);
        b.Method("Initialize", &ActionPreset::Initialize);
        b.Method("OnBulletDestroy", &ActionPreset::OnBulletDestroy);
    }

private:
    // The detection bookkeeping shared by the first and the in-flight report.
    void Detection(Bullet* bullet, BulletHiter* target);
};

}  // namespace ls
