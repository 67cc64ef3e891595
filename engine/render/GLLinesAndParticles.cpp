// Lines and billboard particles: geometry built per frame in the camera's view, drawn through the
// backend's coloured path.
#include <epoxy/gl.h>

#include <cmath>

#include "engine/render/GLDrawHelpers.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"

namespace ls {

namespace {
// The order of the floats must match the attribute sizes 3, 2, 4 that GLRenderBackend::Init sets
// up for the streamed buffer. DrawColored divides by kColoredFloats to count vertices.
void PushVertex(std::vector<float>& out, const Vector3& p, float u, float v, const Color& c) {
    const float f[kColoredFloats] = {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
    out.insert(out.end(), f, f + kColoredFloats);
}

}  // namespace

void GLRenderBackend::DrawLine(const CameraView& view, const DrawItem& item) {
    const auto* line = static_cast<const LineRenderer*>(item.renderer);
    const int n = line->positionCount();
    // One point makes no segment, and segments divides the fractions below, so it must be above
    // zero.
    if (n < 2) return;
    colored_.clear();
    // Three points give 2 segments, or 3 when looped: the third joins point 2 back to point 0.
    const int segments = line->loop ? n : n - 1;
    // A ribbon facing the camera: each point spreads across the line, half its width to either side.
    auto side = [&](int i, float t) {
        const Vector3 p = line->WorldPosition(i);
        const Vector3 prev = line->WorldPosition(i > 0 ? i - 1 : (line->loop ? n - 1 : i));
        const Vector3 next = line->WorldPosition(i < n - 1 ? i + 1 : (line->loop ? 0 : i));
        Vector3 along = next - prev;
        // The neighbours coincide, so there is no direction to take a cross product with.
        if (along.sqrMagnitude() < 1e-12f) along = Vector3::right();
        Vector3 s = Vector3::Cross(along, view.position - p);
        // The cross product vanishes when the line points straight at the camera. World up
        // replaces the view direction, and a line that is itself vertical then falls back to world
        // right.
        if (s.sqrMagnitude() < 1e-12f) s = Vector3::Cross(along, Vector3::up());
        if (s.sqrMagnitude() < 1e-12f) s = Vector3::right();
        return s.normalized() * (line->WidthAt(t) * 0.5f);
    };
    for (int s = 0; s < segments; ++s) {
        const int a = s, b = (s + 1) % n;
        // The fraction goes by point index, not by length: three points get 0, 0.5 and 1 however
        // unevenly they are spaced. One segment's tb equals the next one's ta, so neighbouring
        // quads share an edge.
        const float ta = static_cast<float>(s) / segments, tb = static_cast<float>(s + 1) / segments;
        const Vector3 pa = line->WorldPosition(a), pb = line->WorldPosition(b);
        const Vector3 sa = side(a, ta), sb = side(b, tb);
        const Color ca = line->ColorAt(ta), cb = line->ColorAt(tb);
        PushVertex(colored_, pa - sa, ta, 0, ca);
        PushVertex(colored_, pa + sa, ta, 1, ca);
        PushVertex(colored_, pb + sb, tb, 1, cb);
        PushVertex(colored_, pa - sa, ta, 0, ca);
        PushVertex(colored_, pb + sb, tb, 1, cb);
        PushVertex(colored_, pb - sb, tb, 0, cb);
    }
    const Material& mat = *item.material;
    DrawColored(view, mat, mat.mainTexture.get(), !Blended(mat));
}

void GLRenderBackend::DrawParticles(const CameraView& view, const DrawItem& item) {
    const auto* ps = static_cast<const ParticleSystem*>(item.renderer);
    if (ps->particles().empty()) return;
    colored_.clear();
    // Billboards face the camera: its right and up axes in world space.
    const Vector3 right(view.worldToCamera(0, 0), view.worldToCamera(0, 1), view.worldToCamera(0, 2));
    const Vector3 up(view.worldToCamera(1, 0), view.worldToCamera(1, 1), view.worldToCamera(1, 2));
    // Local particles follow the object's matrix. Only the centre is transformed, so the object's
    // scale moves particles apart without enlarging them.
    const bool local = !ps->worldSpace();
    for (const Particle& p : ps->particles()) {
        const Vector3 c = local ? item.localToWorld.MultiplyPoint3x4(p.position) : p.position;
        const float h = p.size * 0.5f;
        const Vector3 r = right * h, u = up * h;
        // Two triangles share the diagonal from lower left to upper right: 6 vertices, 54 floats
        // per particle.
        PushVertex(colored_, c - r - u, 0, 0, p.color);
        PushVertex(colored_, c + r - u, 1, 0, p.color);
        PushVertex(colored_, c + r + u, 1, 1, p.color);
        PushVertex(colored_, c - r - u, 0, 0, p.color);
        PushVertex(colored_, c + r + u, 1, 1, p.color);
        PushVertex(colored_, c - r + u, 0, 1, p.color);
    }
    const Material& mat = *item.material;
    // Depth is not written, so overlapping particles do not cut each other out.
    DrawColored(view, mat, mat.mainTexture ? mat.mainTexture.get() : particleTexture_.get(), false);
}

}  // namespace ls
