/*
 * Gives other code one shared place to reach the CivilianKilled event, which Describe also
 * registers by name for the scene.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace ls {

// The scene's events hub.
class EventsManager : public Behaviour {
public:
    static inline Ref<EventsManager> instance;

    Event CivilianKilled;

    void Awake() override;
    void OnDestroy() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("CivilianKilled", &EventsManager::CivilianKilled);
    }
};

}  // namespace ls
