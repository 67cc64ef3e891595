#pragma once
#include "game/weapons/BulletHiter.h"

namespace ls {

class DamageManagerKit;

// The bullet receiver of the water creatures: a ray hit becomes the damage manager's bullet hit, with
// the multiplier applied to the bullet's damage and the distance from the shooting point.
class SharkHitBody : public BulletHiter {
public:
    float DamageMult = 1;
    Ref<DamageManagerKit> damageManage;

    void Start() override;
    void OnHit(Transform* hit, Bullet* bullet) override;
    void OnHit(const RaycastHit& hit, Bullet* bullet) override;

    template <class B>
    static void Describe(B& b) {
        BulletHiter::Describe(b);
        b.Field("DamageMult", &SharkHitBody::DamageMult);
        b.Field("damageManage", &SharkHitBody::damageManage);
    }
};

}  // namespace ls
