#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ls {

// Keeps a laser dot on the first surface ahead of its object.
class LaserPointerKit : public Behaviour {
public:
    Ref<GameObject> PointerObject;
    float Length = 100000;

    void Update() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("PointerObject", &LaserPointerKit::PointerObject);
        b.Field("Length", &LaserPointerKit::Length);
    }
};

}  // namespace ls
