#include "game/weapons/Hit_BodyKit.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/weapons/ZoneDamage.h"

namespace ls {

void Hit_BodyKit::Start() {
    if (!damageManage) damageManage = FindZoneDamageManager(*this);
    // A head zone of this kind is always lethal-grade, whatever multiplier the scene gave it.
    if (hitPoint == "Head") DamageMult = 10;
}

void Hit_BodyKit::OnHit(Transform* hit, Bullet* bullet) {
    // No damage here: the bullet applies its direct hit itself.
    if (hit) AddAudio(hit->position());
    BulletHiter::OnHit(hit, bullet);
}

void Hit_BodyKit::OnHit(const RaycastHit& hit, Bullet* bullet) {
    DealZoneDamage(damageManage.get(), DamageMult, Suffix, *this, hit, bullet);
    AddAudio(hit.point);
    BulletHiter::OnHit(hit, bullet);
}

LS_COMPONENT(Hit_BodyKit);

}  // namespace ls
