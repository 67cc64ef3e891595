/*
 * Spawns copies under a chain of checks in Update: the zone is active, the drawn template exists,
 * the count is below the cap and the delay has passed. Each copy goes into `spawnList`, from which
 * ObjectExistCheck takes the count. The next template is drawn right after a spawn, so
 * `indexSpawn` holds the choice while the zone waits.
 */
#include "game/creatures/EnemySpawnerKit.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/SharkSpawner.h"

namespace ls {

int EnemySpawnerKit::RandomTemplate() const {
    return Random::Range(0, static_cast<int>(Objectman.size()));
}

void EnemySpawnerKit::Start() {
    indexSpawn = RandomTemplate();
    timetemp = Time::time;
}

bool EnemySpawnerKit::PlayerNear() {
    const float radius = transform()->localScale().x;
    // The Tag is rebuilt only when the text of `PlayerTag` has changed, not on every frame.
    if (playerTag_.str() != PlayerTag) playerTag_ = Tag(PlayerTag);
    GameObject::FindGameObjectsWithTag(playerTag_, players_);
    for (GameObject* go : players_)
        if (Vector3::Distance(go->transform()->position(), transform()->position()) < radius) return true;
    return false;
}

void EnemySpawnerKit::ObjectExistCheck() {
    // Entries of copies that are gone are dropped, so the list does not grow with every copy ever made.
    std::erase_if(spawnList, [](const Ref<GameObject>& r) { return !r; });
    ObjectsNumber = static_cast<int>(spawnList.size());
}

Vector3 EnemySpawnerKit::DetectGround(Vector3 position) {
    RaycastHit hit;
    if (Physics::Raycast(position, Vector3::down(), hit, 1000, Physics::AllLayers)) return hit.point;
    // With nothing within 1000 below, the copy appears at the zone's own height.
    return position;
}

void EnemySpawnerKit::Update() {
    OnActive = !PlayerEnter || PlayerNear();
    if (!OnActive) return;
    ObjectExistCheck();
    // Covers an empty template list, and a list shortened since the index was drawn.
    if (indexSpawn < 0 || indexSpawn >= static_cast<int>(Objectman.size())) return;
    GameObject* prefab = Objectman[indexSpawn].get();
    if (!prefab || ObjectsNumber >= MaxObject) return;
    // The clock runs on while the zone is full, so a copy lost after a longer time than
    // `TimeSpawn` is replaced without a further wait.
    if (Time::time <= timetemp + TimeSpawn) return;
    timetemp = Time::time;
    const Vector3 scale = transform()->localScale();
    // Offsets are whole numbers with an exclusive upper bound: a scale of 5 gives a half of 2 and
    // offsets from -2 to 1.
    const int hx = static_cast<int>(scale.x / 2), hz = static_cast<int>(scale.z / 2);
    const Vector3 offset(static_cast<float>(Random::Range(-hx, hx)), 0,
                         static_cast<float>(Random::Range(-hz, hz)));
    GameObject* copy =
        Instantiate(prefab, DetectGround(transform()->position() + offset), Quaternion::identity());
    copy->setName(WithoutClone(copy->name()));
    spawnList.emplace_back(copy);
    indexSpawn = RandomTemplate();
}

LS_COMPONENT(EnemySpawnerKit);

}  // namespace ls
