#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ls {

// The scene's wind holder: every bullet takes over its acceleration when it is created.
class Environment : public Behaviour {
public:
    Vector3 WindSpeed;

    template <class B>
    static void Describe(B& b) {
        b.Field("WindSpeed", &Environment::WindSpeed);
    }
};

}  // namespace ls
