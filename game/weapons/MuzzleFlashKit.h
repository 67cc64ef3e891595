#pragma once
#include "engine/core/Component.h"
#include "engine/render/Light.h"

namespace ls {

// Fades the light of a muzzle flash; the rifle removes the flash object.
class MuzzleFlashKit : public Behaviour {
public:
    float Speed = 1;  // intensity per second

    void Start() override;
    void Update() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("Speed", &MuzzleFlashKit::Speed);
        b.Field("lightComp", &MuzzleFlashKit::lightComp);
    }

private:
    Ref<Light> lightComp;
};

}  // namespace ls
