#pragma once
#include "game/bulletcam/ActionPreset.h"

namespace ls {

// Cuts to a view behind the impact and nearly stops time.
class APP_HitSlowPreset : public ActionPreset {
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
