#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace ls {

// One impact sound that follows the slow motion of the bullet camera and removes its object.
class SoundOnHit : public Behaviour {
public:
    std::vector<std::shared_ptr<AudioClip>> Sounds;

    // The component needs an audio source on its object; one is added when missing.
    void Awake() override;
    void Start() override;
    void Update() override;

    // Pitch that follows the time scale, but never drops below half speed.
    static float PitchFor(float timeScale);

    template <class B>
    static void Describe(B& b) {
        b.Field("audiosource", &SoundOnHit::audiosource);
        b.Field("Sounds", &SoundOnHit::Sounds);
    }

private:
    Ref<AudioSource> audiosource;
};

}  // namespace ls
