#include "game/creatures/TriggerEvent.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GamePlayScene.h"

namespace ls {

void TriggerEvent::SwitchObjects() {
    for (const auto& o : enableObjects)
        if (GameObject* go = o.get()) go->SetActive(true);
    for (const auto& o : disableObjects)
        if (GameObject* go = o.get()) go->SetActive(false);
}

void TriggerEvent::SetFill(float amount) {
    if (GameObject* f = interactionFiller.get())
        if (auto* image = f->GetComponent<Image>()) image->fillAmount = amount;
}

void TriggerEvent::OnTriggerEnter(Collider* other) {
    if (!other || done_) return;  // a creature's other colliders arrive after the zone has acted
    if (!allowTriggers.empty() && std::find(allowTriggers.begin(), allowTriggers.end(),
                                            other->gameObject()->tag()) == allowTriggers.end())
        return;
    switch (triggerAction) {
        case TriggerAction::Default:
            events.Invoke();
            break;
        case TriggerAction::Action:
            if (GamePlayScene* game = GamePlayScene::instance.get()) game->ObjectiveAcheived(gameObject());
            events.Invoke();
            break;
        case TriggerAction::Cutscene:
            break;
        case TriggerAction::Interact:
            // Removing the zone here would leave its interaction nothing to complete: it stays until then.
            SwitchObjects();
            return;
    }
    SwitchObjects();
    done_ = true;
    Destroy(gameObject());
}

void TriggerEvent::Interact(GameObject* filler) {
    if (done_) return;
    if (!inProgress) next = 0;  // the first step at once
    if (!interactionFiller && filler) {
        interactionFiller = filler;
        filler->SetActive(true);
    }
    inProgress = true;
}

void TriggerEvent::Update() {
    if (!inProgress || done_ || Time::time < next) return;
    --interactCount;
    SetFill(static_cast<float>(interactCount) / 100);
    if (interactCount <= 0) {
        Complete();
        return;
    }
    // Steps keep their cadence whatever the frame time (100 steps of 0.05 s take 5 s, not 6 at 50 frames
    // a second); one late by more than a step starts the cadence afresh rather than catching up.
    next = (next > 0 && Time::time - next < stayTime) ? next + stayTime : Time::time + stayTime;
}

void TriggerEvent::Complete() {
    if (GameObject* f = interactionFiller.get()) {
        f->SetActive(false);
        if (Transform* p = f->transform()->parent()) p->gameObject()->SetActive(false);
    }
    SwitchObjects();
    events.Invoke();
    inProgress = false;
    done_ = true;
    Destroy(gameObject());
}

void TriggerEvent::InteractOff() {
    inProgress = false;
    interactCount = 100;
    if (GameObject* f = interactionFiller.get()) {
        SetFill(1);
        f->SetActive(false);
    }
    interactionFiller.reset();
}

LS_COMPONENT(TriggerEvent);

}  // namespace ls
