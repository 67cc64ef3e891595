#include "game/weapons/ZoneDamage.h"

#include "engine/core/GameObject.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletHiter.h"

namespace ls {

DamageManagerKit* FindZoneDamageManager(const Component& receiver) {
    // The creature the zone belongs to is its nearest holder of a damage manager: the topmost object may be a
    // scene group of many creatures, whose first manager is another creature's.
    if (auto* own = receiver.GetComponentInParent<DamageManagerKit>()) return own;
    Transform* root = receiver.transform()->root();
    return root ? root->gameObject()->GetComponentInChildren<DamageManagerKit>() : nullptr;
}

void DealZoneDamage(DamageManagerKit* manager, float damageMult, int suffix, const Component& receiver,
                    const RaycastHit& hit, const Bullet* bullet) {
    if (!manager || !bullet) return;
    const float distance = Vector3::Distance(bullet->pointShoot, hit.point);
    const Vector3 force = bullet->transform()->forward() * static_cast<float>(bullet->HitForce);
    manager->ApplyDamage(ZoneHitDamage(damageMult, bullet->Damage), force, receiver.gameObject(), distance,
                         suffix);
}

}  // namespace ls
