#include "engine/anim/PoseBinding.h"

namespace ls {

void PoseBinding::Reset(Transform* root) {
    root_ = root;
    bones_.clear();
}

void PoseBinding::Resolve(Bone& b) {
    Transform* t = !root_ ? nullptr : b.path.empty() ? root_ : root_->Find(b.path);
    b.target.reset(t);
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
    for (Bone& b : bones_) {
        b.positionWeight = b.rotationWeight = b.scaleWeight = 0;
        b.position = b.scale = Vector3::zero();
        b.rotation = Quaternion(0, 0, 0, 0);
    }
}

void PoseBinding::Accumulate(const AnimationClip& clip, const std::vector<int>& map, float clipTime,
                             float weight) {
    if (!(weight > 0)) return;
    const size_t n = std::min(map.size(), clip.curves.size());
    for (size_t i = 0; i < n; ++i) {
        Bone& b = bones_[map[i]];
        if (!b.found) continue;
        const TransformCurve& c = clip.curves[i];
        if (c.hasPosition()) {
            b.position += c.SamplePosition(clipTime) * weight;
            b.positionWeight += weight;
        }
        if (c.hasRotation()) {
            Quaternion q = c.SampleRotation(clipTime);
            // q and -q are one rotation: add on the side of what is already summed, so the mix takes the
            // shorter arc.
            float s = Quaternion::Dot(b.rotation, q) < 0 ? -weight : weight;
            b.rotation = {b.rotation.x + q.x * s, b.rotation.y + q.y * s, b.rotation.z + q.z * s,
                          b.rotation.w + q.w * s};
            b.rotationWeight += weight;
        }
        if (c.hasScale()) {
            b.scale += c.SampleScale(clipTime) * weight;
            b.scaleWeight += weight;
        }
    }
}

void PoseBinding::Apply(bool restUnsampled) {
    for (Bone& b : bones_) {
        if (b.positionWeight <= 0 && b.rotationWeight <= 0 && b.scaleWeight <= 0 && !restUnsampled) continue;
        Transform* t = b.target.get();
        if (!t) continue;
        if (restUnsampled) {
            if ((b.channels & kPosition) && b.positionWeight <= 0) t->setLocalPosition(b.restPosition);
            if ((b.channels & kRotation) && b.rotationWeight <= 0) t->setLocalRotation(b.restRotation);
            if ((b.channels & kScale) && b.scaleWeight <= 0) t->setLocalScale(b.restScale);
        }
        if (b.positionWeight > 0) {
            Vector3 p = b.positionWeight < 1 ? b.position + b.restPosition * (1 - b.positionWeight)
                                             : b.position / b.positionWeight;
            t->setLocalPosition(p);
        }
        if (b.rotationWeight > 0) {
            Quaternion q = b.rotation;
            if (b.rotationWeight < 1) {
                float rest = 1 - b.rotationWeight;
                float s = Quaternion::Dot(q, b.restRotation) < 0 ? -rest : rest;
                q = {q.x + b.restRotation.x * s, q.y + b.restRotation.y * s, q.z + b.restRotation.z * s,
                     q.w + b.restRotation.w * s};
            }
            // setLocalRotation normalises.
            t->setLocalRotation(q);
        }
        if (b.scaleWeight > 0) {
            Vector3 s =
                b.scaleWeight < 1 ? b.scale + b.restScale * (1 - b.scaleWeight) : b.scale / b.scaleWeight;
            t->setLocalScale(s);
        }
    }
}

}  // namespace ls
