#pragma once
#include "engine/math/Math.h"

namespace ls {

// The sun's shadow volume around a point: an orthographic box looking along the light, `radius` units to
// each side, reaching `reach` units toward the light beyond the radius so casters behind the view still
// shade it. The box's centre is snapped to whole texels of a `mapSize` map in light space, so a moving
// camera slides the map texel by texel (no shimmering edges) and a turning one does not move it at all.
// Returns world space to the box's clip space ([-1, 1] on each axis).
Matrix4x4 FitShadowBox(const Vector3& center, const Vector3& lightDirection, float radius, int mapSize,
                       float reach = 400.0f);

}  // namespace ls
