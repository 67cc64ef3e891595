/*
 * Maps a hit direction to one of four pictures, enables it and replays its fade clip; the
 * component publishes itself as the shared instance from Start until it is destroyed.
 */
#include "game/gameplay/DamageIndicator.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void DamageIndicator::Start() {
    instance = this;
}

void DamageIndicator::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

Image* DamageIndicator::Picture(int index) const {
    const Ref<Image>* pictures[] = {&frontHit, &backHit, &rightHit, &leftHit};
    // Direction 1 arrives as index 0; directions 0 and 5 fall outside and give null, which callers
    // skip.
    return index >= 0 && index < 4 ? pictures[index]->get() : nullptr;
}

void DamageIndicator::ShowDamageDirection(int dir) {
    Image* picture = Picture(dir - 1);
    if (!picture) return;
    picture->setEnabled(true);
    if (auto* clip = picture->GetComponent<Animation>()) {
        // Stopping first makes a second hit restart a fade still under way.
        clip->Stop();
        clip->Play();
    }
}

// A hidden HUD (the kill-shot camera's takeover) stops the fading clips: nothing is left half shown.
void DamageIndicator::OnDisable() {
    for (int i = 0; i < 4; ++i)
        if (Image* picture = Picture(i)) picture->setEnabled(false);
}

LS_COMPONENT(DamageIndicator);

}  // namespace ls
