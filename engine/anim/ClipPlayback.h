#pragma once
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

namespace ls {

class Component;
class FieldBase;
class GameObject;
class Transform;

// The events a player's clips passed during one step, called after the step's pose so that what they
// read or change sees it.
class ClipEventQueue {
public:
    // Queues each event of `clip` whose time the clock passes going from `from` to `to` (seconds played,
    // the state's speed applied, counting on through loops): once per pass through the clip, including
    // the start of the range and excluding its end (a clip played once also reaches its last instant).
    void Collect(const std::shared_ptr<AnimationClip>& clip, double from, double to, WrapMode mode);
    // Calls the queued events on the components of `target`, in order, and empties the queue. An event
    // no component has a method for is logged once per clip and skipped.
    void Fire(GameObject* target);
    bool empty() const { return pending_.empty(); }

private:
    struct Pending {
        std::shared_ptr<AnimationClip> clip;
        size_t event;
    };
    void Push(const std::shared_ptr<AnimationClip>& clip, size_t event, int times);
    std::vector<Pending> pending_;
    std::vector<Pending> firing_;
};

// A clip's active-flag and colour tracks bound to the objects below an animated object. A track whose
// object or colour field does not exist is refused with one line when bound and does nothing.
class PropertyBinding {
public:
    void Bind(const AnimationClip& clip, Transform* root);
    bool empty() const { return targets_.empty(); }
    // Sets the tracks' values at `clipTime` (already wrapped into the clip).
    void Apply(const AnimationClip& clip, float clipTime);

private:
    struct Target {
        size_t curve;
        Ref<GameObject> object;
        Ref<Component> graphic;
        const FieldBase* field = nullptr;
        void* self = nullptr;
        Json value;  // [r, g, b, a], rewritten in place: no allocation per frame
    };
    std::vector<Target> targets_;
};

}  // namespace ls
