/*
 * Maps a collider to its creature and remembers creatures by pointer, so several colliders of one
 * creature pass Add once.
 */
#include "game/creatures/CreatureOf.h"

#include "engine/physics/Collider.h"
#include "game/creatures/DamageManagerKit.h"

namespace ls {

GameObject* CreatureOf(const Collider* c) {
    if (!c) return nullptr;
    // The parents come first because a zone collider can sit on a child object.
    if (auto* dm = c->GetComponentInParent<DamageManagerKit>()) return dm->gameObject();
    return c->gameObject();
}

bool CreatureSet::Add(GameObject* creature) {
    if (!creature) return false;
    for (const auto& s : seen_)
        if (s.get() == creature) return false;
    seen_.emplace_back(creature);
    return true;
}

}  // namespace ls
