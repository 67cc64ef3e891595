#pragma once
#include <vector>

#include "engine/core/Subsystem.h"

namespace ls {

class Animator;
class Animation;

// Steps every enabled Animator and Animation after the frame's Update hooks, routines and delayed calls,
// with game time (so the time scale slows animation), before LateUpdate sees the pose.
class AnimationSystem final : public Subsystem {
public:
    // The current world's service, or null when no world exists.
    static AnimationSystem* Get();

    void AfterUpdate() override;

    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(Animation* a);
    void Remove(Animation* a);
    size_t animatorCount() const { return animators_.size(); }
    size_t animationCount() const { return animations_.size(); }

private:
    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
};

}  // namespace ls
