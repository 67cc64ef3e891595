#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ls {

// Spins its object by `Speed` degrees per frame about its own x, y and z axes (tyres, fans).
class Rotation : public Behaviour {
public:
    Vector3 Speed;

    void Update() override;
    // Slows the x spin by `value`, never below 0.
    void DecreaseSpeedX(float value);

    template <class B>
    static void Describe(B& b) {
        b.Field("Speed", &Rotation::Speed);
        b.Method("DecreaseSpeedX", &Rotation::DecreaseSpeedX);
    }
};

}  // namespace ls
