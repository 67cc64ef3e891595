#include "game/gameplay/GamePlayScene.h"

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/EnemyAI.h"
#include "game/gameplay/EventsManager.h"
#include "game/gameplay/NPCPoolManager.h"
#include "game/gameplay/ScoresManagerKit.h"
#include "game/state/GlobalKit.h"

namespace ls {

void GamePlayScene::Observer::Register(EnemyAI* ai) {
    if (ai) observers.emplace_back(ai);
}

void GamePlayScene::Observer::Notify(GameObject* player) const {
    for (const auto& o : observers)
        if (EnemyAI* ai = o.get()) ai->Alert(player);
}

void GamePlayScene::Observer::Freeze() const {
    for (const auto& o : observers)
        if (EnemyAI* ai = o.get()) ai->Freeze();
}

void GamePlayScene::Observer::UnFreeze() const {
    for (const auto& o : observers)
        if (EnemyAI* ai = o.get()) ai->UnFreeze();
}

void GamePlayScene::Awake() {
    instance = this;
    GlobalKit::isGameOver = false;  // a mine blast of an earlier play must not stop this play's walkers
    observer = Observer();
}

void GamePlayScene::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void GamePlayScene::RegisterObserver(GameObject* obj) {
    if (obj) observer.Register(obj->GetComponent<EnemyAI>());
}

void GamePlayScene::NotifyObserver() {
    observer.Notify(player.get());
}

void GamePlayScene::FreezeAll() {
    observer.Freeze();
    if (NPCPoolManager* pool = NPCPoolManager::instance.get()) pool->FreezeAll();
}

void GamePlayScene::UnFreezeAll() {
    observer.UnFreeze();
    if (NPCPoolManager* pool = NPCPoolManager::instance.get()) pool->UnFreezeAll();
}

void GamePlayScene::EnableUI() {
    for (GameObject* panel : {cfPanel.get(), trackPad.get(), mainCanvas.get()})
        if (panel) panel->SetActive(true);
}

void GamePlayScene::DisableUI() {
    for (GameObject* panel : {cfPanel.get(), trackPad.get(), mainCanvas.get()})
        if (panel) panel->SetActive(false);
}

void GamePlayScene::EnemyKilled(GameObject*) {}

void GamePlayScene::CivilianKilled() {
    failMessage = "Civilian has been killed";
    if (EventsManager* events = EventsManager::instance.get()) events->CivilianKilled.Invoke();
}

void GamePlayScene::SetEnemyAlarm(std::string) {}

void GamePlayScene::GiveScorePopUp(int score, std::string) {
    if (auto* scores = FindObjectOfType<ScoresManagerKit>()) scores->AddScore(score);
}

// The shooting hint is shown once per installation; its panel comes with the scene's hint objects.
void GamePlayScene::ShowShootPanel() {
    PlayerPrefs::SetInt("firstPlay", 1);
}

LS_COMPONENT(GamePlayScene);

}  // namespace ls
