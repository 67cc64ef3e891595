/*
 * Declares the tree that places objects in the world. The local position, rotation and scale are
 * what is stored; the world matrix and rotation are a cache that const getters refresh on demand.
 * Moving a parent therefore moves what hangs below it without changing the children's local
 * values. Since a read may write the cache, up the parent chain as well, reads from several
 * threads need outside locking.
 */
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ls {

// Position, rotation and scale of an object, relative to its parent. World values are cached and
// recomputed only after something above changed.
class Transform final : public Component {
public:
    Transform() = default;

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void setLocalPosition(const Vector3& p);
    void setLocalRotation(const Quaternion& q);
    void setLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::Euler(e)); }

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    // Derived from the local scales up the chain and has no setter; set the local scale instead.
    Vector3 lossyScale() const;
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Replaces the whole rotation: any roll the object had is lost.
    void setForward(const Vector3& f) { setRotation(Quaternion::LookRotation(f)); }

    const Matrix4x4& localToWorldMatrix() const;
    // Inverted afresh on each call, so keep the result when converting many points.
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Rotation alone, so the length is kept; TransformVector below applies scale too, and neither
    // adds the position.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const;

    // With relativeToSelf the distance runs along the object's own axes but is not multiplied by
    // its scale.
    void Translate(const Vector3& d, bool relativeToSelf = true);
    void Rotate(const Vector3& euler, bool relativeToSelf = true);
    void Rotate(const Vector3& axis, float degrees, bool relativeToSelf = true);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, like a scene editor's drag.
    void SetParent(Transform* p, bool worldPositionStays = true);
    // Keeps the world pose; call SetParent with false to keep the local values instead.
    void setParent(Transform* p) { SetParent(p, true); }
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    // A live reference: copy it before a loop whose body may reparent or destroy children.
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* p) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void DetachChildren();

    // Bumps whenever this transform's world pose may have changed (for backends that mirror poses).
    uint32_t poseVersion() const;

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;

    // A write to these fields must be followed by MarkDirty, or the cached world values go stale.
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    // Links do not own: the World holds the objects, and SetParent keeps both ends in step.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // Starts true, so the first read builds the matrix.
    mutable bool dirty_ = true;
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_;
    // Compare for equality with a remembered value; as an unsigned count it may wrap.
    mutable uint32_t version_ = 1;
};

}  // namespace ls
