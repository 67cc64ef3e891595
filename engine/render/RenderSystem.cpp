/*
 * Turns the scene's cameras, lights and renderers into sorted, batched draw lists for a backend.
 * Render opens the frame, collects the lights once and then culls, sorts and batches the renderers
 * for one camera after another, adding that camera's shadow casters. The item and call vectors are
 * members refilled per camera, and the views hold spans into them, so a view is good only until
 * the next camera is prepared. DrawScreen and EndFrame act only on a frame that Render has opened.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shadows.h"

namespace ls {

namespace {
// A function-local static is built on first use, so a factory can be installed even from another
// static initializer.
RenderSystem::BackendFactory& Factory() {
    static RenderSystem::BackendFactory f;
    return f;
}

// A point p is on the inner side when Dot(n, p) + d >= 0. The normals are not unit length, so the
// sum gives a side, not a distance.
struct Plane {
    Vector3 n;
    float d;
};

// The six planes of a view, from its clip matrix (OpenGL clip space), facing inward.
void FrustumPlanes(const Matrix4x4& clip, Plane out[6]) {
    auto row = [&](int r) { return Vector4(clip(r, 0), clip(r, 1), clip(r, 2), clip(r, 3)); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Clip space keeps -w <= x <= w, so the left plane is w + x >= 0, which is row 3 plus row 0,
    // and the right one is row 3 minus row 0; y and z follow likewise.
    const Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) out[i] = {p[i].xyz(), p[i].w};
}

bool Outside(const Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Vector3& n = planes[i].n;
        // Half the box's size measured along the normal. With n = (1, 0, 0), d = 5, centre x = -7
        // and extent 1, the sum is -7 + 5 + 1 = -1, so the box is outside. A box near a frustum
        // corner can pass all six tests without being in view, which costs a draw but loses
        // nothing visible.
        float reach =
            std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
        if (Vector3::Dot(n, b.center) + planes[i].d + reach < 0) return true;
    }
    return false;
}

// Materials that draw alike: what a backend reads from a surface material.
bool SameLook(const Material& a, const Material& b) {
    return &a == &b || (a.color == b.color && a.mainTexture == b.mainTexture &&
                        a.mainTextureScale == b.mainTextureScale &&
                        a.mainTextureOffset == b.mainTextureOffset && a.lit == b.lit &&
                        a.transparent == b.transparent && a.queue() == b.queue() && a.water == b.water &&
                        (!a.water || (a.waveHeight == b.waveHeight && a.waveLength == b.waveLength &&
                                      a.waveSpeed == b.waveSpeed)));
}

// A sort key that brings like materials together. Equal keys do not prove equal looks, as the wave
// fields are left out and hashes can collide, so batching still asks SameLook. The texture's
// address goes in, so keys differ between runs and must not be stored.
uint64_t LookKey(const Material& m) {
    // FNV-1a over the fields SameLook compares; equal looks give equal keys.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    const uint32_t packed = m.color.ToRGBA32();
    const Texture2D* tex = m.mainTexture.get();
    const int flags = (m.lit ? 1 : 0) | (m.transparent ? 2 : 0) | (m.water ? 4 : 0), queue = m.queue();
    const float tiling[4] = {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                             m.mainTextureOffset.y};
    mix(&packed, sizeof packed);
    mix(&tex, sizeof tex);
    mix(&flags, sizeof flags);
    mix(&queue, sizeof queue);
    mix(tiling, sizeof tiling);
    return h;
}

bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    // The same cut, 500 below Transparent, keeps blended materials out of the shadow casters;
    // change both together.
    if (a.queue >= RenderQueue::Transparent - 500) {
        // Blended surfaces: far to near.
        if (a.distance != b.distance) return a.distance > b.distance;
    } else {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.materialKey != b.materialKey) return a.materialKey < b.materialKey;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
    }
    // The instance ID settles ties, so equal items keep the same order from frame to frame
    // although std::sort is not stable.
    return a.renderer->GetInstanceID() < b.renderer->GetInstanceID();
}
}  // namespace

RenderSystem::RenderSystem(World& world) {
    // The resolution is set before the factory runs, so a backend can read it while being built.
    Screen::SetResolution(world.options().screenWidth, world.options().screenHeight);
    RenderSettings::Reset();
    if (!world.options().headless && Factory()) backend_ = Factory()(world);
    // Headless runs, a missing factory and a factory that returns null all end here; the other
    // methods use backend_ without a null check.
    if (!backend_) backend_ = std::make_unique<NullRenderBackend>();
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackendFactory(BackendFactory f) {
    Factory() = std::move(f);
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

NullRenderBackend* RenderSystem::nullBackend() {
    return dynamic_cast<NullRenderBackend*>(backend_.get());
}

void RenderSystem::SceneCreated(const Json& settings) {
    // Resetting first keeps the previous scene's look from leaking into one that sets few or no
    // render values.
    RenderSettings::Reset();
    if (!settings.is_object() || !settings.contains("render")) return;
    std::string error;
    if (!RenderSettings::Apply(settings["render"], error)) Debug::LogError(error);
}

void RenderSystem::AfterUpdate() {
    const float dt = Time::deltaTime;
    // Simulating never enables or disables a system, so the list holds still.
    for (ParticleSystem* ps : ParticleSystem::allParticleSystems()) ps->Simulate(dt);
}

void RenderSystem::CollectLights() {
    lights_.clear();
    for (const Light* l : Light::allLights()) {
        LightData d;
        d.light = l;
        d.type = l->type;
        d.color = l->color;
        d.intensity = l->intensity;
        d.range = l->range;
        d.spotAngle = l->spotAngle;
        d.position = l->transform()->position();
        d.direction = l->transform()->forward();
        lights_.push_back(d);
    }
}

void RenderSystem::Render() {
    // Such a backend still gets an open frame for the 2D pass, and the frame still counts as
    // rendered, but no renderer is stamped visible.
    if (!backend_->drawsCameras()) {
        backend_->BeginFrame(Screen::width(), Screen::height());
        frameOpen_ = true;
        Renderer::MarkFrameRendered(Time::frameCount);
        return;
    }
    // Sorting works on a copy, leaving the shared camera list in creation order.
    cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Depth order, creation order among equals (insertion sort: stable and allocation-free).
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);
    CollectLights();
    backend_->BeginFrame(Screen::width(), Screen::height());
    frameOpen_ = true;
    Renderer::MarkFrameRendered(Time::frameCount);
    for (Camera* cam : cameras_) DrawOne(cam);
}

void RenderSystem::DrawOne(Camera* cam) {
    const Rect pr = cam->pixelRect();
    if (pr.width <= 0 || pr.height <= 0) return;
    const Matrix4x4 view = cam->worldToCameraMatrix();
    const Matrix4x4 proj = cam->projectionMatrix();
    Plane planes[6];
    // Projection times view takes world points to clip space, so the planes come out in world
    // space, where the bounds are tested.
    FrustumPlanes(proj * view, planes);
    const Vector3 camPos = cam->transform()->position();
    const Vector3 camFwd = cam->transform()->forward();
    const float drawDistance = RenderQuality::drawDistance;

    items_.clear();
    for (Renderer* r : Renderer::allRenderers()) {
        const int layer = r->gameObject()->layer();
        if (!LayerMask::Contains(cam->cullingMask, layer) || !r->hasGeometry()) continue;
        const Bounds b = r->bounds();
        if (Outside(planes, b)) continue;
        if (drawDistance > 0 && b.SqrDistance(camPos) > drawDistance * drawDistance) continue;
        const float distance = Vector3::Distance(camPos, b.center);
        // Layers past the end of the array have no limit, nor do those set to 0. For a centre 40
        // ahead and 30 to the side, the spherical distance is 50 and the forward one 40, so a
        // limit of 45 culls it only in spherical mode.
        if (layer < static_cast<int>(cam->layerCullDistances.size())) {
            const float limit = cam->layerCullDistances[layer];
            const float d = cam->layerCullSpherical ? distance : Vector3::Dot(b.center - camPos, camFwd);
            if (limit > 0 && d > limit) continue;
        }
        DrawItem it;
        it.renderer = r;
        it.kind = r->kind();
        it.material = &r->drawMaterial();
        it.queue = it.material->queue();
        it.materialKey = LookKey(*it.material);
        it.distance = distance;
        // The casts rely on kind() matching the class. World-space lines and particles keep the
        // default matrix, since their points need no object transform.
        if (it.kind == RendererKind::Mesh) {
            it.mesh = static_cast<const MeshRenderer*>(r)->mesh();
            it.localToWorld = r->transform()->localToWorldMatrix();
        } else if (it.kind == RendererKind::Particles &&
                   !static_cast<const ParticleSystem*>(r)->worldSpace()) {
            it.localToWorld = r->transform()->localToWorldMatrix();
        } else if (it.kind == RendererKind::Line && !static_cast<const LineRenderer*>(r)->useWorldSpace) {
            it.localToWorld = r->transform()->localToWorldMatrix();
        }
        items_.push_back(it);
        // Stamped after every cull test, so one camera drawing the renderer is enough to make it
        // visible this frame.
        r->visibleFrame_ = Time::frameCount;
    }
    std::sort(items_.begin(), items_.end(), DrawsBefore);

    calls_.clear();
    // Only neighbours in the sorted list merge, which keeps blended items far to near: meshes A,
    // A, B, A with one look give calls of 2, 1 and 1. Each call's first index points into items_,
    // so the list must not be reordered after this.
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const DrawItem& it = items_[i];
        if (it.kind == RendererKind::Mesh && !calls_.empty()) {
            DrawCall& last = calls_.back();
            if (last.kind == RendererKind::Mesh && last.mesh == it.mesh &&
                SameLook(*last.material, *it.material)) {
                ++last.count;
                continue;
            }
        }
        calls_.push_back({it.kind, it.mesh, it.material, i, 1});
    }

    CameraView v;
    v.camera = cam;
    v.pixelRect = pr;
    v.worldToCamera = view;
    v.projection = proj;
    v.position = camPos;
    v.clearFlags = cam->clearFlags;
    v.clearColor = cam->backgroundColor;
    v.items = items_;
    v.drawCalls = calls_;
    v.lights = lights_;
    v.time = Time::time;
    GatherShadowCasters(*cam, v.shadow);
    backend_->DrawCamera(v);
}

void RenderSystem::GatherShadowCasters(const Camera& cam, ShadowView& out) {
    // Starting from an empty view leaves the light null on the early returns below, which tells
    // the backend there are no shadows.
    out = ShadowView{};
    shadowItems_.clear();
    shadowCalls_.clear();
    if (!RenderQuality::shadows || RenderQuality::shadowMapSize <= 0) return;
    const LightData* sun = nullptr;
    // The first directional light that shines and casts shadows is the sun; later ones get no
    // shadow map.
    for (const LightData& l : lights_)
        if (l.type == LightType::Directional && l.intensity > 0 && l.light->shadows != LightShadows::None) {
            sun = &l;
            break;
        }
    if (!sun) return;
    out.light = sun->light;
    out.soft = sun->light->shadows == LightShadows::Soft;
    out.mapSize = RenderQuality::shadowMapSize;
    out.distance = RenderQuality::shadowDistance;
    out.direction = sun->direction;
    out.worldToShadow = FitShadowBox(cam.transform()->position(), sun->direction, out.distance, out.mapSize);
    Plane planes[6];
    // Culling uses the shadow box rather than the camera's frustum, because an object out of view
    // can still throw a shadow into it.
    FrustumPlanes(out.worldToShadow, planes);
    for (Renderer* r : Renderer::allRenderers()) {
        if (r->kind() != RendererKind::Mesh || !r->castShadows) continue;
        if (!LayerMask::Contains(cam.cullingMask, r->gameObject()->layer()) || !r->hasGeometry()) continue;
        const Material& m = r->drawMaterial();
        if (m.transparent || m.water || m.queue() >= RenderQueue::Transparent - 500) continue;
        const Bounds b = r->bounds();
        if (Outside(planes, b)) continue;
        // Queue, distance and material key keep their defaults, as the sort below reads just the
        // mesh and the instance ID.
        DrawItem it;
        it.renderer = r;
        it.material = &m;
        it.mesh = static_cast<const MeshRenderer*>(r)->mesh();
        it.localToWorld = r->transform()->localToWorldMatrix();
        shadowItems_.push_back(it);
    }
    std::sort(shadowItems_.begin(), shadowItems_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.renderer->GetInstanceID() < b.renderer->GetInstanceID();
    });
    for (int i = 0; i < static_cast<int>(shadowItems_.size()); ++i) {
        // Materials are not compared, so three casters sharing a mesh make one call of 3 even with
        // different colours.
        if (!shadowCalls_.empty() && shadowCalls_.back().mesh == shadowItems_[i].mesh) {
            ++shadowCalls_.back().count;
            continue;
        }
        shadowCalls_.push_back({RendererKind::Mesh, shadowItems_[i].mesh, shadowItems_[i].material, i, 1});
    }
    out.items = shadowItems_;
    out.drawCalls = shadowCalls_;
}

void RenderSystem::DrawScreen(const ScreenDrawList& list) {
    if (frameOpen_) backend_->DrawScreen(list);
}

void RenderSystem::EndFrame() {
    if (!frameOpen_) return;
    // Cleared so that a second EndFrame, or a DrawScreen after it, does nothing until Render opens
    // another frame.
    frameOpen_ = false;
    backend_->EndFrame();
}

namespace {
const bool registered =
    RegisterSubsystem({"render", 500, [](World& w) { return std::make_unique<RenderSystem>(w); }});
}  // namespace

}  // namespace ls
