/*
 * Keeps the list of enabled renderers, hands out shared or private materials, and decides
 * visibility by comparing frame numbers. OnEnable and OnDisable maintain the list behind
 * allRenderers(), so a subclass that overrides either must call the base version to stay listed
 * correctly.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/LiveList.h"

namespace ls {

namespace {
LiveList<Renderer>& Renderers() {
    static LiveList<Renderer> list;
    return list;
}
int& LastRenderedFrame() {
    static int frame = -1;
    return frame;
}
}  // namespace

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    static const std::shared_ptr<Material> none;
    return materials.empty() ? none : materials[0];
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
}

Material& Renderer::material() {
    // An expired own_ locks to null and so never equals a set material; replacing the first
    // material therefore makes the next call copy the new one.
    if (materials.empty() || !materials[0] || materials[0] != own_.lock()) {
        auto copy = std::make_shared<Material>(materials.empty() || !materials[0] ? *Material::Default()
                                                                                  : *materials[0]);
        copy->path.clear();
        own_ = copy;
        setSharedMaterial(std::move(copy));
    }
    return *materials[0];
}

const Material& Renderer::drawMaterial() const {
    return !materials.empty() && materials[0] ? *materials[0] : *Material::Default();
}

bool Renderer::isVisible() const {
    // Both counters start at -1, so without the first test a renderer never drawn would count as
    // visible before the first frame.
    return visibleFrame_ >= 0 && visibleFrame_ == LastRenderedFrame();
}

const std::vector<Renderer*>& Renderer::allRenderers() {
    return Renderers().items();
}
void Renderer::OnEnable() {
    Renderers().Add(this);
}
void Renderer::OnDisable() {
    Renderers().Remove(this);
}

void Renderer::MarkFrameRendered(int frame) {
    LastRenderedFrame() = frame;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Bounds out;
    out.center = m.MultiplyPoint3x4(local.center);
    // Absolute values keep extents positive: a quarter turn about z takes extents (2, 1, 0) to (1,
    // 2, 0).
    for (int r = 0; r < 3; ++r)
        out.extents[r] = std::fabs(m(r, 0)) * local.extents.x + std::fabs(m(r, 1)) * local.extents.y +
                         std::fabs(m(r, 2)) * local.extents.z;
    return out;
}

}  // namespace ls
