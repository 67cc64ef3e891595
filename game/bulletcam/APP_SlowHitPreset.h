#pragma once
#include "game/bulletcam/ActionPreset.h"

namespace ls {

// Slows on the approach and all but freezes near the target.
class APP_SlowHitPreset : public ActionPreset {
public:
    void Shoot(GameObject* bullet) override;
    void FirstDetected(Bullet* bullet, BulletHiter* target, Vector3 point) override;
    void TargetDetected(Bullet* bullet, BulletHiter* target, Vector3 point) override;
    void TargetHited(Bullet* bullet, BulletHiter* target, Vector3 point) override;

    template <class B>
    static void Describe(B& b) {
        ActionPreset::Describe(b);
    }
};

}  // namespace ls
