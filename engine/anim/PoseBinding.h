#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ls {

// The transforms an animated object's clips drive, found by path below it, and the weighted mix of the
// poses sampled into them each frame. Where the weights of a channel sum below 1, the pose the transform
// had when first bound fills the rest, so a fade away from a clip returns it to rest.
class PoseBinding {
public:
    enum Channel : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };
    static uint8_t ChannelsOf(const TransformCurve& c) {
        return (c.hasPosition() ? kPosition : 0) | (c.hasRotation() ? kRotation : 0) |
               (c.hasScale() ? kScale : 0);
    }

    // Forgets every binding; paths added later resolve below `root`.
    void Reset(Transform* root);
    // The binding of `path`, added (and resolved) on first use; `channels` adds to what it animates.
    int Add(std::string_view path, uint8_t channels = 0);
    // Adds every path of `clip`; out[i] is the binding of its curve i.
    void Map(const AnimationClip& clip, std::vector<int>& out);
    // Resolves every path again (after the hierarchy changed); rest poses of bones already found stay.
    void Rebind();
    size_t size() const { return bones_.size(); }
    // The transform bound to a path, or null when the hierarchy has none.
    Transform* Find(std::string_view path) const;

    // One frame's mix: Begin, any number of weighted samples, Apply.
    void Begin();
    void Accumulate(const AnimationClip& clip, const std::vector<int>& map, float clipTime, float weight);
    // With `restUnsampled`, channels no sample touched this frame go back to rest (a state machine's states
    // each pose everything its clips animate); without, they keep what they have.
    void Apply(bool restUnsampled);

private:
    // Per frame, only the mix is touched: it lives apart from the path and the rest pose, and a frame stamp
    // stands in for clearing it.
    struct Mix {
        Vector3 position, scale;
        Quaternion rotation;
        float positionWeight, rotationWeight, scaleWeight;
        uint32_t frame = 0;  // the mix holds samples of this frame only
    };
    struct Bone {
        std::string path;
        Ref<Transform> target;
        bool found = false;
        uint8_t channels = 0;
        Vector3 restPosition, restScale;
        Quaternion restRotation;
    };
    void Resolve(Bone& b);

    Transform* root_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Mix> mix_;
    uint32_t frame_ = 1;
};

}  // namespace ls
