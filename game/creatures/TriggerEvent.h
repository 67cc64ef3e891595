/*
 * Holds the settings and progress of a zone that finishes once and then removes itself. Entering
 * it either acts at once or, for the Interact action, only switches objects and waits. The
 * Interact method then starts the countdown that Update steps, InteractOff cancels it and Complete
 * ends it.
 */
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Codec.h"

namespace ls {

// A trigger zone of a level: fires its scene events, counts as an objective, or runs a hold-to-interact
// progress that completes after 100 steps of `stayTime`.
class TriggerEvent : public Behaviour {
public:
    enum class TriggerAction { Default = 0, Cutscene = 1, Action = 2, Interact = 3 };
    enum class InteractionType { None = 0, BombPlant = 1, BlowFire = 2 };

    TriggerAction triggerAction = TriggerAction::Default;
    // Tags that may set the zone off; an empty list lets every tag through.
    std::vector<std::string> allowTriggers;
    std::vector<Ref<GameObject>> enableObjects;
    std::vector<Ref<GameObject>> disableObjects;
    Event events;
    // Steps left; the filler shows it divided by 100, so 75 gives 0.75.
    int interactCount = 100;
    bool inProgress = false;
    // Time of the next step; zero makes the first one immediate.
    float next = 0;
    float stayTime = 0.05f;
    Ref<GameObject> interactionFiller;

    void Update() override;
    void OnTriggerEnter(Collider* other) override;

    void Interact(GameObject* filler);
    // A step of 0.1 makes the whole hold last about 10 seconds.
    void SetStayTime(float seconds) { stayTime = seconds; }
    // Puts the count back to 100, so a broken-off hold starts over.
    void InteractOff();

    template <class B>
    static void Describe(B& b) {
        b.Field("triggerAction", &TriggerEvent::triggerAction);
        b.Field("allowTriggers", &TriggerEvent::allowTriggers);
        b.Field("enableObjects", &TriggerEvent::enableObjects);
        b.Field("disableObjects", &TriggerEvent::disableObjects);
        b.Field("events", &TriggerEvent::events);
        b.Field("interactCount", &TriggerEvent::interactCount);
        b.Field("inProgress", &TriggerEvent::inProgress);
        b.Field("next", &TriggerEvent::next);
        b.Field("stayTime", &TriggerEvent::stayTime);
        b.Field("interactionFiller", &TriggerEvent::interactionFiller);
        b.Method("Interact", &TriggerEvent::Interact);
        b.Method("SetStayTime", &TriggerEvent::SetStayTime);
        b.Method("InteractOff", &TriggerEvent::InteractOff);
    }

private:
    void SwitchObjects();
    void SetFill(float amount);
    void Complete();
    bool done_ = false;  // fired or completed; the zone is on its way out
};

// Names sit at the index of their enumerator's value: Cutscene at 1, Action at 2.
template <>
struct EnumNames<TriggerEvent::TriggerAction> {
    static constexpr std::array<const char*, 4> names{"Default", "Cutscene", "Action", "Interact"};
};
template <>
struct EnumNames<TriggerEvent::InteractionType> {
    static constexpr std::array<const char*, 3> names{"None", "BombPlant", "BlowFire"};
};

}  // namespace ls
