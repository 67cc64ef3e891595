/*
 * Checks a level in steps and returns the first fault found, so later ones show only once it is
 * mended. The cheap target checks come first, then those that need the level's objects.
 */
#include "game/gameplay/LevelCheck.h"

#include "engine/core/Transform.h"

namespace ls {

namespace {
// Counts the object itself and then its whole subtree by recursion, so nested creatures are found
// at any depth.
int CreaturesNamed(const Transform* t, const std::string& name) {
    int n = 0;
    const GameObject* go = t->gameObject();
    if (go->name() == name && go->CompareTag("Enemy")) ++n;
    for (int i = 0; i < t->childCount(); ++i) n += CreaturesNamed(t->GetChild(i), name);
    return n;
}
}  // namespace

std::string LevelFault(const LevelsData& level) {
    if (level.targets.empty()) return "no targets";
    for (const Targets& t : level.targets)
        if (t.targetCount < 1)
            return "target " + t.targetName + " wants " + std::to_string(t.targetCount) + " kills";
    const GameObject* objects = level.LevelsObject.get();
    if (!objects) return "";
    if (!level.Playerpos) return "no start point";
    for (const Targets& t : level.targets) {
        const int have = CreaturesNamed(objects->transform(), t.targetName);
        if (have == 0) return "target " + t.targetName + " names no creature in the level";
        // Example: 3 wanted with 2 in the level is a fault, while spare creatures are fine.
        if (have < t.targetCount)
            return "target " + t.targetName + " wants " + std::to_string(t.targetCount) +
                   " kills but the level has " + std::to_string(have);
    }
    return "";
}

}  // namespace ls
