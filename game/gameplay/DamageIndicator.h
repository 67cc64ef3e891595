#pragma once
#include "engine/core/Component.h"

namespace ls {

// The hit-direction indicator: 1 front, 2 back, 3 right, 4 left.
class DamageIndicator : public Behaviour {
public:
    static inline Ref<DamageIndicator> instance;

    void Start() override { instance = this; }
    virtual void ShowDamageDirection(int dir) = 0;
};

}  // namespace ls
