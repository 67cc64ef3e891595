#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ls {

// The spawner of the game modes: makes ground creatures at a fixed list of points, never two living ones
// on the same point, sets them up to attack or flee with the current difficulty, and in Survival counts
// what it made against the size of the current wave.
class SharkSpawner : public Behaviour {
public:
    bool SpawnOnStart = false;
    bool AttackMode = true;
    std::vector<Ref<GameObject>> enemyPrefabs;
    std::vector<Ref<Transform>> enemyPositions;
    bool followPlayer = true;
    Ref<Transform> fleePoint;
    std::vector<Ref<GameObject>> enableObjects;
    std::vector<Ref<GameObject>> disableObjects;
    float next = 1;
    float frequency = 4;
    bool autoSpawner = true;
    int difficulty = 1;
    std::vector<Ref<GameObject>> spawnedPositions;  // the last creature made at each point, by number

    void Start() override;
    void Update() override;

    void StartAutoSpawner() { autoSpawner = true; }
    void StopSpawner() { autoSpawner = false; }
    void SpawnEnemy();
    void IncreaseDifficulty();
    void SurvivalRevive();
    void EnableDisableObjects();

    template <class B>
    static void Describe(B& b) {
        b.Field("SpawnOnStart", &SharkSpawner::SpawnOnStart);
        b.Field("AttackMode", &SharkSpawner::AttackMode);
        b.Field("enemyPrefabs", &SharkSpawner::enemyPrefabs);
        b.Field("enemyPositions", &SharkSpawner::enemyPositions);
        b.Field("followPlayer", &SharkSpawner::followPlayer);
        b.Field("fleePoint", &SharkSpawner::fleePoint);
        b.Field("enableObjects", &SharkSpawner::enableObjects);
        b.Field("disableObjects", &SharkSpawner::disableObjects);
        b.Field("next", &SharkSpawner::next);
        b.Field("frequency", &SharkSpawner::frequency);
        b.Field("autoSpawner", &SharkSpawner::autoSpawner);
        b.Field("difficulty", &SharkSpawner::difficulty);
        b.Method("StartAutoSpawner", &SharkSpawner::StartAutoSpawner);
        b.Method("StopSpawner", &SharkSpawner::StopSpawner);
        b.Method("SpawnEnemy", &SharkSpawner::SpawnEnemy);
        b.Method("IncreaseDifficulty", &SharkSpawner::IncreaseDifficulty);
        b.Method("SurvivalRevive", &SharkSpawner::SurvivalRevive);
        b.Method("EnableDisableObjects", &SharkSpawner::EnableDisableObjects);
    }

private:
    void SetUp(GameObject* creature);
    bool WaveDone() const;
    void MoveHerdOn();
    bool warnedTemplate_ = false;
    std::vector<long> madeAt_;  // when each point's creature was made, in creatures made so far
    long made_ = 0;
};

// A copy's name without the "(Clone)" the engine appends, which campaign and objective matching must not see.
std::string WithoutClone(std::string name);

}  // namespace ls
