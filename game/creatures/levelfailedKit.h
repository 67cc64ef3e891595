#pragma once
#include "engine/core/Component.h"

namespace ls {

// A zone that fails the level when a creature reaches it.
class levelfailedKit : public Behaviour {
public:
    void OnTriggerEnter(Collider* other) override;

    template <class B>
    static void Describe(B&) {}

private:
    bool failed_ = false;
};

}  // namespace ls
