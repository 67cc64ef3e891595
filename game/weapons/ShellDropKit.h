#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ls {

// A spent case that clinks and puffs at every contact; the rifle removes it.
class ShellDropKit : public Behaviour {
public:
    Ref<GameObject> ParticleHit;
    std::vector<std::shared_ptr<AudioClip>> Sounds;

    // The case needs an audio source on its object; one is added when missing.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    template <class B>
    static void Describe(B& b) {
        b.Field("audiosource", &ShellDropKit::audiosource);
        b.Field("ParticleHit", &ShellDropKit::ParticleHit);
        b.Field("Sounds", &ShellDropKit::Sounds);
    }

private:
    Ref<AudioSource> audiosource;
};

}  // namespace ls
