#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace ls {

// The ground creature's AI as the registry and the damage manager see it. Freezing is plain state
// handling and lives here; alerting and flinching belong to the creature's behaviour, which a concrete
// AI supplies.
class EnemyAI : public Behaviour {
public:
    // Rigid body kinematic, animator disabled, navigation agent stopped, this component disabled.
    void Freeze();
    // Undoes each step of Freeze.
    void UnFreeze();
    // Targets the player unless the creature ignores the player.
    virtual void Alert(GameObject* player) = 0;
    // Reaction to a bullet hit; the arguments are not used.
    virtual void Flinch(Vector3 hitForce, GameObject* hitObject) = 0;
};

}  // namespace ls
