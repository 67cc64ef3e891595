/*
 * Awake ensures an audio source, and Start keeps it only if there are clips; a contact then plays
 * a random one and spawns the effect.
 */
#include "game/weapons/ShellDropKit.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void ShellDropKit::Awake() {
    if (!GetComponent<AudioSource>()) gameObject()->AddComponent<AudioSource>();
}

void ShellDropKit::Start() {
    AudioSource* source = GetComponent<AudioSource>();
    if (source && !Sounds.empty()) audiosource = source;
}

void ShellDropKit::Update() {
    // The floor keeps the pitch at 0.5 when the time scale is lower, such as 0.2.
    if (AudioSource* source = audiosource.get(); source && !Sounds.empty())
        source->pitch = std::max(Time::timeScale, 0.5f);
}

void ShellDropKit::OnCollisionEnter(const Collision&) {
    if (AudioSource* source = audiosource.get(); source && !Sounds.empty()) {
        const auto& clip = Sounds[Random::Range(0, static_cast<int>(Sounds.size()))];
        if (clip) source->PlayOneShot(clip);
    }
    if (GameObject* fx = ParticleHit.get()) {
        Transform* t = transform();
        // Each contact makes its own copy, so the timed removal keeps bounces from piling them up.
        Destroy(Instantiate(fx, t->position(), t->rotation()), 3);
    }
}

LS_COMPONENT(ShellDropKit);

}  // namespace ls
