#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"

namespace ls {

// Shows a projectile object when Space is released and hides it again once its particle effect has died
// out.
class PlayAnimOnKeyUp : public Behaviour {
public:
    Ref<GameObject> mainProjectile;
    Ref<ParticleSystem> mainParticleSystem;

    void Update() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("mainProjectile", &PlayAnimOnKeyUp::mainProjectile);
        b.Field("mainParticleSystem", &PlayAnimOnKeyUp::mainParticleSystem);
    }
};

}  // namespace ls
