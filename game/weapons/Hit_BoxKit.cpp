/*
 * A ray hit deals zone damage through the manager that Start resolved; with no manager it still
 * plays its sound and reaches the BulletHiter handling.
 */
#include "game/weapons/Hit_BoxKit.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/weapons/ZoneDamage.h"

namespace ls {

void Hit_BoxKit::Start() {
    if (!damageManage) damageManage = FindZoneDamageManager(*this);
}

void Hit_BoxKit::OnHit(const RaycastHit& hit, Bullet* bullet) {
    DealZoneDamage(damageManage.get(), DamageMult, Suffix, *this, hit, bullet);
    AddAudio(hit.point);
    BulletHiter::OnHit(hit, bullet);
}

LS_COMPONENT(Hit_BoxKit);

}  // namespace ls
