/*
 * WalkAndRun is called once a second and makes at most one walker per call, from a random record
 * and a random prefab. HandPath then gives the walker its route through whichever movement
 * components it carries. `aliveObjs` goes down only through ObjDestroyed, so a walker's end has to
 * be reported there before its place is free.
 */
#include "game/creatures/GeneratePoints.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/NavControllerKit.h"
#include "game/creatures/PatrolBehavior.h"
#include "game/creatures/SharkSpawner.h"
#include "game/creatures/WalkHandle.h"
#include "game/state/GlobalKit.h"

namespace ls {

namespace {
template <class T>
const T* Pick(const std::vector<T>& v) {
    // Points into the vector, so it holds only until that vector changes.
    return v.empty() ? nullptr : &v[Random::Range(0, static_cast<int>(v.size()))];
}
}  // namespace

void GeneratePoints::Awake() {
    InvokeRepeating("WalkAndRun", 0, 1);
}

void GeneratePoints::WalkAndRun() {
    if (!GlobalKit::genObjs || GlobalKit::isPause || GlobalKit::isGameOver || GlobalKit::isSuccess) return;
    if (aliveObjs >= maxObsAtATime) return;
    const ObjectRoot* record = Pick(objectRoot);
    const Ref<GameObject>* prefab = Pick(generateObjects);
    // Leaves before anything is counted, so the next second draws again.
    if (!record || !prefab || !*prefab || !record->generatePoint) return;  // nothing to make, or nowhere
    ++totalObjs2Gen;
    Transform* at = record->generatePoint.get();
    GameObject* walker = Instantiate(prefab->get(), at->position(), at->rotation());
    walker->setName(WithoutClone(walker->name()));
    HandPath(walker, *record);
    ++aliveObjs;
    // Ends the repeating call once the full number is made, even if walkers are still alive.
    if (totalObjs2Gen >= TotalObjectGen) CancelInvoke("WalkAndRun");
}

void GeneratePoints::HandPath(GameObject* walker, const ObjectRoot& record) {
    if (auto* nav = walker->GetComponent<NavControllerKit>()) nav->target = record.targetPos;
    if (auto* patrol = walker->GetComponent<PatrolBehavior>()) {
        // Without a path in the record, the walker keeps the points of its prefab.
        if (const WalkPoints* path = Pick(record.walkPoints)) patrol->walkPoints = path->points;
        // 0 or 1 with equal chance; the clips, the speed and the flag must all follow the same
        // draw.
        const bool run = Random::Range(0, 2) == 1;
        patrol->patrolWalkAnimationList = run ? runAnimationList : walkAnimationList;
        patrol->patrolWalkSpeed = run ? runSpeed : walkSpeed;
        patrol->isRunnign = run;
    }
    if (auto* walk = walker->GetComponent<WalkHandle>()) {
        if (const WalkPoints* path = Pick(record.walkPoints)) walk->patrolPoints = path->points;
        walk->patrolWalkSpeed = walkSpeed;
        // Enabled last, when points and speed are already in place.
        walk->setEnabled(true);
    }
}

void GeneratePoints::ObjDestroyed(std::string parm) {
    // Reports with another id belong to other walkers and leave this count alone.
    if (parm == objId) --aliveObjs;
}

LS_COMPONENT(GeneratePoints);

}  // namespace ls
