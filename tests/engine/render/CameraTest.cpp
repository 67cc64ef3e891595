/*
 * Checks the camera's mapping between screen, viewport, world and clip space, then uses it for
 * picking against drawn objects and colliders, and last checks which camera counts as the main
 * one. Screen points carry pixels in x and y, and in z the distance in front of the camera. The
 * expected numbers rest on the fixture's 1280 x 720 screen. Tests that look at what was drawn must
 * run a frame first, since they read the recording of the last one.
 */
#include <cmath>

#include "RenderFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Screen.h"

using namespace ls;

namespace {

class CameraTest : public ls::testing::RenderFixture {};

void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct Pose {
    Vector3 position, euler;
};
// The poses go from the plain origin to a steep pitch of 89 degrees, a position 1000 units out and
// a turn on all three axes, so an error in sign or rotation order cannot cancel out unnoticed.
const Pose kPoses[] = {{{0, 0, 0}, {0, 0, 0}},
                       {{12, 3.5f, -40}, {10, 135, 0}},
                       {{-3, 80, 7}, {89, -20, 5}},
                       {{0.25f, -2, 1000}, {-30, 300, 170}}};

TEST_F(CameraTest, ScreenCentreAtDepthZeroIsTheCameraItself) {
    Camera* cam = MakeCamera("Main");
    for (const Pose& p : kPoses) {
        cam->transform()->setPosition(p.position);
        cam->transform()->setEulerAngles(p.euler);
        // Integer halves of the screen, as game code asks for the centre.
        Vector3 centre(Screen::width() / 2, Screen::height() / 2, 0);
        // At depth zero the view has shrunk to a single point, so the result must be the camera's
        // position whatever its rotation.
        ExpectNear(cam->ScreenToWorldPoint(centre), p.position, 1e-4f, "centre of pose");
        // Further along the centre line lies straight ahead.
        ExpectNear(cam->ScreenToWorldPoint({centre.x, centre.y, 25}),
                   p.position + cam->transform()->forward() * 25, 2e-3f, "ahead");
    }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Camera* cam = MakeCamera("Main");
    struct Setup {
        Rect rect;
        bool ortho;
        float fov;
    };
    // The setups are a full perspective view, a narrow one in the upper half of the screen's right
    // side, and an orthographic one. The round trip must hold for each with every pose.
    const Setup setups[] = {
        {{0, 0, 1, 1}, false, 60}, {{0.5f, 0.25f, 0.5f, 0.5f}, false, 20}, {{0, 0, 1, 1}, true, 60}};
    // The depths run from 0.3 to 999. Some points lie outside a viewport, and {-200, 900} is off
    // the screen altogether: the mapping must extend past the edges instead of clamping.
    const Vector3 screens[] = {
        {0, 0, 1}, {1280, 720, 50}, {100.5f, 600, 0.3f}, {640, 360, 999}, {-200, 900, 10}};
    for (const Setup& s : setups)
        for (const Pose& p : kPoses) {
            cam->rect = s.rect;
            cam->orthographic = s.ortho;
            cam->fieldOfView = s.fov;
            cam->transform()->setPosition(p.position);
            cam->transform()->setEulerAngles(p.euler);
            for (const Vector3& sp : screens) {
                Vector3 world = cam->ScreenToWorldPoint(sp);
                Vector3 back = cam->WorldToScreenPoint(world);
                // Float positions far from the origin blur what is very close to the camera.
                const float tol = 0.05f + 0.05f / sp.z;
                // One pixel covers less of the world the nearer it is, so the same position error
                // counts for more pixels there. The tolerance is about 0.22 pixels at depth 0.3
                // and about 0.05 at 999.
                EXPECT_NEAR(back.x, sp.x, tol);
                EXPECT_NEAR(back.y, sp.y, tol);
                // The depth tolerance grows in proportion beyond 1, as float precision does: at
                // depth 999 it is about 0.1.
                EXPECT_NEAR(back.z, sp.z, 1e-4f * std::fmax(1.0f, sp.z));
            }
        }
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndScreenOriginIsBottomLeft) {
    Camera* cam = MakeCamera("Main");
    // Half of a 60 degree view is 30, so at depth 10 the top edge is 10 * tan(30°), about 5.77 up,
    // and the side edge is 5.77 * 16 / 9, about 10.26 across.
    const float d = 10, halfHeight = d * std::tan(30.0f * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * 1280.0f / 720.0f;
    ExpectNear(cam->WorldToScreenPoint({0, 0, d}), {640, 360, d}, 1e-3f, "ahead");
    ExpectNear(cam->WorldToScreenPoint({0, halfHeight, d}), {640, 720, d}, 1e-2f, "top edge");
    ExpectNear(cam->WorldToScreenPoint({-halfWidth, -halfHeight, d}), {0, 0, d}, 1e-2f, "bottom-left corner");
    ExpectNear(cam->WorldToViewportPoint({halfWidth, 0, d}), {1, 0.5f, d}, 1e-4f, "right edge");
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -d}).z, 0);  // behind the camera
    EXPECT_EQ(cam->pixelWidth(), 1280);
    EXPECT_EQ(cam->pixelHeight(), 720);
    EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-5);

    // The projection agrees: the top edge lands on clip y = w.
    Vector4 clip = cam->projectionMatrix() * (cam->worldToCameraMatrix() * Vector4(0, halfHeight, d, 1));
    // Dividing by w gives normalised coordinates, where the top of the view is 1.
    EXPECT_NEAR(clip.y / clip.w, 1.0f, 1e-4);
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam->pixelWidth(), 640);
    // The right half covers pixels 640 to 1280, so its centre is at x = 960. Screen points count
    // from the whole screen's corner, not the viewport's.
    ExpectNear(cam->WorldToScreenPoint({0, 0, d}), {960, 360, d}, 1e-3f, "centre of a half viewport");
}

TEST_F(CameraTest, RayThroughAScreenPointHitsWhatIsDrawnThere) {
    Camera* cam = MakeCamera("Main", {2, 1.5f, -8}, {8, 15, 0});
    MeshRenderer* cube = MakePrimitive(PrimitiveType::Cube, {5, 0, 12});
    cube->gameObject()->AddComponent<BoxCollider>();
    MeshRenderer* ball = MakePrimitive(PrimitiveType::Sphere, {-6, 3, 30});
    ball->gameObject()->AddComponent<SphereCollider>();
    world.Frame();
    // Both must really be in the picture, or the picking below would say nothing about drawn
    // objects.
    ASSERT_TRUE(DrawnBy(cam).Sees(cube));
    ASSERT_TRUE(DrawnBy(cam).Sees(ball));
    for (MeshRenderer* r : {cube, ball}) {
        SCOPED_TRACE(r->gameObject()->name());
        Vector3 onScreen = cam->WorldToScreenPoint(r->bounds().center);
        // A point behind the camera also projects to some pixel, so the depth has to be positive
        // before that pixel is used for a ray.
        ASSERT_GT(onScreen.z, 0);
        Ray ray = cam->ScreenPointToRay(onScreen);
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, hit));
        EXPECT_EQ(hit.collider->gameObject(), r->gameObject());
        EXPECT_TRUE(r->bounds().IntersectRay(ray));
        // The ray starts on the near plane, and where it hits is seen at the same pixel.
        EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                    cam->nearClipPlane, 1e-4);
        // The hit is on the surface and not at the centre that was projected, but every point
        // along the ray falls on one pixel, so x and y must match while the depth may differ.
        Vector3 back = cam->WorldToScreenPoint(hit.point);
        EXPECT_NEAR(back.x, onScreen.x, 1e-2);
        EXPECT_NEAR(back.y, onScreen.y, 1e-2);
    }
    // A corner of the screen away from both sees past them.
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({5, 715, 0})));
    // Screen y grows upwards, so (5, 715) is near the top left corner.
    EXPECT_FALSE(cube->bounds().IntersectRay(cam->ScreenPointToRay({5, 715, 0})));
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    // The UI camera is made first but has another tag, so creation order alone must not make it
    // the main one.
    Camera* ui = MakeCamera("UI", {}, {}, "Untagged");
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->setEnabled(true);
    EXPECT_EQ(Camera::main(), first);  // creation order, not enabling order
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // The count takes in the untagged UI camera and Second; First is left out while its object is
    // inactive.
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    EXPECT_EQ(Camera::allCameras().front(), ui);
    // First is still inactive here, so once Second is gone only the untagged camera is left and
    // there is no main one. The frame lets the destruction take effect before the check.
    Destroy(second->gameObject());
    world.Frame();
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
