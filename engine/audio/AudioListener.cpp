/*
 * Enters the listener in the current world's audio service while it is enabled and takes it out
 * when disabled; a world reset restores the static volume and pause.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/WorldReset.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

LS_COMPONENT(AudioListener);

void AudioListener::OnEnable() {
    if (auto* s = AudioSystem::Get()) s->AddListener(this);
}

void AudioListener::OnDisable() {
    if (auto* s = AudioSystem::Get()) s->RemoveListener(this);
}

namespace {
const bool kReset = RegisterWorldReset([] {
    AudioListener::volume = 1;
    AudioListener::pause = false;
});
}  // namespace

}  // namespace ls
