#include "game/player/AnimationCloneKit.h"

#include "engine/core/GameObject.h"

namespace ls {

void AnimationCloneKit::Start() {
    Animation* own = GetComponent<Animation>();
    Animation* src = Source.get();
    if (own && src) own->clip = src->clip;
}

void AnimationCloneKit::Update() {
    Animation* own = GetComponent<Animation>();
    Animation* src = Source.get();
    if (!own || !src) return;
    own->clip = src->clip;
    // Play of the clip already playing carries on, so asking every frame does not restart it.
    if (src->isPlaying()) own->Play();
}

LS_COMPONENT(AnimationCloneKit);

}  // namespace ls
