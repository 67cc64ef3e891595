#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenDraw.h"

namespace ls {

class Mesh;
class Material;

// One renderer as a camera draws it this frame.
struct DrawItem {
    const Renderer* renderer = nullptr;
    RendererKind kind = RendererKind::Mesh;
    const Mesh* mesh = nullptr;  // mesh renderers only
    const Material* material = nullptr;
    Matrix4x4 localToWorld;
    float distance = 0;  // from the camera to the renderer's bounds centre
    int queue = 0;
    // Equal for materials that draw alike (same colour, texture, tiling, lighting, blending), so renderers
    // whose materials were written out separately, as scene files do, still share calls.
    uint64_t materialKey = 0;
};

// Items [first, first + count) of a camera's list share kind, mesh and a material look (`material` is the
// first item's): one call, instanced when count > 1. Line and particle renderers are one call each.
struct DrawCall {
    RendererKind kind = RendererKind::Mesh;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int first = 0;
    int count = 0;
};

// A light as it shines this frame.
struct LightData {
    const Light* light = nullptr;
    LightType type = LightType::Point;
    Color color;
    float intensity = 1, range = 10, spotAngle = 30;
    Vector3 position, direction;
};

// The sun's shadow map for one camera: what casts into it and how it projects. `light` is null when no
// shadows fall this frame (no shadowing sun, or the quality level turns them off).
struct ShadowView {
    const Light* light = nullptr;
    bool soft = true;
    int mapSize = 2048;
    float distance = 150;     // radius of the shadowed region around the camera
    Matrix4x4 worldToShadow;  // world space to the shadow box's clip space
    Vector3 direction;        // the way the light shines
    // Opaque casters inside the box, grouped by mesh only (depth needs no material): one call per mesh.
    std::span<const DrawItem> items;
    std::span<const DrawCall> drawCalls;
};

// Everything a backend needs to draw one camera. Items are ordered for drawing: by render queue, opaque
// ones grouped by material and mesh, transparent ones far to near. Sky, fog and ambient light come from
// RenderSettings.
struct CameraView {
    const Camera* camera = nullptr;
    Rect pixelRect;  // bottom-left origin
    Matrix4x4 worldToCamera, projection;
    Vector3 position;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color clearColor;
    std::span<const DrawItem> items;
    std::span<const DrawCall> drawCalls;
    std::span<const LightData> lights;
    ShadowView shadow;
    float time = 0;  // game seconds, for surfaces that move by themselves (water)
};

// Where frames go: a window's OpenGL context, or the null backend of headless runs. Called on the main
// thread, in this order each frame: BeginFrame, DrawCamera for each camera in depth order, DrawScreen for
// the 2D pass, EndFrame.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void DrawCamera(const CameraView& view) = 0;
    virtual void DrawScreen(const ScreenDrawList& list) = 0;
    virtual void EndFrame() = 0;
    // Writes the last finished frame to a PNG file.
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
    // False when the backend has no use for the cameras' draw lists: the renderers are then neither
    // gathered, culled nor sorted (and none reads as visible).
    virtual bool drawsCameras() const { return true; }
};

}  // namespace ls
