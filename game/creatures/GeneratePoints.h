/*
 * Describes what a walker generator needs: prefabs, spawn records with their paths, and two gaits.
 * Two counters steer it, one for walkers made and one for walkers alive. With the defaults, one
 * walker is made at the start, the second only after ObjDestroyed reports the first, and the third
 * ends the generation.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ls {

// Makes walkers one per second, `TotalObjectGen` in all and at most `maxObsAtATime` alive, each at a
// spawn record's point with a path of that record.
class GeneratePoints : public Behaviour {
public:
    // One route. The wrapper gives each list of points its own Describe, so that a record can hold
    // several routes.
    struct WalkPoints {
        std::vector<Ref<Transform>> points;
        template <class B>
        static void Describe(B& b) {
            b.Field("points", &WalkPoints::points);
        }
    };
    // One place to spawn, with the routes that may start there; one of them is drawn for each
    // patrolling walker.
    struct ObjectRoot {
        std::vector<WalkPoints> walkPoints;
        // Goal for walkers that carry a NavControllerKit; the others use `walkPoints`.
        Ref<Transform> targetPos;
        // Gives position and rotation of the new walker. A record without it makes none.
        Ref<Transform> generatePoint;
        template <class B>
        static void Describe(B& b) {
            b.Field("walkPoints", &ObjectRoot::walkPoints);
            b.Field("targetPos", &ObjectRoot::targetPos);
            b.Field("generatePoint", &ObjectRoot::generatePoint);
        }
    };

    std::vector<Ref<GameObject>> generateObjects;
    // ObjDestroyed counts a report only when its text equals this id.
    std::string objId;
    int maxObsAtATime = 1;
    // Walkers made so far, compared with `TotalObjectGen`; it never goes down.
    int totalObjs2Gen = 0;
    int TotalObjectGen = 3;
    std::vector<ObjectRoot> objectRoot;
    float walkSpeed = 1;
    std::vector<std::shared_ptr<AnimationClip>> walkAnimationList;
    // Used for PatrolBehavior walkers that draw running; WalkHandle walkers get `walkSpeed`.
    float runSpeed = 2.3f;
    std::vector<std::shared_ptr<AnimationClip>> runAnimationList;
    int aliveObjs = 0;

    void Awake() override;
    void WalkAndRun();
    void ObjDestroyed(std::string parm);

    template <class B>
    static void Describe(B& b) {
        b.Field("generateObjects", &GeneratePoints::generateObjects);
        b.Field("objId", &GeneratePoints::objId);
        b.Field("maxObsAtATime", &GeneratePoints::maxObsAtATime);
        b.Field("totalObjs2Gen", &GeneratePoints::totalObjs2Gen);
        b.Field("TotalObjectGen", &GeneratePoints::TotalObjectGen);
        b.Field("objectRoot", &GeneratePoints::objectRoot);
        b.Field("walkSpeed", &GeneratePoints::walkSpeed);
        b.Field("walkAnimationList", &GeneratePoints::walkAnimationList);
        b.Field("runSpeed", &GeneratePoints::runSpeed);
        b.Field("runAnimationList", &GeneratePoints::runAnimationList);
        b.Field("aliveObjs", &GeneratePoints::aliveObjs);
        b.Method("WalkAndRun", &GeneratePoints::WalkAndRun);
        b.Method("ObjDestroyed", &GeneratePoints::ObjDestroyed);
    }

private:
    void HandPath(GameObject* walker, const ObjectRoot& record);
};

}  // namespace ls
