/*
 * Keeps lists of the scene's creatures and civilians and passes freeze calls on to the civilians.
 * Objects enter through the Register methods, which ignore null and objects without the matching
 * AI component.
 */
#include "game/gameplay/NPCPoolManager.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/CivilianAI.h"
#include "game/creatures/EnemyAI.h"

namespace ls {

void NPCPoolManager::Awake() {
    instance = this;
    enemyNPCList.clear();
}

void NPCPoolManager::OnDestroy() {
    enemyNPCList.clear();
    civilianNPCList.clear();
    // Clears the shared reference only if it still points here, so another manager's stays.
    if (instance.get() == this) instance.reset();
}

void NPCPoolManager::RegisterEnemyNPC(GameObject* obj) {
    if (!obj) return;
    if (auto* ai = obj->GetComponent<EnemyAI>()) enemyNPCList.emplace_back(ai);
}

void NPCPoolManager::RegisterCivilianNPC(GameObject* obj) {
    if (!obj) return;
    if (auto* ai = obj->GetComponent<CivilianAI>()) civilianNPCList.emplace_back(ai);
}

void NPCPoolManager::FreezeAll() {
    // Entries whose civilian is gone give null and are skipped.
    for (const auto& c : civilianNPCList)
        if (CivilianAI* ai = c.get()) ai->Freeze();
}

void NPCPoolManager::UnFreezeAll() {
    for (const auto& c : civilianNPCList)
        if (CivilianAI* ai = c.get()) ai->UnFreeze();
}

LS_COMPONENT(NPCPoolManager);

}  // namespace ls
