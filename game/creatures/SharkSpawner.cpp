/*
 * Makes creatures on a timer at random points and tunes them for attack or flight. Update calls
 * SpawnEnemy, which picks a template and a point, records the copy in spawnedPositions and
 * madeAt_, then hands it to SetUp. Those two lists and enemyPositions share one index per point.
 * In Survival a count kept by the game scene stops the timer; in Hunter a full set of points makes
 * MoveHerdOn send one animal away.
 */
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
#include "game/gameplay/ObjectivesManager.h"
#include "game/menus/ModesSelection.h"

namespace ls {

std::string WithoutClone(std::string name) {
    static constexpr std::string_view kClone = "(Clone)";
    // Loops because a copy of a copy carries the mark twice: Wolf(Clone)(Clone) becomes Wolf.
    for (size_t at; (at = name.find(kClone)) != std::string::npos;) name.erase(at, kClone.size());
    return name;
}

namespace {
// Without a mode selector the answer is false for every mode, so plain spawning applies.
bool InMode(ModeType m) {
    ModesSelection* modes = ModesSelection::instance.get();
    return modes && modes->modeType == m;
}
}  // namespace

void SharkSpawner::Start() {
    spawnedPositions.assign(enemyPositions.size(), Ref<GameObject>());
    // Can only switch the timer on; a false SpawnOnStart leaves autoSpawner as it was set.
    if (SpawnOnStart) autoSpawner = true;
    EnableDisableObjects();
}

void SharkSpawner::EnableDisableObjects() {
    for (const auto& o : enableObjects)
        if (GameObject* go = o.get()) go->SetActive(true);
    // Runs second, so an object in both lists ends up inactive.
    for (const auto& o : disableObjects)
        if (GameObject* go = o.get()) go->SetActive(false);
}

void SharkSpawner::Update() {
    if (autoSpawner && Time::time > next) {
        SpawnEnemy();
        // Counted from the attempt, so one that makes nothing still costs a full interval.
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
    int p = Random::Range(0, static_cast<int>(enemyPositions.size()));
    if (spawnedPositions.size() != enemyPositions.size()) spawnedPositions.resize(enemyPositions.size());
    if (spawnedPositions[p]) {  // its last creature still lives there
        // Other modes give up this attempt rather than look for another point.
        if (!InMode(ModeType::Hunter)) return;
        // A Hunter herd takes a free point instead; with none, it moves on to make one.
        std::vector<int> free;
        for (size_t i = 0; i < spawnedPositions.size(); ++i)
            if (!spawnedPositions[i]) free.push_back(static_cast<int>(i));
        if (free.empty()) {
            MoveHerdOn();
            return;
        }
        p = free[Random::Range(0, static_cast<int>(free.size()))];
    }
    GameObject* prefab = enemyPrefabs[t].get();
    Transform* point = enemyPositions[p].get();
    if (!prefab || !point) return;
    // SetUp uses both components without checking them, so a template lacking either must stop
    // here.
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
    if (madeAt_.size() != spawnedPositions.size()) madeAt_.resize(spawnedPositions.size());
    // Numbers start at 1 and only grow, so a smaller one means an older creature.
    madeAt_[p] = ++made_;
    if (InMode(ModeType::Hunter))
        if (auto* ai = creature->GetComponent<EnemyAI>(); ai && ai->redArrow) ai->redArrow->SetActive(false);
    SetUp(creature);
    if (survival)
        if (GamePlayScene* game = GamePlayScene::instance.get()) {
            ++game->survivalMode.enemyGenerate;
            // Checked again right after counting, so the timer stops with the last creature of the
            // wave.
            if (WaveDone()) autoSpawner = false;
        }
}

// A Hunter herd whose every point holds a creature never changes again, and an objective that needs
// another kind could then never be met: the longest-standing animal the objective does not need moves
// on to the flee point (whose escape zone takes it off the ground), giving up its point as it goes, so
// the next attempt makes a new animal there. One at a time: the others stay.
void SharkSpawner::MoveHerdOn() {
    Transform* flee = fleePoint.get();
    if (!flee) return;
    const ObjectivesManager* objectives = ObjectivesManager::instance.get();
    auto needed = [objectives](const std::string& kind) {
        if (objectives)
            for (const TargetsInLane& t : objectives->targetsInLine)
                if (t.amount > 0 && t.targetName == kind) return true;
        return false;
    };
    auto madeAt = [this](size_t i) { return i < madeAt_.size() ? madeAt_[i] : 0; };
    int oldest = -1;
    for (size_t i = 0; i < spawnedPositions.size(); ++i) {
        GameObject* c = spawnedPositions[i].get();
        // An empty point means the next attempt can find room, so no animal has to leave.
        if (!c) return;
        auto* ai = c->GetComponent<EnemyAI>();
        // Passes over animals already heading to this flee point and kinds still needed. With
        // numbers 5, 2 and 9, and the 2 needed, the animal numbered 5 leaves.
        if (!ai || (ai->runner && ai->fleePoint.get() == flee) || needed(c->name())) continue;
        if (oldest < 0 || madeAt(i) < madeAt(oldest)) oldest = static_cast<int>(i);
    }
    if (oldest < 0) return;
    GameObject* leaving = spawnedPositions[oldest].get();
    auto* ai = leaving->GetComponent<EnemyAI>();
    ai->attacker = false;
    ai->runner = true;
    ai->fleePoint = flee;
    ai->SetTarget(flee->gameObject());
    // Frees the point while the animal is still on its way out.
    spawnedPositions[oldest] = nullptr;
}

void SharkSpawner::SetUp(GameObject* creature) {
    auto* ai = creature->GetComponent<EnemyAI>();
    auto* dm = creature->GetComponent<DamageManagerKit>();
    // Outside attack mode difficulty is ignored, and the return skips the flee settings too.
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
    // The default 4 drops to 3, then 2, and stays there. Creatures already made keep their old
    // values.
    if (frequency > 2) frequency -= 1;
}

void SharkSpawner::SurvivalRevive() {
    // Creatures that still exist return to their own points; the wave count is untouched.
    for (size_t i = 0; i < spawnedPositions.size() && i < enemyPositions.size(); ++i) {
        GameObject* creature = spawnedPositions[i].get();
        Transform* point = enemyPositions[i].get();
        if (creature && point) creature->transform()->setPosition(point->position());
    }
}

LS_COMPONENT(SharkSpawner);

}  // namespace ls
