#include "game/gameplay/DamageIndicator.h"

#include "engine/core/Time.h"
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
    return index >= 0 && index < 4 ? pictures[index]->get() : nullptr;
}

void DamageIndicator::ShowDamageDirection(int dir) {
    const int index = dir - 1;
    Image* picture = Picture(index);
    if (!picture) return;
    picture->setEnabled(true);
    hideAt_[index] = Time::time + showTime;
}

void DamageIndicator::Update() {
    for (int i = 0; i < 4; ++i) {
        if (hideAt_[i] < 0 || Time::time < hideAt_[i]) continue;
        hideAt_[i] = -1;
        if (Image* picture = Picture(i)) picture->setEnabled(false);
    }
}

void DamageIndicator::OnDisable() {
    for (int i = 0; i < 4; ++i) {
        if (hideAt_[i] < 0) continue;
        hideAt_[i] = -1;
        if (Image* picture = Picture(i)) picture->setEnabled(false);
    }
}

LS_COMPONENT(DamageIndicator);

}  // namespace ls
