#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array<const char*, 4> names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

// A view into the world. Screen points are pixels with the origin at the bottom left of the screen and z
// the distance in front of the camera along its forward axis; viewport points are the same in [0, 1] over
// the camera's own rectangle. View space is left-handed and looks down +z.
class Camera final : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0.0f;
    int cullingMask = -1;
    // Per layer: renderers farther than this are not drawn (0 = only the far plane limits).
    std::vector<float> layerCullDistances = std::vector<float>(32, 0.0f);
    // Cull-distance tests use the straight distance instead of the depth along the view.
    bool layerCullSpherical = false;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 0.0f);
    Rect rect = Rect(0, 0, 1, 1);  // normalised viewport
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, units

    // The part of the screen this camera draws to, pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    Vector3 ScreenToViewportPoint(const Vector3& p) const;
    Vector3 ViewportToScreenPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& p) const;
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ScreenToWorldPoint(const Vector3& p) const {
        return ViewportToWorldPoint(ScreenToViewportPoint(p));
    }
    Vector3 WorldToScreenPoint(const Vector3& p) const {
        return ViewportToScreenPoint(WorldToViewportPoint(p));
    }
    // From the near plane through the point, unit direction.
    Ray ViewportPointToRay(const Vector3& p) const;
    Ray ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

    // The first enabled camera tagged "MainCamera", in creation order; null when there is none.
    static Camera* main();
    // Every enabled camera on an active object, in creation order.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("fieldOfView", &Camera::fieldOfView);
        b.Field("nearClipPlane", &Camera::nearClipPlane);
        b.Field("farClipPlane", &Camera::farClipPlane);
        b.Field("depth", &Camera::depth);
        b.Field("cullingMask", &Camera::cullingMask);
        b.Field("layerCullDistances", &Camera::layerCullDistances);
        b.Field("layerCullSpherical", &Camera::layerCullSpherical);
        b.Field("clearFlags", &Camera::clearFlags);
        b.Field("backgroundColor", &Camera::backgroundColor);
        b.Field("rect", &Camera::rect);
        b.Field("orthographic", &Camera::orthographic);
        b.Field("orthographicSize", &Camera::orthographicSize);
    }

private:
    // View-space half extents of the view at depth 1 (perspective) or in units (orthographic).
    Vector2 HalfExtents() const;
};

}  // namespace ls
