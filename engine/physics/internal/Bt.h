#pragma once
// Bullet and conversions between its types and ours. Only physics sources include this.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace ls::physics_detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline bool Finite(float v) {
    return std::isfinite(v);
}
inline bool Finite(const Vector3& v) {
    return v.isFinite();
}
inline bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool SameBits(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A collision shape as built from a collider's fields, with the data Bullet references, placed in the
// collider object's frame (lengths already scaled, the object's rotation not applied).
struct ShapeBuild {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> vertexData;
    std::vector<int> indexData;
    std::vector<float> heightData;
    Vector3 offset;
    Quaternion rotation;
    float volume = 0;      // weight of this part in a body's centre of mass
    bool concave = false;  // triangle mesh or height field: never a simulated part of a body

    void Reset() {
        shape.reset();
        meshInterface.reset();
        vertexData.clear();
        indexData.clear();
        heightData.clear();
        offset = {};
        rotation = Quaternion::identity();
        volume = 0;
        concave = false;
    }
};

}  // namespace ls::physics_detail
