#pragma once
#include "engine/core/Component.h"

namespace ls {

// At start, checks (and fixes) what the analytics SDK needs on the device, then brings it up on the main
// thread; a failed check leaves one error line and the SDK down, so later events are dropped.
class FirebaseInitialization : public Behaviour {
public:
    void Start() override;

    template <class B>
    static void Describe(B&) {}
};

}  // namespace ls
