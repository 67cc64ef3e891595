/*
 * A ray hit adds its sound at the contact point before the BulletHiter handling runs.
 */
#include "game/weapons/Hit_NormalKit.h"

#include "engine/reflect/TypeBuilder.h"

namespace ls {

void Hit_NormalKit::OnHit(const RaycastHit& hit, Bullet* bullet) {
    AddAudio(hit.point);
    BulletHiter::OnHit(hit, bullet);
}

LS_COMPONENT(Hit_NormalKit);

}  // namespace ls
