#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ls {

class EnemyAI;
class CivilianAI;

// The scene's pool of NPCs: civilians are frozen with the creatures during a kill-shot flight.
class NPCPoolManager : public Behaviour {
public:
    static inline Ref<NPCPoolManager> instance;

    std::vector<Ref<EnemyAI>> enemyNPCList;  // filled, but nothing reads it
    std::vector<Ref<CivilianAI>> civilianNPCList;

    void Awake() override;
    void OnDestroy() override;

    void RegisterEnemyNPC(GameObject* obj);
    void RegisterCivilianNPC(GameObject* obj);
    void FreezeAll();
    void UnFreezeAll();

    template <class B>
    static void Describe(B& b) {
        b.Method("FreezeAll", &NPCPoolManager::FreezeAll);
        b.Method("UnFreezeAll", &NPCPoolManager::UnFreezeAll);
    }
};

}  // namespace ls
