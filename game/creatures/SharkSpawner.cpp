#include "game/creatures/SharkSpawner.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/creatures/EnemyAI.h"
#include "game/creatures/SurvivalWave.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/menus/ModesSelection.h"

namespace ls {

std::string WithoutClone(std::string name) {
    static constexpr std::string_view kClone = "(Clone)";
    for (size_t at; (at = name.find(kClone)) != std::string::npos;) name.erase(at, kClone.size());
    return name;
}

namespace {
bool InMode(ModeType m) {
    ModesSelection* modes = ModesSelection::instance.get();
    return modes && modes->modeType == m;
}
}  // namespace

void SharkSpawner::Start() {
    spawnedPositions.assign(enemyPositions.size(), Ref<GameObject>());
    if (SpawnOnStart) autoSpawner = true;
    EnableDisableObjects();
}

void SharkSpawner::EnableDisableObjects() {
    for (const auto& o : enableObjects)
        if (GameObject* go = o.get()) go->SetActive(true);
    for (const auto& o : disableObjects)
        if (GameObject* go = o.get()) go->SetActive(false);
}

void SharkSpawner::Update() {
    if (autoSpawner && Time::time > next) {
        SpawnEnemy();
        next = Time::time + frequency;
    }
}

bool SharkSpawner::WaveDone() const {
    GamePlayScene* game = GamePlayScene::instance.get();
    return game && SurvivalWaveSpawned(game->survivalMode.enemyGenerate, game->survivalMode.enemyWaveCount,
                                       game->enemyWaves);
}

void SharkSpawner::SpawnEnemy() {
    if (enemyPrefabs.empty() || enemyPositions.empty()) return;
    const bool survival = InMode(ModeType::Survival);
    if (survival && WaveDone()) {
        autoSpawner = false;  // a revive restarts spawning, but the wave is already made
        return;
    }
    const int t = Random::Range(0, static_cast<int>(enemyPrefabs.size()));
    const int p = Random::Range(0, static_cast<int>(enemyPositions.size()));
    if (spawnedPositions.size() != enemyPositions.size()) spawnedPositions.resize(enemyPositions.size());
    if (spawnedPositions[p]) return;  // its last creature still lives there
    GameObject* prefab = enemyPrefabs[t].get();
    Transform* point = enemyPositions[p].get();
    if (!prefab || !point) return;
    if (!prefab->GetComponent<EnemyAI>() || !prefab->GetComponent<DamageManagerKit>()) {
        if (!warnedTemplate_)
            Debug::Log("SharkSpawner on " + gameObject()->name() + ": template " + prefab->name() +
                       " has no EnemyAI or DamageManagerKit; it is not spawned");
        warnedTemplate_ = true;
        return;
    }
    GameObject* creature = Instantiate(prefab, point->position(), prefab->transform()->rotation());
    creature->setName(WithoutClone(creature->name()));
    spawnedPositions[p] = creature;
    if (InMode(ModeType::Hunter))
        if (auto* ai = creature->GetComponent<EnemyAI>(); ai && ai->redArrow) ai->redArrow->SetActive(false);
    SetUp(creature);
    if (survival)
        if (GamePlayScene* game = GamePlayScene::instance.get()) {
            ++game->survivalMode.enemyGenerate;
            if (WaveDone()) autoSpawner = false;
        }
}

void SharkSpawner::SetUp(GameObject* creature) {
    auto* ai = creature->GetComponent<EnemyAI>();
    auto* dm = creature->GetComponent<DamageManagerKit>();
    if (!AttackMode) {
        ai->attacker = false;
        dm->maxHp = 100;
        return;
    }
    if (ai->attacker) {
        ai->ignorePlayer = !followPlayer;
        ai->attackDamage += 2 * difficulty;
        dm->maxHp += 30 * difficulty;
        ai->BoostDetectRange();
        GamePlayScene* game = GamePlayScene::instance.get();
        if (followPlayer && game && game->player) ai->SetTarget(game->player.get());
    }
    if (ai->runner) {
        ai->fleePoint = fleePoint;
        dm->maxHp += 30 * difficulty;
        ai->BoostDetectRange();
    }
}

void SharkSpawner::IncreaseDifficulty() {
    ++difficulty;
    if (frequency > 2) frequency -= 1;
}

void SharkSpawner::SurvivalRevive() {
    for (size_t i = 0; i < spawnedPositions.size() && i < enemyPositions.size(); ++i) {
        GameObject* creature = spawnedPositions[i].get();
        Transform* point = enemyPositions[i].get();
        if (creature && point) creature->transform()->setPosition(point->position());
    }
}

LS_COMPONENT(SharkSpawner);

}  // namespace ls
