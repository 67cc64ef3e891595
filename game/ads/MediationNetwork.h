#pragma once
#include "engine/core/Component.h"
#include "engine/sdk/AdTypes.h"

namespace ls {

// At start, initialises the ad SDK a second time only to print which mediation adapters are ready.
class MediationNetwork : public Behaviour {
public:
    void Start() override;
    // One line per adapter, in the SDK's order.
    static void PrintAdapterStates(const InitializationStatus& status);

    template <class B>
    static void Describe(B&) {}
};

}  // namespace ls
