#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace ls {

class Collider;

// Trigger entries arrive per collider, and a creature has several zone colliders. The creature of a
// collider is the object carrying the damage manager in its parents, else the collider's own object.
GameObject* CreatureOf(const Collider* c);

// The creatures a zone rule has already acted on, so each acts once however many colliders enter.
class CreatureSet {
public:
    // True the first time `creature` is offered.
    bool Add(GameObject* creature);

private:
    std::vector<Ref<GameObject>> seen_;
};

}  // namespace ls
