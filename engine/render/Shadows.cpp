/*
 * Builds the matrix of a directional light's shadow map: it rotates the centre into light space,
 * snaps it there, then adds an orthographic projection.
 */
#include "engine/render/Shadows.h"

#include <cmath>

namespace ls {

Matrix4x4 FitShadowBox(const Vector3& center, const Vector3& lightDirection, float radius, int mapSize,
                       float reach) {
    Vector3 dir = lightDirection.sqrMagnitude() > 0 ? lightDirection.normalized() : Vector3::down();
    // Straight up or down has no horizon to take "up" from.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Quaternion toLight = Quaternion::Inverse(Quaternion::LookRotation(dir, up));
    Vector3 c = toLight * center;
    // Radius 50 on a 1000-texel map gives texels of 0.1, so 3.27 snaps to 3.2. The fallback of 1
    // avoids dividing by zero.
    const float texel = 2.0f * radius / static_cast<float>(mapSize > 0 ? mapSize : 1);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const Matrix4x4 view = Matrix4x4::Translate(-c) * Matrix4x4::Rotate(toLight);
    return Matrix4x4::Ortho(-radius, radius, -radius, radius, -radius - reach, radius) * view;
}

}  // namespace ls
