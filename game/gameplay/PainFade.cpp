/*
 * Shows an overlay image for one second per accepted StartFader call. That call closes allowFade,
 * and EndFade, reached from Update or OnDisable, opens it again.
 */
#include "game/gameplay/PainFade.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void PainFade::Awake() {
    // An image assigned beforehand is kept; otherwise the one on this object is taken.
    if (!painImageComponent) painImageComponent = GetComponent<Image>();
}

void PainFade::StartFader() {
    if (!allowFade) return;
    allowFade = false;
    if (Image* image = painImageComponent.get()) image->setEnabled(true);
    fading_ = true;
    endTime_ = Time::time + 1;
}

void PainFade::Update() {
    if (fading_ && Time::time >= endTime_) EndFade();
}

void PainFade::OnDisable() {
    if (fading_) EndFade();
}

void PainFade::EndFade() {
    if (Image* image = painImageComponent.get()) image->setEnabled(false);
    fading_ = false;
    allowFade = true;
}

LS_COMPONENT(PainFade);

}  // namespace ls
