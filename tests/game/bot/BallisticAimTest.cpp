#include <gtest/gtest.h>

#include "game/bot/BallisticAim.h"

namespace ls {
namespace {

// A rifle at 800 units/s, gravity 9.81 down, no wind: a target 800 units ahead is reached in about a
// second (the aim point's slant adds a hair), so the aim rises by 9.81 / 2 = 4.905 units.
TEST(BallisticAim, LiftsTheAimAgainstGravityAtRange) {
    const BallisticAim a =
        BallisticAim::Solve(Vector3(0, 0, 0), Vector3(0, 0, 800), Vector3(), 800, Vector3(0, -9.81f, 0));
    ASSERT_TRUE(a.reachable);
    EXPECT_NEAR(a.flightTime, 1.0f, 1e-3f);
    EXPECT_NEAR(a.aimPoint.y, 4.905f, 0.01f);
    EXPECT_NEAR(a.aimPoint.x, 0, 1e-4f);
}

// Wind pushing +x at 2 units/s/s over 1500 units at 750 units/s (2 s): drift 0.5 * 2 * 4 = 4 units,
// aimed against it; a creature walking +x at 3 units/s is led by 3 * 2 = 6 units. Net x: 6 - 4 = 2.
TEST(BallisticAim, AimsIntoTheWindAndAheadOfAWalker) {
    const BallisticAim a =
        BallisticAim::Solve(Vector3(0, 0, 0), Vector3(0, 0, 1500), Vector3(3, 0, 0), 750, Vector3(2, 0, 0));
    EXPECT_NEAR(a.flightTime, 2.0f, 1e-3f);
    EXPECT_NEAR(a.aimPoint.x, 2.0f, 0.01f);
}

// Within the rifle's 400-unit birth ray the shot is decided along the line of sight when it is fired:
// aim dead on, even at a walker under gravity. Just past it the flight decides: at 800 units/s, 401
// units take 0.501 s, so the aim rises 9.81 / 2 x 0.501^2 = 1.232 and leads a 4 units/s walker by 2.005.
TEST(BallisticAim, AimsStraightWithinTheBirthRayAndBallisticallyPastIt) {
    struct Case {
        float dist;
        bool straight;
        float aimX, aimY;
    } cases[] = {{120, true, 0, 0}, {400, true, 0, 0}, {401, false, 2.005f, 1.232f}};
    for (const Case& c : cases) {
        const BallisticAim a = BallisticAim::Solve(Vector3(0, 0, 0), Vector3(0, 0, c.dist), Vector3(4, 0, 0),
                                                   800, Vector3(0, -9.81f, 0), 400);
        EXPECT_TRUE(a.reachable) << c.dist;
        EXPECT_EQ(a.straight, c.straight) << c.dist;
        EXPECT_NEAR(a.aimPoint.x, c.aimX, 0.01f) << c.dist;
        EXPECT_NEAR(a.aimPoint.y, c.aimY, 0.01f) << c.dist;
    }
}

// A 2-unit box seen head on: its near face is 1 unit before its centre, so a 400-unit ray reaches a
// centre 401 units out; seen across its diagonal (45 degrees) the face is 1 / cos 45 = 1.414 before it.
TEST(BallisticAim, StraightReachCountsTheZonesNearFace) {
    const Vector3 e(1, 1, 1);
    EXPECT_NEAR(StraightReach(Vector3(), Vector3(0, 0, 401), e, 400), 401, 1e-3f);
    EXPECT_NEAR(StraightReach(Vector3(), Vector3(300, 0, 300), e, 400), 401.414f, 1e-3f);
    EXPECT_NEAR(StraightReach(Vector3(0, 0, 5), Vector3(0, 0, 5), e, 400), 400, 1e-6f);
}

TEST(BallisticAim, NoSpeedIsNoSolution) {
    EXPECT_FALSE(BallisticAim::Solve(Vector3(), Vector3(0, 0, 100), Vector3(), 0, Vector3()).reachable);
}

TEST(BallisticAim, AnglesWrapAcrossTheBackOfTheView) {
    struct Case {
        float from, to, turn;
    } cases[] = {{170, -170, 20}, {-170, 170, -20}, {0, 180, 180}, {10, 10, 0}, {-90, 90, 180}};
    for (const Case& c : cases)
        EXPECT_NEAR(DeltaAngle(c.from, c.to), c.turn, 1e-4f) << c.from << " -> " << c.to;
    const Vector2 right = YawPitch(Vector3(1, 0, 0)), up = YawPitch(Vector3(0, 1, 1));
    EXPECT_NEAR(right.x, 90, 1e-4f);
    EXPECT_NEAR(up.y, 45, 1e-4f);
}

}  // namespace
}  // namespace ls
