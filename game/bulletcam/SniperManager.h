#pragma once
#include "engine/core/Component.h"

namespace ls {

// Publishes the scene's wind holder in the registry when the scene is created.
class SniperManager : public Behaviour {
public:
    void Awake() override;
};

}  // namespace ls
