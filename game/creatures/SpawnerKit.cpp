/*
 * Tops up a population on a timer: Update counts the tagged objects and, when there are too few
 * and timeSpawn has passed, drops a copy onto the ground below a random point.
 */
#include "game/creatures/SpawnerKit.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "game/creatures/SharkSpawner.h"

namespace ls {

void SpawnerKit::Start() {
    if (auto* r = GetComponent<Renderer>()) r->setEnabled(false);
    // The first copy waits a full timeSpawn from here.
    timetemp = Time::time;
}

RaycastHit SpawnerKit::PositionOnTerrain(Vector3 position) {
    RaycastHit hit;
    if (FindObjectOfType<TerrainCollider>() &&
        Physics::Raycast(position, Vector3::down(), hit, Mathf::Infinity, Physics::AllLayers))
        return hit;
    hit = RaycastHit();
    hit.point = position;
    return hit;
}

Vector3 SpawnerKit::TerrainFloor(Vector3 position) {
    // Ground at height 7 gives 8. A miss returns the ray's start, so a position at height 20 ends
    // at 121.
    const RaycastHit hit = PositionOnTerrain(position + Vector3::up() * 100);
    return {position.x, hit.point.y + 1, position.z};
}

int SpawnerKit::CountCreatures(const Tag& tag) {
    // Objects of the tag that are not parts of another of the tag: a creature's zones carry its tag too.
    GameObject::FindGameObjectsWithTag(tag, found_);
    int n = 0;
    for (GameObject* go : found_) {
        const Transform* p = go->transform()->parent();
        while (p && !p->gameObject()->CompareTag(tag)) p = p->parent();
        if (!p) ++n;
    }
    return n;
}

void SpawnerKit::Update() {
    GameObject* prefab = Objectman.get();
    if (!prefab) return;
    // Counts by tag across the scene, not only near this object. A full population leaves the
    // timer alone, so a later loss can be refilled at once.
    if (CountCreatures(prefab->tagId()) >= enemyCount) return;
    if (Time::time <= timetemp + timeSpawn) return;
    timetemp = Time::time;
    const Vector3 at = transform()->position();
    const Vector3 candidate(at.x + static_cast<float>(Random::Range(-radiun, radiun)), at.y * 2,
                            at.z + static_cast<float>(Random::Range(-radiun, radiun)));
    GameObject* copy = Instantiate(prefab, TerrainFloor(candidate), Quaternion::identity());
    copy->setName(WithoutClone(copy->name()));
}

LS_COMPONENT(SpawnerKit);

}  // namespace ls
