/*
 * Turns bullet hits on a body into sound and damage, then passes them on to the base receiver.
 */
#include "game/creatures/SharkHitBody.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/weapons/Bullet.h"

namespace ls {

void SharkHitBody::Start() {
    // A manager assigned beforehand wins; otherwise the one on the same object is used.
    if (!damageManage) damageManage = GetComponent<DamageManagerKit>();
}

// This form carries no hit point to measure from, so it plays the sound without dealing damage
// itself.
void SharkHitBody::OnHit(Transform* hit, Bullet* bullet) {
    if (hit) AddAudio(hit->position());
    BulletHiter::OnHit(hit, bullet);
}

void SharkHitBody::OnHit(const RaycastHit& hit, Bullet* bullet) {
    if (bullet)
        if (DamageManagerKit* dm = damageManage.get()) {
            const float distance = Vector3::Distance(bullet->pointShoot, hit.point);
            dm->ApplyDamage(ZoneHitDamage(DamageMult, bullet->Damage),
                            bullet->transform()->forward() * static_cast<float>(bullet->HitForce),
                            gameObject(), distance);
        }
    AddAudio(hit.point);
    BulletHiter::OnHit(hit, bullet);
}

LS_COMPONENT(SharkHitBody);

}  // namespace ls
