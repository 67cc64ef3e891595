/*
 * Builds transform and projection matrices, combines them and applies them to column vectors. In a
 * product a * b, b acts first. A new matrix starts as identity, so most builders write just the
 * entries that differ, while Perspective and the product start from zero.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace ls {

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q0) {
    // The formula below holds for unit quaternions; any other length would distort the matrix.
    Quaternion q = q0.normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r(0, 0) = 1 - 2 * (yy + zz);
    r(0, 1) = 2 * (xy - wz);
    r(0, 2) = 2 * (xz + wy);
    r(1, 0) = 2 * (xy + wz);
    r(1, 1) = 1 - 2 * (xx + zz);
    r(1, 2) = 2 * (yz - wx);
    r(2, 0) = 2 * (xz - wy);
    r(2, 1) = 2 * (yz + wx);
    r(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r = Rotate(q);
    // Scaling the rotation's columns equals Translate * Rotate * Scale without the full products,
    // so scale acts along the object's own axes.
    for (int i = 0; i < 3; ++i) {
        r.m[i] *= s.x;
        r.m[4 + i] *= s.y;
        r.m[8 + i] *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
    Matrix4x4 r = zero();
    // The angle spans the full height, so 90 degrees gives tan(45) and c = 1.
    float c = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    r(0, 0) = c / aspect;
    r(1, 1) = c;
    // View space looks down +z; clip w = z.
    r(2, 2) = (f + n) / (f - n);
    // Depth n maps to -1 and f to 1 after the divide by w. With n = 1 and f = 3 the terms are 2
    // and -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3.
    r(2, 3) = -2.0f * f * n / (f - n);
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (rt - l);
    r(1, 1) = 2.0f / (t - b);
    // Depth is linear here, and the identity's last row keeps w at 1.
    r(2, 2) = 2.0f / (f - n);
    r(0, 3) = -(rt + l) / (rt - l);
    r(1, 3) = -(t + b) / (t - b);
    r(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r = zero();
    for (int c = 0; c < 4; ++c)
        for (int rw = 0; rw < 4; ++rw) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += (*this)(rw, k) * o(k, c);
            r(rw, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    Vector4 r;
    for (int rw = 0; rw < 4; ++rw)
        r[rw] = (*this)(rw, 0) * v.x + (*this)(rw, 1) * v.y + (*this)(rw, 2) * v.z + (*this)(rw, 3) * v.w;
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Both sides store columns first, so the values copy straight across. The matrix must be
    // invertible; a zero scale, for example, has no inverse.
    glm::mat4 g = glm::make_mat4(m);
    glm::mat4 inv = glm::inverse(g);
    Matrix4x4 r;
    const float* p = glm::value_ptr(inv);
    for (int i = 0; i < 16; ++i) r.m[i] = p[i];
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rw = 0; rw < 4; ++rw) r(rw, c) = (*this)(c, rw);
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 v = (*this) * Vector4(p, 1.0f);
    // A point with w = 0 has no finite projection and comes out as the origin.
    float w = v.w != 0.0f ? 1.0f / v.w : 0.0f;
    return {v.x * w, v.y * w, v.z * w};
}

}  // namespace ls
