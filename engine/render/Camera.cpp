/*
 * Converts points between screen pixels, viewport coordinates from 0 to 1, and world space, and
 * builds the matrices for the same view. The conversions share two values: pixelRect, the clamped
 * area on the screen, and HalfExtents, the half size of the view. Depth is the distance along the
 * camera's forward axis. Enabled cameras keep themselves in one shared list, which the static
 * lookups read.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/LiveList.h"
#include "engine/render/Screen.h"

namespace ls {

namespace {
// A local static is built on first call, so the list exists whichever source file uses it first.
LiveList<Camera>& Cameras() {
    static LiveList<Camera> list;
    return list;
}
}  // namespace

Rect Camera::pixelRect() const {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    // The viewport is kept on the screen.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    // The far edges are clamped, not the size. With x 0.75 and width 0.5 on a 1000 pixel wide
    // screen, x1 becomes 1 and the width 250 pixels.
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * W, y0 * H, std::fmax(0.0f, x1 - x0) * W, std::fmax(0.0f, y1 - y0) * H};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // An area without height gives 1, which avoids dividing by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// For perspective this is the half size at distance 1, so callers multiply it by depth. A 90
// degree field of view with aspect 2 gives {2, 1}. For orthographic it holds at every depth.
Vector2 Camera::HalfExtents() const {
    float ty = orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {ty * aspect(), ty};
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        Vector2 h = HalfExtents();
        return Matrix4x4::Ortho(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Scale of the camera's object does not stretch the view.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Moves the camera to the origin first, then undoes its rotation; the reverse order would
    // rotate about the wrong point.
    return Matrix4x4::Rotate(Quaternion::Inverse(transform()->rotation())) *
           Matrix4x4::Translate(-transform()->position());
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    Rect r = pixelRect();
    float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
    return {(p.x - r.x) / w, (p.y - r.y) / h, p.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    Vector2 h = HalfExtents();
    // Maps 0 to 1 onto -1 to 1, so 0.5 is the centre of the view.
    float nx = p.x * 2.0f - 1.0f, ny = p.y * 2.0f - 1.0f;
    Vector3 view =
        orthographic ? Vector3(nx * h.x, ny * h.y, p.z) : Vector3(nx * h.x * p.z, ny * h.y * p.z, p.z);
    return transform()->position() + transform()->rotation() * view;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    // Inverse of ViewportToWorldPoint. In perspective, a point behind the camera has negative
    // depth, which mirrors its x and y; callers can tell from the sign of the returned z.
    Vector3 view = Quaternion::Inverse(transform()->rotation()) * (p - transform()->position());
    Vector2 h = HalfExtents();
    float sx = h.x, sy = h.y;
    if (!orthographic) {
        // A point in the camera's own plane has no image; keep it finite, on the side it lies.
        float z = std::fabs(view.z) < 1e-6f ? std::copysign(1e-6f, view.z) : view.z;
        sx *= z;
        sy *= z;
    }
    return {(view.x / sx + 1.0f) * 0.5f, (view.y / sy + 1.0f) * 0.5f, view.z};
}

Ray Camera::ViewportPointToRay(const Vector3& p) const {
    Vector2 h = HalfExtents();
    float nx = p.x * 2.0f - 1.0f, ny = p.y * 2.0f - 1.0f;
    const Quaternion rot = transform()->rotation();
    // Orthographic rays are parallel and differ only in origin, while perspective rays spread with
    // the viewport position. Both start on the near plane, so the given z is ignored.
    Vector3 dir = orthographic ? Vector3::forward() : Vector3(nx * h.x, ny * h.y, 1.0f);
    return Ray(ViewportToWorldPoint({p.x, p.y, nearClipPlane}), rot * dir);
}

Camera* Camera::main() {
    static const Tag mainTag("MainCamera");
    // The first match in list order wins, and disabled cameras are not in the list.
    for (Camera* c : Cameras().items())
        if (c->gameObject()->CompareTag(mainTag)) return c;
    return nullptr;
}

// Refers to the shared list, not a copy, so enabling or disabling a camera while looping over it
// changes what is being walked.
const std::vector<Camera*>& Camera::allCameras() {
    return Cameras().items();
}

void Camera::OnEnable() {
    Cameras().Add(this);
}
void Camera::OnDisable() {
    Cameras().Remove(this);
}

LS_COMPONENT(Camera);

}  // namespace ls
