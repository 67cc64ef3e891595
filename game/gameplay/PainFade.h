#pragma once
#include "engine/core/Component.h"

namespace ls {

// The player's red pain flash.
class PainFade : public Behaviour {
public:
    virtual bool IsFading() const = 0;
    virtual void StartFader() = 0;
};

}  // namespace ls
