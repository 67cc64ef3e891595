#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

namespace ls {

// One kind of the current Hunter objective and the kills it still needs.
struct TargetsInLane {
    std::string targetName;
    int amount = 0;

    template <class B>
    static void Describe(B& b) {
        b.Field("targetName", &TargetsInLane::targetName);
        b.Field("amount", &TargetsInLane::amount);
    }
};

// Hunter objectives: up to three kinds of creature, a fixed table of how many of each to kill, a miss on
// any kill the objective does not need.
class ObjectivesManager : public Behaviour {
public:
    static inline Ref<ObjectivesManager> instance;

    std::vector<std::array<int, 3>> targetsCount;
    int count = 0;
    std::vector<std::string> targetNames;
    std::vector<Ref<Image>> targetImages;
    std::vector<std::shared_ptr<Texture2D>> targetSprites;
    std::vector<TargetsInLane> targetsInLine;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void GenerateObjective();
    void ObjectiveTargetKilled(GameObject* obj);
    // True from a completing or missing kill until its panel shows: kills then are charged to nothing.
    bool settling() const { return settling_; }

    template <class B>
    static void Describe(B& b) {
        b.Field("count", &ObjectivesManager::count);
        b.Field("targetNames", &ObjectivesManager::targetNames);
        b.Field("targetImages", &ObjectivesManager::targetImages);
        b.Field("targetSprites", &ObjectivesManager::targetSprites);
        b.Field("targetsInLine", &ObjectivesManager::targetsInLine);
        b.Method("GenerateObjective", &ObjectivesManager::GenerateObjective);
    }

private:
    int Kinds() const;
    void ShowAmount(int kind, int amount);
    Routine Settle(bool completed);
    bool settling_ = false;
};

}  // namespace ls
