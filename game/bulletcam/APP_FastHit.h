#pragma once
#include "game/bulletcam/ActionPreset.h"

namespace ls {

// Slow motion on impact only; the view stays the player's.
class APP_FastHit : public ActionPreset {
public:
    float ZoomMulti = 1;
    void Shoot(GameObject* bullet) override;
    void FirstDetected(Bullet* bullet, BulletHiter* target, Vector3 point) override;
    void TargetDetected(Bullet* bullet, BulletHiter* target, Vector3 point) override;
    void TargetHited(Bullet* bullet, BulletHiter* target, Vector3 point) override;

    template <class B>
    static void Describe(B& b) {
        ActionPreset::Describe(b);
        b.Field("ZoomMulti", &APP_FastHit::ZoomMulti);
    }
};

}  // namespace ls
