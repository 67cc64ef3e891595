#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace ls {

// `time` seconds after it starts, switches its objects on and then the others off.
class EnableDisableAfterSeconds : public Behaviour {
public:
    float time = 1;
    std::vector<Ref<GameObject>> enableObjects;
    std::vector<Ref<GameObject>> disableObjects;

    void Start() override;
    Routine SwitchLater();

    template <class B>
    static void Describe(B& b) {
        b.Field("time", &EnableDisableAfterSeconds::time);
        b.Field("enableObjects", &EnableDisableAfterSeconds::enableObjects);
        b.Field("disableObjects", &EnableDisableAfterSeconds::disableObjects);
    }
};

}  // namespace ls
