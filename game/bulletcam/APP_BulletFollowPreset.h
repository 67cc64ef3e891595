#pragma once
#include "game/bulletcam/ActionPreset.h"

namespace ls {

// Follows a bullet bound for a creature, then cuts to the impact.
class APP_BulletFollowPreset : public ActionPreset {
public:
    void Shoot(GameObject* bullet) override;
    void FirstDetected(Bullet* bullet, BulletHiter* target, Vector3 point) override;
    void TargetDetected(Bullet* bullet, BulletHiter* target, Vector3 point) override;
    void TargetHited(Bullet* bullet, BulletHiter* target, Vector3 point) override;

    template <class B>
    static void Describe(B& b) {
        ActionPreset::Describe(b);
        b.Field("detected", &APP_BulletFollowPreset::detected);
    }

private:
    bool detected = false;
};

}  // namespace ls
