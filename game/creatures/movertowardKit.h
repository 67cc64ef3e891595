#pragma once
#include "engine/core/Component.h"

namespace ls {

// Heads for the object tagged "target" at `speed`.
class movertowardKit : public Behaviour {
public:
    Ref<Transform> target;
    float speed = 5;

    void Start() override;
    void Update() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("target", &movertowardKit::target);
        b.Field("speed", &movertowardKit::speed);
    }
};

}  // namespace ls
