/*
 * Start picks one random clip, Update keeps its pitch on the time scale, and the object goes after
 * four seconds.
 */
#include "game/weapons/SoundOnHit.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

float SoundOnHit::PitchFor(float timeScale) {
    return std::max(timeScale, 0.5f);
}

void SoundOnHit::Awake() {
    if (!GetComponent<AudioSource>()) gameObject()->AddComponent<AudioSource>();
}

void SoundOnHit::Start() {
    AudioSource* source = GetComponent<AudioSource>();
    if (source && !Sounds.empty()) {
        audiosource = source;
        // Set before the clip starts, so a sound that begins in slow motion does not open at full
        // pitch.
        source->pitch = PitchFor(Time::timeScale);
        source->spatialBlend = 1;
        const auto& clip = Sounds[Random::Range(0, static_cast<int>(Sounds.size()))];
        if (clip) source->PlayOneShot(clip);
    }
    // Outside the check, so an object without sounds is removed too.
    Destroy(gameObject(), 4);
}

void SoundOnHit::Update() {
    if (AudioSource* source = audiosource.get(); source && !Sounds.empty())
        source->pitch = PitchFor(Time::timeScale);
}

LS_COMPONENT(SoundOnHit);

}  // namespace ls
