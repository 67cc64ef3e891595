#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/RenderBackend.h"

namespace ls {

class NullRenderBackend;
class ParticleSystem;

// Steps particle effects after the frame's updates and, in the Render phase, hands every enabled camera to
// the backend in depth order with the renderers it sees: on an active object, enabled, on a layer of the
// camera's culling mask, within the layer's cull distance and inside the view.
class RenderSystem final : public Subsystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    void AfterUpdate() override;
    void Render() override;
    void EndFrame() override;
    void SceneCreated(const Json& settings) override;

    RenderBackend& backend() { return *backend_; }
    // The null backend's records, or null when a real backend draws.
    NullRenderBackend* nullBackend();
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    // The 2D pass of the frame, handed on to the backend between the cameras and the end of the frame.
    void DrawScreen(const ScreenDrawList& list);

    // Makes the backend of windowed worlds (set by the platform layer at start-up); headless worlds always
    // get the null backend.
    using BackendFactory = std::function<std::unique_ptr<RenderBackend>(World&)>;
    static void SetBackendFactory(BackendFactory f);

    // Cameras of the last frame in drawing order (for tests and tools).
    const std::vector<Camera*>& cameraOrder() const { return cameras_; }

private:
    void CollectLights();
    void DrawOne(Camera* cam);
    void GatherShadowCasters(const Camera& cam, ShadowView& out);

    std::unique_ptr<RenderBackend> backend_;
    bool frameOpen_ = false;
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> items_;
    std::vector<DrawCall> calls_;
    std::vector<LightData> lights_;
    std::vector<DrawItem> shadowItems_;
    std::vector<DrawCall> shadowCalls_;
};

}  // namespace ls
