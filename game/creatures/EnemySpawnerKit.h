#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"
#include "engine/math/Math.h"

namespace ls {

// Keeps up to `MaxObject` copies of its templates alive in its area (x scale wide, z scale deep), one
// every `TimeSpawn` seconds, each on the ground below a random point; with `PlayerEnter` only while an
// object tagged `PlayerTag` is within the x scale of it.
class EnemySpawnerKit : public Behaviour {
public:
    std::vector<Ref<GameObject>> Objectman;
    float TimeSpawn = 3;
    int MaxObject = 10;
    std::string PlayerTag = "Player";
    bool PlayerEnter = true;
    float timetemp = 0;
    int indexSpawn = 0;
    std::vector<Ref<GameObject>> spawnList;
    bool OnActive = false;
    int ObjectsNumber = 0;

    void Start() override;
    void Update() override;

    void ObjectExistCheck();
    Vector3 DetectGround(Vector3 position);

    template <class B>
    static void Describe(B& b) {
        b.Field("Objectman", &EnemySpawnerKit::Objectman);
        b.Field("TimeSpawn", &EnemySpawnerKit::TimeSpawn);
        b.Field("MaxObject", &EnemySpawnerKit::MaxObject);
        b.Field("PlayerTag", &EnemySpawnerKit::PlayerTag);
        b.Field("PlayerEnter", &EnemySpawnerKit::PlayerEnter);
        b.Field("timetemp", &EnemySpawnerKit::timetemp);
        b.Field("indexSpawn", &EnemySpawnerKit::indexSpawn);
        b.Field("spawnList", &EnemySpawnerKit::spawnList);
        b.Field("OnActive", &EnemySpawnerKit::OnActive);
        b.Field("ObjectsNumber", &EnemySpawnerKit::ObjectsNumber);
        b.Method("ObjectExistCheck", &EnemySpawnerKit::ObjectExistCheck);
    }

private:
    bool PlayerNear();
    int RandomTemplate() const;
    Tag playerTag_;
    std::vector<GameObject*> players_;  // reused by every frame's look-up
};

}  // namespace ls
