/*
 * Blends the poses of several clips into one set of transforms. Add and Map turn curve paths into
 * bone indices, so curves of different clips with the same path share a bone and its mix. Each
 * frame, Begin moves the frame stamp on, Accumulate adds weighted samples to the mixes, and Apply
 * writes the result to the transforms, filling or averaging according to the summed weights.
 * bones_ and mix_ run in parallel: one index serves both.
 */
#include "engine/anim/PoseBinding.h"

namespace ls {

// Indices handed out earlier by Add or Map mean nothing after this, so the maps have to be built
// again.
void PoseBinding::Reset(Transform* root) {
    root_ = root;
    bones_.clear();
    mix_.clear();
}

void PoseBinding::Resolve(Bone& b) {
    Transform* t = !root_ ? nullptr : b.path.empty() ? root_ : root_->Find(b.path);
    b.target.reset(t);
    // The rest pose is read on the first find only. By a later Rebind the transform may already
    // hold an animated pose, which must not become the rest.
    if (t && !b.found) {
        b.found = true;
        b.restPosition = t->localPosition();
        b.restRotation = t->localRotation();
        b.restScale = t->localScale();
    }
}

int PoseBinding::Add(std::string_view path, uint8_t channels) {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].path == path) {
            bones_[i].channels |= channels;
            return static_cast<int>(i);
        }
    Bone b;
    b.path = std::string(path);
    b.channels = channels;
    Resolve(b);
    bones_.push_back(std::move(b));
    // A new mix carries frame 0 while frame_ starts at 1, so it counts as unsampled until
    // Accumulate reaches it.
    mix_.emplace_back();
    return static_cast<int>(bones_.size() - 1);
}

void PoseBinding::Map(const AnimationClip& clip, std::vector<int>& out) {
    out.clear();
    for (const TransformCurve& c : clip.curves) out.push_back(Add(c.path, ChannelsOf(c)));
}

void PoseBinding::Rebind() {
    for (Bone& b : bones_) Resolve(b);
}

Transform* PoseBinding::Find(std::string_view path) const {
    for (const Bone& b : bones_)
        if (b.path == path) return b.target.get();
    return nullptr;
}

void PoseBinding::Begin() {
    ++frame_;
}

void PoseBinding::Accumulate(const AnimationClip& clip, const std::vector<int>& map, float clipTime,
                             float weight) {
    // A sample without weight leaves the stamp alone too, so it does not make a bone count as
    // sampled. The negated test also turns away NaN.
    if (!(weight > 0)) return;
    const size_t n = std::min(map.size(), clip.curves.size());
    for (size_t i = 0; i < n; ++i) {
        const int bone = map[i];
        if (!bones_[bone].found) continue;
        Mix& m = mix_[bone];
        if (m.frame != frame_) {
            m = Mix{};
            // The sum has to start from all zeros; any real rotation here would be blended in as
            // an extra sample.
            m.rotation = Quaternion(0, 0, 0, 0);
            m.frame = frame_;
        }
        const TransformCurve& c = clip.curves[i];
        if (c.hasPosition()) {
            m.position += c.SamplePosition(clipTime) * weight;
            m.positionWeight += weight;
        }
        if (c.hasRotation()) {
            Quaternion q = c.SampleRotation(clipTime);
            // q and -q are one rotation: add on the side of what is already summed, so the mix takes the
            // shorter arc.
            float s = Quaternion::Dot(m.rotation, q) < 0 ? -weight : weight;
            // Without the sign, (0, 0, 0, 1) and (0, 0, 0, -1) at weight 0.5 each would cancel to
            // zero although they are the same rotation; with it they sum to (0, 0, 0, 1).
            m.rotation = {m.rotation.x + q.x * s, m.rotation.y + q.y * s, m.rotation.z + q.z * s,
                          m.rotation.w + q.w * s};
            m.rotationWeight += weight;
        }
        if (c.hasScale()) {
            m.scale += c.SampleScale(clipTime) * weight;
            m.scaleWeight += weight;
        }
    }
}

void PoseBinding::Apply(bool restUnsampled) {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const bool sampled = mix_[i].frame == frame_;
        if (!sampled && !restUnsampled) continue;
        const Bone& b = bones_[i];
        Transform* t = b.target.get();
        if (!t) continue;
        if (!sampled) {
            // The mask limits the reset to channels some clip animates, so a scale set by other
            // code stays when clips only rotate the bone.
            if (b.channels & kPosition) t->setLocalPosition(b.restPosition);
            if (b.channels & kRotation) t->setLocalRotation(b.restRotation);
            if (b.channels & kScale) t->setLocalScale(b.restScale);
            continue;
        }
        const Mix& m = mix_[i];
        if (m.positionWeight > 0) {
            // Sampled x = 8 at weight 0.25 with rest x = 4 gives 2 + 4 * 0.75 = 5. If samples 8
            // and 4 come in at 0.75 each, the sum 9 is divided by 1.5 and gives 6.
            t->setLocalPosition(m.positionWeight == 1  ? m.position
                                : m.positionWeight < 1 ? m.position + b.restPosition * (1 - m.positionWeight)
                                                       : m.position / m.positionWeight);
        } else if (restUnsampled && (b.channels & kPosition)) {
            // Reached when this frame's clips drove the bone's other channels but not its
            // position.
            t->setLocalPosition(b.restPosition);
        }
        if (m.rotationWeight > 0) {
            Quaternion q = m.rotation;
            if (m.rotationWeight < 1) {
                float rest = 1 - m.rotationWeight;
                float s = Quaternion::Dot(q, b.restRotation) < 0 ? -rest : rest;
                q = {q.x + b.restRotation.x * s, q.y + b.restRotation.y * s, q.z + b.restRotation.z * s,
                     q.w + b.restRotation.w * s};
            }
            // Weights summing above 1 need no division here, since normalising removes the extra
            // length.
            t->setLocalRotation(q);  // normalises
        } else if (restUnsampled && (b.channels & kRotation)) {
            t->setLocalRotation(b.restRotation);
        }
        if (m.scaleWeight > 0) {
            t->setLocalScale(m.scaleWeight == 1  ? m.scale
                             : m.scaleWeight < 1 ? m.scale + b.restScale * (1 - m.scaleWeight)
                                                 : m.scale / m.scaleWeight);
        } else if (restUnsampled && (b.channels & kScale)) {
            t->setLocalScale(b.restScale);
        }
    }
}

}  // namespace ls
