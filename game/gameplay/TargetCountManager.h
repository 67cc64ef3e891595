#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"

namespace ls {

// The Campaign target counters: one picture and remaining count per level target, at most three. A
// target beyond the counters the scene has still counts in play but shows nothing.
class TargetCountManager : public Behaviour {
public:
    std::vector<Ref<GameObject>> targetImages;

    void SetTarget(std::shared_ptr<Texture2D> img, int targetCount);
    void UpdateTarget(int index, int targetCount);
    int filled() const { return count; }

    template <class B>
    static void Describe(B& b) {
        b.Field("targetImages", &TargetCountManager::targetImages);
    }

private:
    GameObject* Counter(int index) const;
    int count = 0;
};

}  // namespace ls
