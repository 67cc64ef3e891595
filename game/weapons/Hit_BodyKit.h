#pragma once
#include <string>

#include "game/weapons/BulletHiter.h"

namespace ls {

class DamageManagerKit;

// A named body zone of a creature. Its label and bonus feed the score pop-up of a non-fatal direct hit;
// a "Head" zone always deals ten times the bullet's damage.
class Hit_BodyKit : public BulletHiter {
public:
    std::string hitPoint = "Body";
    int bonusPoint = 1;
    float DamageMult = 1;
    Ref<DamageManagerKit> damageManage;

    void Start() override;
    void OnHit(Transform* hit, Bullet* bullet) override;
    void OnHit(const RaycastHit& hit, Bullet* bullet) override;

    template <class B>
    static void Describe(B& b) {
        BulletHiter::Describe(b);
        b.Field("hitPoint", &Hit_BodyKit::hitPoint);
        b.Field("bonusPoint", &Hit_BodyKit::bonusPoint);
        b.Field("DamageMult", &Hit_BodyKit::DamageMult);
        b.Field("damageManage", &Hit_BodyKit::damageManage);
    }
};

}  // namespace ls
