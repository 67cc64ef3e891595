#pragma once
#include "engine/core/Component.h"

namespace ls {

// The civilian's AI as the NPC registry sees it: it can be held still while the kill-shot camera flies.
// Walking its path belongs to a concrete civilian behaviour.
class CivilianAI : public Behaviour {
public:
    // Rigid body kinematic, animator disabled, this component disabled.
    void Freeze();
    void UnFreeze();

protected:
    CivilianAI() = default;
};

}  // namespace ls
