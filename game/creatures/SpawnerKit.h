#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace ls {

// Keeps `enemyCount` objects of its template's tag in the square of half side `radiun` around it, one
// every `timeSpawn` seconds, each one unit above the terrain below its point.
class SpawnerKit : public Behaviour {
public:
    Ref<GameObject> Objectman;
    float timetemp = 0;
    float timeSpawn = 3;
    int enemyCount = 10;
    int radiun = 20;

    void Start() override;
    void Update() override;

    Vector3 TerrainFloor(Vector3 position);
    RaycastHit PositionOnTerrain(Vector3 position);

    template <class B>
    static void Describe(B& b) {
        b.Field("Objectman", &SpawnerKit::Objectman);
        b.Field("timetemp", &SpawnerKit::timetemp);
        b.Field("timeSpawn", &SpawnerKit::timeSpawn);
        b.Field("enemyCount", &SpawnerKit::enemyCount);
        b.Field("radiun", &SpawnerKit::radiun);
    }

private:
    int CountCreatures(const Tag& tag);
    std::vector<GameObject*> found_;  // reused by every frame's look-up
};

}  // namespace ls
