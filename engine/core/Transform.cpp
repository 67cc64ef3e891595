/*
 * Computes world poses lazily from local ones. Setters write the local pose and call MarkDirty,
 * which marks the subtree; the next world read goes through UpdateWorld, which refreshes the
 * ancestors first and then clears the flag. That keeps the rule the caching leans on: everything
 * below a dirty transform is dirty too. World-space setters convert into the parent's space and
 * store the result as local values. SetParent relinks the tree, then tells the World, since
 * activity is inherited as well.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace ls {

void Transform::MarkDirty() {
    // A dirty transform's children are dirty too, so the walk stops at the first one already marked.
    if (dirty_) {
        // Counted even when already dirty, so two moves without a read between them still show as
        // two versions.
        ++version_;
        return;
    }
    dirty_ = true;
    ++version_;
    for (Transform* c : children_) c->MarkDirty();
}

uint32_t Transform::poseVersion() const {
    return version_;
}

// Asking the parent for its matrix refreshes it first, so a clean transform has clean ancestors,
// which is what lets MarkDirty stop early.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        // Kept apart from the matrix, where scale is mixed into the rotation; normalized so long
        // chains do not drift from unit length.
        worldRotation_ = (parent_->rotation() * localRotation_).normalized();
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Vector3 Transform::position() const {
    return localToWorldMatrix().GetPosition();
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// A per-axis product up the chain: a local scale of (3,1,1) under a parent of (2,1,1) gives
// (6,1,1). Rotations between the levels are ignored, so with uneven scales it is an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::setPosition(const Vector3& p) {
    if (parent_)
        localPosition_ = parent_->InverseTransformPoint(p);
    else
        localPosition_ = p;
    MarkDirty();
}

void Transform::setRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    if (parent_)
        localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).normalized();
    else
        localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // The order is free: a transform's own rotation does not move its own origin.
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Without shear this is exact: undo translation, rotation, then scale.
    Vector3 d = Quaternion::Inverse(rotation()) * (p - position());
    Vector3 s = lossyScale();
    // An axis scaled to zero cannot be undone; it yields 0 instead of an infinity that would
    // spread into the pose.
    auto safe = [](float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; };
    return {d.x * safe(s.x), d.y * safe(s.y), d.z * safe(s.z)};
}

// Like InverseTransformPoint without the translation: with no rotation and a scale of 2, (4,0,0)
// becomes (2,0,0).
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 d = Quaternion::Inverse(rotation()) * v;
    Vector3 s = lossyScale();
    auto safe = [](float x) { return std::fabs(x) > 1e-12f ? 1.0f / x : 0.0f; };
    return {d.x * safe(s.x), d.y * safe(s.y), d.z * safe(s.z)};
}

void Transform::Translate(const Vector3& d, bool relativeToSelf) {
    setPosition(position() + (relativeToSelf ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& euler, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeToSelf)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, bool relativeToSelf) {
    if (relativeToSelf)
        setLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        setRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the point, then the object itself: (5,0,0) turned 180 degrees about up
    // around (2,0,0) has offset (3,0,0), which becomes (-3,0,0), and lands at (-1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Within a millionth of a unit there is no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    for (Transform* a = p; a; a = a->parent_)
        if (a == this) return;  // would make a cycle
    Vector3 wp;
    Quaternion wr;
    Vector3 ws;
    // Read before relinking, because these values still depend on the old parent.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    dirty_ = false;  // force the walk below to reach every child
    MarkDirty();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        // World scale 4 under a parent of scale 2 becomes local 2. A parent axis of zero has no
        // quotient, so the world value is stored unchanged.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    // The new parent may be inactive or the old one was, so the object can turn on or off here and
    // run its hooks.
    if (World* w = World::TryGet(); w && gameObject()) w->OnActiveChanged(gameObject());
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[i];
}

// Walks one name per level, taking the first match among siblings, inactive ones included. An
// empty path returns this transform, and "a/" ends at "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* p) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.push_back(this);
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop needs its own copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace ls

#include "engine/reflect/TypeBuilder.h"
namespace ls {
// Registered by name so scene files can refer to an object's transform ("#id/Transform").
LS_COMPONENT(Transform);
}  // namespace ls
