#pragma once
#include "game/weapons/BulletHiter.h"

namespace ls {

class DamageManagerKit;

// A zone that turns ray hits into damage on its creature's damage manager.
class Hit_HeadKit : public BulletHiter {
public:
    float DamageMult = 3;
    Ref<DamageManagerKit> damageManage;

    void Start() override;
    using BulletHiter::OnHit;
    void OnHit(const RaycastHit& hit, Bullet* bullet) override;

    template <class B>
    static void Describe(B& b) {
        BulletHiter::Describe(b);
        b.Field("DamageMult", &Hit_HeadKit::DamageMult);
        b.Field("damageManage", &Hit_HeadKit::damageManage);
    }
};

}  // namespace ls
