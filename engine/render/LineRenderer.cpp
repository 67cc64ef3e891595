/*
 * Index checks sit in SetPosition, which ignores a bad index, and GetPosition, which answers zero.
 * WorldPosition builds on GetPosition and bounds() on WorldPosition, so the box is in world space
 * in either mode.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace ls {

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions[index] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[index] : Vector3::zero();
}

float LineRenderer::WidthAt(float t) const {
    return Mathf::Lerp(startWidth, endWidth, t);
}
Color LineRenderer::ColorAt(float t) const {
    return Color::Lerp(startColor, endColor, t);
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Bounds(transform()->position(), Vector3::zero());
    Bounds b(WorldPosition(0), Vector3::zero());
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPosition(i));
    // The points alone give a box without thickness: widths 0.1 and 0.3 expand it by 0.3.
    b.Expand(std::fmax(startWidth, endWidth));
    return b;
}

LS_COMPONENT(LineRenderer);

}  // namespace ls
