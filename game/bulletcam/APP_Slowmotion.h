#pragma once
#include "game/bulletcam/ActionPreset.h"

namespace ls {

// Slow motion from the first detection, the camera beside and behind the bullet.
class APP_Slowmotion : public ActionPreset {
public:
    float ZoomMulti = 1;
    void Shoot(GameObject* bullet) override;
    void FirstDetected(Bullet* bullet, BulletHiter* target, Vector3 point) override;
    void TargetDetected(Bullet* bullet, BulletHiter* target, Vector3 point) override;
    void TargetHited(Bullet* bullet, BulletHiter* target, Vector3 point) override;

    template <class B>
    static void Describe(B& b) {
        ActionPreset::Describe(b);
        b.Field("ZoomMulti", &APP_Slowmotion::ZoomMulti);
    }
};

}  // namespace ls
