#pragma once
#include "engine/physics/Physics.h"

namespace ls {

class Bullet;
class Component;
class DamageManagerKit;

// What the zone receivers share: finding the damage manager of their creature and turning a ray hit
// into five-argument zone damage on it.
DamageManagerKit* FindZoneDamageManager(const Component& receiver);
void DealZoneDamage(DamageManagerKit* manager, float damageMult, int suffix, const Component& receiver,
                    const RaycastHit& hit, const Bullet* bullet);

}  // namespace ls
