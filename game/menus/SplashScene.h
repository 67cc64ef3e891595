#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ls {

// The splash screen: asks the ad manager for a rewarded ad after 1 second, opens the main menu 2 seconds
// later.
class SplashScene : public Behaviour {
public:
    void Start() override;

    template <class B>
    static void Describe(B&) {}

private:
    Routine Run();
};

}  // namespace ls
