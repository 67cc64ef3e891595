/*
 * Checks the engine's rotations, vectors, scalar helpers, matrices, curves, colours and rectangles
 * against hand-worked values and against properties that must hold for many inputs. The tests
 * share no state; they lean on a few small helpers that compare vectors by distance and rotations
 * by the angle between them, so that two quaternions of opposite sign count as equal. Table-driven
 * tests print the index or input of the failing row. The conventions pinned here are a left-handed
 * frame with y up and z forward, angles in degrees, and column-major matrices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/math/Math.h"

using namespace ls;

namespace {

// The tolerance is an absolute distance, so it has to suit the size of the values compared. A NaN
// in b fails too, because a NaN distance is not <= tol.
testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    if (a.isFinite() && (a - b).magnitude() <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// Same rotation, to within `degrees`.
testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float degrees = 1e-2f) {
    // Measuring the angle instead of comparing components makes q and -q pass as the same
    // rotation. A NaN angle fails the comparison below and so is reported as a difference.
    float angle = Quaternion::Angle(a, b);
    if (angle <= degrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Unit direction, also for vectors too short for normalized().
Vector3 Dir(const Vector3& v) {
    // v must not be zero: the division would give non-finite components, which no Near check
    // accepts.
    return v / v.magnitude();
}

// The bound is on the squared length, so the length itself may be off by about half of 1e-4.
bool IsUnit(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1.0f) < 1e-4f;
}

// Four independent normal samples favour no direction in four dimensions, so normalising them
// spreads the rotations evenly. Uniform samples from a cube would crowd towards its corners.
Quaternion RandomRotation(std::mt19937& rng) {
    std::normal_distribution<float> n;
    return Quaternion{n(rng), n(rng), n(rng), n(rng)}.normalized();
}

}  // namespace

// ---------------------------------------------------------------- handedness and Euler order

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Three different angles make any swap of axes or order show up as a different rotation.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts on a vector first: roll 50 about z, then pitch 30 about x, then
    // yaw 40 about y.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) *
                        Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(50, Vector3::forward());
    EXPECT_TRUE(q == manual);
    Vector3 e = q.eulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 40, 1e-3);
    EXPECT_NEAR(e.z, 50, 1e-3);
}

// Quarter and half turns carry one axis exactly onto another, so a wrong sign or handedness misses
// by a whole axis and not by a rounding error. The last two rows combine two turns and would give
// another axis if the order were reversed.
TEST(Quaternion, RotatesAxesLeftHandedYUpZForward) {
    struct Case {
        Quaternion q;
        Vector3 in, out;
    } cases[] = {
        {Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
        {Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
        {Quaternion::Euler(0, -90, 0), Vector3::forward(), Vector3::left()},
        {Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
        {Quaternion::Euler(-90, 0, 0), Vector3::forward(), Vector3::up()},
        {Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
        {Quaternion::Euler(0, 180, 0), Vector3::right(), Vector3::left()},
        // Order: pitch down first, then yaw (which leaves down alone).
        {Quaternion::Euler(90, 90, 0), Vector3::forward(), Vector3::down()},
        // Order: roll up to left first, then yaw left to forward.
        {Quaternion::Euler(0, 90, 90), Vector3::up(), Vector3::forward()},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.q * c.in, c.out)) << (&c - cases);
    // The cross product has to agree with the same frame: x cross y is +z, which is forward.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
}

// Near compares the raw numbers without wrapping, so 330 is required for -30 and 360 would not do
// for 0. A yaw of -1e-4 must come back as 359.9999, not snap to 0.
TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{-30, -40, -50}, {330, 320, 310}},    {{0, 400, 0}, {0, 40, 0}},
        {{10, -1e-4f, 0}, {10, 359.9999f, 0}}, {{0, 0, 0}, {0, 0, 0}},
        {{45, 180, 0}, {45, 180, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_TRUE(Near(e, c.out, 2e-3f)) << (&c - cases);
    }
}

// With pitch at 90 or -90, yaw and roll turn about the same line, so many angle triples mean one
// rotation. The test therefore rebuilds a rotation from the angles and compares that, never the
// angles themselves.
TEST(Quaternion, EulerAnglesRoundTripIncludingGimbalLock) {
    std::vector<Quaternion> rotations;
    // The pitches close in on 90 from both sides, where an extraction switches between its normal
    // and its locked form. A pitch of 150 has an equivalent triple with pitch 30, so it need not
    // read back as given.
    for (float x : {0.0f, 30.0f, -60.0f, 89.0f, 89.8f, 89.99f, 90.0f, 90.01f, -89.9f, -90.0f, 270.0f, 150.0f})
        for (float y = -170; y < 360; y += 47)
            for (float z = -160; z < 360; z += 53) rotations.push_back(Quaternion::Euler(x, y, z));
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 rng(7);
    for (int i = 0; i < 500; ++i) rotations.push_back(RandomRotation(rng));
    // Sign of q does not matter.
    rotations.push_back(Quaternion{-0.5f, -0.5f, -0.5f, -0.5f});

    for (const Quaternion& q : rotations) {
        Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range is half open and checked without tolerance: an angle that rounds up to
            // exactly 360 fails.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // ASSERT ends the test at the first bad rotation, which avoids a flood of messages from
        // well over a thousand inputs.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 5e-3f)) << e.x << " " << e.y << " " << e.z;
    }
}

// ---------------------------------------------------------------- building rotations

TEST(Quaternion, LookRotationFacesForwardWithUpClosestToUp) {
    struct Case {
        Vector3 forward, up;
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 0, -5}, {0, 1, 0}},
        {{1, 2, 3}, {0, 1, 0}},
        {{-2, -7, 1}, {0, 1, 0}},
        {{0, 0, 1}, {1, 1, 0}},
        {{1, 0, 0}, {0, 0, 3}},
        {{0.3f, 1, 0}, {0, 1, 0}},
        // Nearly straight up: up must still be the projection of up, not a fallback.
        {{1e-2f, 1, 0}, {0, 1, 0}},
        {{3e-6f, 1, 0}, {0, 1, 0}},
        {{0, -1, 3e-6f}, {0, 1, 0}},
    };
    // Forward and up together fix the whole rotation, so checking where both axes land leaves no
    // roll unchecked. Neither input needs unit length: (0, 0, -5) is a valid forward.
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ASSERT_TRUE(IsUnit(q)) << (&c - cases);
        Vector3 f = c.forward.normalized();
        EXPECT_TRUE(Near(q * Vector3::forward(), f)) << (&c - cases);
        // Removing the part of up along forward leaves the closest up at right angles to it. For
        // forward (0, 0, 1) and up (1, 1, 0) nothing is removed and the result is (0.707, 0.707,
        // 0). For forward (3e-6, 1, 0) the remainder is only about 3e-6 long, which is why Dir
        // divides by the length itself.
        Vector3 expectedUp = Dir(Vector3::ProjectOnPlane(c.up, f));
        EXPECT_TRUE(Near(q * Vector3::up(), expectedUp, 1e-3f)) << (&c - cases);
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 0, 1}), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0)));
    // Behind and above at equal amounts: yaw 180 turns to the back, and pitch -45 looks up, since
    // positive pitch looks down.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 1, -1}), Quaternion::Euler(-45, 180, 0)));
}

TEST(Quaternion, LookRotationDegenerateCasesStayFinite) {
    // A zero forward gives no direction to face, so the answer is identity whatever up is.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero(), Vector3::right()) == Quaternion::identity());

    // Up is parallel to forward, opposed to it or zero, so it says nothing about roll. These rows
    // ask only for a unit rotation that still faces forward.
    struct Case {
        Vector3 forward, up;
    } parallel[] = {
        {{0, 1, 0}, {0, 1, 0}},  {{0, -1, 0}, {0, 1, 0}}, {{0, 4, 0}, {0, 0.5f, 0}},
        {{1, 0, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, 0, 1}},  {{1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : parallel) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ASSERT_TRUE(IsUnit(q)) << (&c - parallel);
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized())) << (&c - parallel);
    }
    // Looking straight up or down is pitching from forward: right stays right.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::up()), Quaternion::Euler(-90, 0, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)));
}

// The opposite pairs have no unique axis, as any perpendicular one gives a half turn. Checking
// where from lands accepts whichever is picked, while a cross product of zero length used as the
// axis would fail IsUnit.
TEST(Quaternion, FromToRotationMapsFromOntoTo) {
    struct Case {
        Vector3 from, to;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}},   {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 1}, {0, 0, 2}},
        {{0, 0, 1}, {0, 0, -1}},  {{1, 0, 0}, {-1, 0, 0}},    {{0, 1, 0}, {0, -3, 0}},
        {{1, 1, 0}, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ASSERT_TRUE(IsUnit(q)) << (&c - cases);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized())) << (&c - cases);
    }
    // Landing on the target would also allow an extra roll about it. Comparing with the plain 90
    // degree turn about up rules that out.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::AngleAxis(90, Vector3::up())));
}

TEST(Quaternion, AngleAxisRoundTripsThroughToAngleAxis) {
    float degrees = 0;
    Vector3 axis;
    // The axis (1, 2, -2) has length 3, so the angle comes back as 75 only if AngleAxis normalises
    // it.
    Quaternion::AngleAxis(75, Vector3(1, 2, -2)).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 75, 1e-3);
    EXPECT_TRUE(Near(axis, Vector3(1, 2, -2).normalized()));
    // The same rotation stored negated still reads as the short way round.
    Quaternion q = Quaternion::AngleAxis(30, Vector3::up());
    // Negated, w is -cos(15), which read directly would mean 330 degrees about the opposite axis.
    // The expected answer is 30 about up.
    Quaternion{-q.x, -q.y, -q.z, -q.w}.ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 30, 1e-3);
    EXPECT_TRUE(Near(axis, Vector3::up()));
    // A zero axis cannot be normalised; the result is identity, whatever the angle.
    EXPECT_TRUE(Quaternion::AngleAxis(40, Vector3::zero()) == Quaternion::identity());
}

// ---------------------------------------------------------------- comparing and interpolating

TEST(Quaternion, AngleBetweenRotations) {
    Quaternion id = Quaternion::identity();
    struct Case {
        Quaternion b;
        float degrees;
    } cases[] = {
        {Quaternion::AngleAxis(90, Vector3::up()), 90},
        {Quaternion::AngleAxis(180, Vector3::right()), 180},
        {Quaternion::AngleAxis(270, Vector3::up()), 90},
        {Quaternion::AngleAxis(-45, {1, 1, 1}), 45},
        {Quaternion::AngleAxis(0.1f, Vector3::up()), 0.1f},
        {Quaternion::AngleAxis(0.02f, {0, 1, 1}), 0.02f},
        {Quaternion{0, 0, 0, -1}, 0},
        {Quaternion{0, 0, 0, 3}, 0},
    };
    // Results stay within 0 to 180, so a turn of 270 measures 90. The 0.02 row guards precision:
    // the cosine of its half angle is 1 - 1.5e-8, which a float rounds to 1, so an arccosine of it
    // would report 0. The last two rows need the sign and the length of the quaternion ignored.
    for (const Case& c : cases) EXPECT_NEAR(Quaternion::Angle(id, c.b), c.degrees, 1e-3) << (&c - cases);

    Quaternion a = Quaternion::Euler(10, 20, 30);
    // Multiplying on the right turns about a's own axis, and the angle between the two is 33
    // whatever a is.
    EXPECT_NEAR(Quaternion::Angle(a, a * Quaternion::AngleAxis(33, Vector3::forward())), 33, 1e-3);
    EXPECT_NEAR(Quaternion::Angle(a, a), 0, 1e-3);
}

TEST(Quaternion, SlerpAndLerpTakeTheShorterArcWithClampedTAndUnitResults) {
    Quaternion a = Quaternion::Euler(10, 20, 30);
    Quaternion b = Quaternion::Euler(-40, 120, 5);
    // The same rotation as b with every sign flipped. Interpolating towards it must give the same
    // path, or the long way round would be taken for one of the two.
    Quaternion bNeg{-b.x, -b.y, -b.z, -b.w};
    float total = Quaternion::Angle(a, b);
    // Both functions are held to the same rules here. Constant speed is asked of Slerp alone
    // further down, since a normalised Lerp follows the same arc at an uneven pace.
    for (auto interp : {&Quaternion::Slerp, &Quaternion::Lerp}) {
        for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 0.9f, 1.0f, 2.0f}) {
            Quaternion q = interp(a, b, t);
            ASSERT_TRUE(IsUnit(q)) << t;
            EXPECT_TRUE(SameRotation(q, interp(a, bNeg, t))) << t;
            // A t of -1 has to behave as 0 and a t of 2 as 1, so the end checks below use the
            // clamped value.
            float tc = Mathf::Clamp01(t);
            // Stays on the arc: the two parts add up to the whole.
            EXPECT_NEAR(Quaternion::Angle(a, q) + Quaternion::Angle(q, b), total, 1e-2) << t;
            if (tc == 0.0f) {
                EXPECT_TRUE(SameRotation(q, a));
            } else if (tc == 1.0f) {
                EXPECT_TRUE(SameRotation(q, b));
            }
        }
    }
    // Slerp moves at constant angular speed.
    for (float t : {0.1f, 0.5f, 0.8f})
        EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, t)), total * t, 1e-2);
    // Nearly equal rotations, and a 180 degree turn.
    Quaternion c = a * Quaternion::AngleAxis(0.01f, Vector3::up());
    // Slerp's weights divide by the sine of the angle between the inputs, which is almost zero
    // here and could spoil the result.
    EXPECT_TRUE(IsUnit(Quaternion::Slerp(a, c, 0.5f)));
    Quaternion half =
        Quaternion::Slerp(Quaternion::identity(), Quaternion::AngleAxis(180, Vector3::up()), 0.5f);
    // Both ways round are equally short at 180 degrees; either is a quarter turn about up.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), half), 90, 1e-3);
    // Forward ends up on right or left depending on the way taken, so the sign of x is dropped.
    EXPECT_NEAR(std::fabs((half * Vector3::forward()).x), 1, 1e-4);
}

TEST(Quaternion, RotateTowardsStepsByAtMostMaxDegrees) {
    Quaternion from = Quaternion::identity();
    Quaternion to = Quaternion::Euler(0, 100, 0);
    Quaternion q = from;
    // Eight steps of 12 cover 96 of the 100 degrees. The 4 that remain are less than a step, so
    // the ninth call must return the target itself instead of passing it.
    for (int i = 0; i < 8; ++i) {
        Quaternion next = Quaternion::RotateTowards(q, to, 12);
        EXPECT_NEAR(Quaternion::Angle(q, next), 12, 1e-2);
        q = next;
    }
    EXPECT_NEAR(Quaternion::Angle(q, to), 100 - 8 * 12, 1e-2);
    EXPECT_TRUE(Quaternion::RotateTowards(q, to, 12) == to);
}

// ---------------------------------------------------------------- vectors

TEST(Vector3, AnglesSignedAboutAxisAndExactWhenSmall) {
    struct Case {
        Vector3 from, to, axis;
        float signedDegrees;
    } cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90},
        {Vector3::forward(), Vector3::left(), Vector3::up(), -90},
        {Vector3::forward(), Vector3::right(), Vector3::down(), -90},
        {Vector3::forward(), Vector3::down(), Vector3::right(), 90},
        {Vector3::forward(), Vector3::back(), Vector3::up(), 180},
        {{2, 0, 0}, {0, 0, -3}, Vector3::up(), 90},
        {Vector3::forward(), {1, 0, 1}, Vector3::up(), 45},
        {Vector3::forward(), Vector3::forward(), Vector3::up(), 0},
        {Vector3::zero(), Vector3::forward(), Vector3::up(), 0},
    };
    // The sign follows the axis: forward to right is +90 about up and -90 about down. Opposite
    // vectors have a zero cross product and must still read +180, and a zero vector reads 0. The
    // unsigned angle is the same value without its sign.
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedDegrees, 1e-3) << (&c - cases);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.signedDegrees), 1e-3) << (&c - cases);
    }
    // A sniper's angles: a few milliradians and less.
    for (float degrees : {0.5f, 0.05f, 0.005f}) {
        Vector3 v = Quaternion::AngleAxis(degrees, Vector3::up()) * Vector3::forward();
        // The tolerance shrinks with the angle. At 0.005 degrees the cosine differs from 1 by
        // about 4e-9, which a float cannot hold, so an arccosine would answer 0 and fail.
        EXPECT_NEAR(Vector3::Angle(Vector3::forward(), v), degrees, degrees * 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), v, Vector3::up()), degrees, degrees * 1e-3f);
    }
}

TEST(Vector3, MoveTowardsNeverOvershoots) {
    Vector3 target{3, 4, 0};
    Vector3 p = Vector3::zero();
    // The target is 5 away: three steps of 1.5 reach 4.5, and the fourth is cut to 0.5 and lands.
    for (int i = 0; i < 4; ++i) {
        Vector3 next = Vector3::MoveTowards(p, target, 1.5f);
        EXPECT_LE(Vector3::Distance(p, next), 1.5f + 1e-5f);
        EXPECT_LE(Vector3::Distance(next, target), Vector3::Distance(p, target));
        p = next;
    }
    EXPECT_TRUE(p == target);
    // Starting on the target gives a zero distance, which must not be divided by.
    EXPECT_TRUE(Vector3::MoveTowards(target, target, 1) == target);
    EXPECT_TRUE(Vector3::MoveTowards({0, 0, 0}, {0, 0, 0.1f}, 1) == Vector3(0, 0, 0.1f));

    Vector2 q = Vector2::MoveTowards({0, 0}, {0, 10}, 3);
    EXPECT_TRUE(q == Vector2(0, 3));
    EXPECT_TRUE(Vector2::MoveTowards(q, {0, 4}, 3) == Vector2(0, 4));
}

TEST(Vector3, SmoothDampConvergesWithoutOvershootAndHonoursMaxSpeed) {
    Vector3 target{10, -4, 2};
    // SmoothDamp takes v by reference and keeps its speed there between calls, so one variable has
    // to serve a whole motion.
    Vector3 p = Vector3::zero(), v = Vector3::zero();
    float prev = Vector3::Distance(p, target);
    for (int i = 0; i < 300; ++i) {
        p = Vector3::SmoothDamp(p, target, v, 0.3f, 1.0f / 60.0f);
        float d = Vector3::Distance(p, target);
        // The distance may never grow from one step to the next, which catches swinging past the
        // target and back. The dot product below keeps p from moving off behind its starting
        // point.
        ASSERT_LE(d, prev + 1e-5f) << i;
        ASSERT_GE(Vector3::Dot(p, target), -1e-4f) << i;
        prev = d;
    }
    EXPECT_TRUE(Near(p, target, 1e-3f));

    // Capped at 2 units a second, a second of travel covers at most 2 units.
    p = Vector3::zero();
    // A new motion needs a fresh velocity, or the speed left from the last one would carry over.
    v = Vector3::zero();
    // 50 steps of 0.02 make one second. The lower bound of 1 further down shows that the cap slows
    // the motion without stalling it.
    for (int i = 0; i < 50; ++i) p = Vector3::SmoothDamp(p, {100, 0, 0}, v, 0.5f, 0.02f, 2.0f);
    EXPECT_LE(p.magnitude(), 2.0f + 1e-3f);
    EXPECT_GT(p.magnitude(), 1.0f);
    EXPECT_LE(v.magnitude(), 2.0f + 1e-3f);

    // A big step lands on the target instead of passing it.
    p = {0, 0, 0};
    // At 50 units a second, half a second would cover 25 units, far past a target 1 unit away.
    v = {50, 0, 0};
    p = Vector3::SmoothDamp(p, {1, 0, 0}, v, 0.1f, 0.5f);
    EXPECT_LE(p.x, 1.0f);
}

TEST(Vector3, SlerpTurnsBetweenDirectionsAndLerpsLength) {
    // Direction and length are blended apart: halfway between forward and right is 45 degrees, and
    // halfway between lengths 1 and 3 is 2. A straight blend would give (1.5, 0, 0.5).
    Vector3 mid = Vector3::Slerp(Vector3::forward(), Vector3::right() * 3, 0.5f);
    EXPECT_TRUE(Near(mid, Vector3(1, 0, 1).normalized() * 2));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 2), Vector3::right()));
    // Opposite directions still turn, through some perpendicular, at full length.
    Vector3 opp = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    // No particular perpendicular is required, so only the length and the right angle to forward
    // are checked. A straight blend would collapse to zero here.
    EXPECT_NEAR(opp.magnitude(), 1, 1e-4);
    EXPECT_NEAR(Vector3::Dot(opp, Vector3::forward()), 0, 1e-4);
}

// ---------------------------------------------------------------- scalars

TEST(Mathf, AngleHelpersWrapThroughZero) {
    struct Case {
        float a, b, delta;
    } deltas[] = {
        {0, 90, 90},   {350, 10, 20},  {10, 350, -20}, {0, 180, 180},  {180, 0, 180},
        {0, 540, 180}, {-720, 30, 30}, {90, 90, 0},    {0, 181, -179}, {1080, -1, -1},
    };
    // The result is the shortest signed turn in the range above -180 up to and including 180. From
    // 0 to 181 it is shorter to go back 179, and a half turn counts as +180 in both directions.
    for (const Case& c : deltas) {
        float d = Mathf::DeltaAngle(c.a, c.b);
        EXPECT_NEAR(d, c.delta, 1e-3) << c.a << " -> " << c.b;
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
    // LerpAngle answers any equivalent angle; compare modulo 360.
    auto sameAngle = [](float x, float y) { return std::fabs(Mathf::DeltaAngle(x, y)) < 1e-3f; };
    // The turn from 350 to 10 is +20, so half of it gives 360, the same angle as 0. Blending the
    // plain numbers would give 180.
    EXPECT_TRUE(sameAngle(Mathf::LerpAngle(350, 10, 0.5f), 0));
    EXPECT_TRUE(sameAngle(Mathf::LerpAngle(10, 350, 0.25f), 5));
    EXPECT_TRUE(sameAngle(Mathf::LerpAngle(0, 270, 0.5f), 315));
    EXPECT_TRUE(sameAngle(Mathf::LerpAngle(350, 10, 2.0f), 10));
    EXPECT_TRUE(sameAngle(Mathf::LerpAngle(350, 10, -1.0f), 350));
    // The turn from 350 to 30 is +40, of which 15 are taken: 365, the same as 5. In the next line
    // the step of 30 exceeds the 20 left and stops on the target.
    EXPECT_TRUE(sameAngle(Mathf::MoveTowardsAngle(350, 30, 15), 5));
    EXPECT_TRUE(sameAngle(Mathf::MoveTowardsAngle(350, 10, 30), 10));
}

TEST(Mathf, RepeatStaysInZeroToLength) {
    struct Case {
        float t, length, out;
    } cases[] = {
        {0, 360, 0},     {360, 360, 0},      {370, 360, 10}, {-10, 360, 350},  {-360, 360, 0},
        {2.5f, 1, 0.5f}, {-0.25f, 1, 0.75f}, {-1e-8f, 1, 0}, {-1e-6f, 360, 0}, {1e7f + 3, 10, 3},
    };
    // The rows with tiny negative inputs are the hard ones: 1 - 1e-8 rounds to 1.0f, which equals
    // the length and is outside the range. The result must be strictly below length, with no
    // tolerance.
    for (const Case& c : cases) {
        float r = Mathf::Repeat(c.t, c.length);
        EXPECT_GE(r, 0.0f) << c.t;
        EXPECT_LT(r, c.length) << c.t;
        // Equal modulo length.
        float diff = std::fabs(r - c.out);
        // A result just under length and one of 0 are neighbours on the circle, so the shorter way
        // round is measured.
        EXPECT_LT(std::min(diff, c.length - diff), 1e-3f) << c.t;
    }
    // With length 2 the value climbs to 2 and returns to 0 every 4 units: 3 is on the way down at
    // 1, and 5 is on the next climb at 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
}

TEST(Mathf, ClampsAndMoveTowards) {
    for (auto [v, out] : std::vector<std::pair<float, float>>{{-1, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {7, 1}})
        EXPECT_FLOAT_EQ(Mathf::Clamp01(v), out);
    // t is clamped to 1, so the end value 4 comes back and not 5.
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // An empty range would divide by zero; the answer is 0 instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0);

    struct Case {
        float cur, target, step, out;
    } moves[] = {{0, 10, 3, 3}, {9, 10, 3, 10}, {10, 10, 3, 10}, {0, -10, 4, -4}, {-9.5f, -10, 4, -10}};
    // The step is given as a positive size and the direction comes from the target, as with 0
    // towards -10. A step longer than the gap ends on the target.
    for (const Case& c : moves) EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.cur, c.target, c.step), c.out);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    // The steps range from a short frame to a full second, which is five times the smoothing time
    // of 0.2.
    for (float dt : {1.0f / 144.0f, 1.0f / 30.0f, 0.25f, 1.0f}) {
        float x = 0, v = 0, prev = 0;
        // The loop ends early once x is within 1e-4 of the target; the limit of 2000 keeps a
        // motion that never arrives from running on.
        for (int i = 0; i < 2000 && std::fabs(x - 5) > 1e-4f; ++i) {
            x = Mathf::SmoothDamp(x, 5, v, 0.2f, dt);
            // No tolerance here: even a rounding error past 5 counts as overshoot, and x may not
            // fall back either.
            ASSERT_LE(x, 5.0f) << dt;
            ASSERT_GE(x, prev) << dt;
            prev = x;
        }
        EXPECT_NEAR(x, 5, 1e-3) << dt;
    }
    // From above, moving down, and with a speed cap.
    float x = 10, v = 0;
    for (int i = 0; i < 100; ++i) x = Mathf::SmoothDamp(x, -3, v, 0.1f, 0.05f);
    EXPECT_NEAR(x, -3, 1e-3);
    x = 0, v = 0;
    for (int i = 0; i < 50; ++i) x = Mathf::SmoothDamp(x, 100, v, 0.5f, 0.02f, 2.0f);
    EXPECT_LE(x, 2.0f + 1e-3f);
    EXPECT_GT(x, 1.0f);
    // Carried velocity and a long frame would pass the target; it lands on it and stops.
    x = 0, v = 50;
    x = Mathf::SmoothDamp(x, 1, v, 0.1f, 0.5f);
    EXPECT_FLOAT_EQ(x, 1);
    // The velocity must be cleared on landing, or the next call would start off away from the
    // target again.
    EXPECT_FLOAT_EQ(v, 0);
}

// Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Floor goes down, not towards
// zero: -0.5 becomes -1.
TEST(Mathf, RoundsHalfToEven) {
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
}

// ---------------------------------------------------------------- matrices

TEST(Matrix4x4, TRSMatchesRotationScaleTranslationAndInverts) {
    struct Case {
        Vector3 t;
        Quaternion q;
        Vector3 s;
    } cases[] = {
        {{0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
        {{1, 2, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 1}},
        {{-5, 0.5f, 8}, Quaternion::Euler(30, -40, 75), {2, 0.5f, 3}},
        {{0, 10, 0}, Quaternion::AngleAxis(200, {1, 1, 0}), {-1, 1, 4}},
    };
    Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, -3, 0.5f}};
    for (const Case& c : cases) {
        Matrix4x4 m = Matrix4x4::TRS(c.t, c.q, c.s);
        for (const Vector3& p : points) {
            // A point is scaled first, then rotated, then moved. The third row has an uneven
            // scale, which tells this order from rotating first.
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), c.q * Vector3::Scale(c.s, p) + c.t)) << (&c - cases);
            // The two agree because the bottom row of such a matrix leaves w at 1, so a divide by
            // w changes nothing.
            EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p))) << (&c - cases);
            // A vector is a direction and ignores the translation.
            EXPECT_TRUE(Near(m.MultiplyVector(p), c.q * Vector3::Scale(c.s, p))) << (&c - cases);
        }
        EXPECT_TRUE(Near(m.GetPosition(), c.t));
        // An inverse exists since no scale component is zero; the mirrored row with scale -1 has
        // to invert as well.
        Matrix4x4 back = m.inverse() * m;
        Matrix4x4 composed = Matrix4x4::Translate(c.t) * Matrix4x4::Rotate(c.q) * Matrix4x4::Scale(c.s);
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col) {
                EXPECT_NEAR(back(r, col), r == col ? 1.0f : 0.0f, 1e-5) << (&c - cases);
                EXPECT_NEAR(composed(r, col), m(r, col), 1e-5) << (&c - cases);
            }
    }
    // Column-major storage, as uploaded to OpenGL.
    Matrix4x4 t = Matrix4x4::Translate({7, 8, 9});
    // Element (row, column) sits at m[column * 4 + row], so the x translation at (0, 3) is m[12].
    EXPECT_EQ(t.m[12], 7);
    EXPECT_EQ(t(2, 3), 9);
    EXPECT_EQ(t.transpose()(3, 0), 7);
    EXPECT_EQ(t.transpose()(0, 3), 0);
}

TEST(Matrix4x4, PerspectiveMapsTheViewFrustumToClipSpace) {
    const float fov = 60, aspect = 16.0f / 9.0f, n = 0.3f, f = 1000;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
    auto ndc = [&](Vector3 v) { return p.MultiplyPoint(v); };

    for (float z : {n, 5.0f, 500.0f, f}) {
        // Points in front of the camera have positive z here and must get a positive w, or the
        // divide would mirror them.
        Vector4 clip = p * Vector4({0, 0, z}, 1);
        EXPECT_NEAR(clip.x, 0, 1e-6);
        EXPECT_NEAR(clip.y, 0, 1e-6);
        EXPECT_GT(clip.w, 0);
    }
    // Depth runs from -1 at the near plane to 1 at the far plane, as OpenGL expects, and grows
    // with distance between them.
    EXPECT_NEAR(ndc({0, 0, n}).z, -1, 1e-4);
    EXPECT_NEAR(ndc({0, 0, f}).z, 1, 1e-3);
    EXPECT_LT(ndc({0, 0, 5}).z, ndc({0, 0, 50}).z);
    // The field of view is vertical: at depth 10 the view reaches 10 * tan(30), about 5.77,
    // upwards and 16/9 times that sideways. Those edges must land on 1.
    float halfHeight = 10 * std::tan(fov * 0.5f * Mathf::Deg2Rad);
    EXPECT_TRUE(Near(ndc({0, halfHeight, 10}), {0, 1, ndc({0, 0, 10}).z}));
    EXPECT_TRUE(Near(ndc({halfHeight * aspect, 0, 10}), {1, 0, ndc({0, 0, 10}).z}));

    // Opposite corners of the box go to opposite corners of the clip cube, with z again increasing
    // forward.
    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 100);
    EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, 100}), {1, 1, 1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({-2, -1, 0.1f}), {-1, -1, -1}));
}

// ---------------------------------------------------------------- curves, colours, rects

TEST(AnimationCurve, HermiteBetweenKeysAndConstantOutside) {
    // A cubic is reproduced exactly from its values and slopes, over a span longer than 1.
    AnimationCurve cubic({{2, 8, 12, 12}, {0, 0, 0, 0}});  // given out of order
    // The slopes have to be scaled by the span between the keys. At t = 1 the values blend to 4
    // and the slopes take off 12 * 2 / 8 = 3, leaving 1; without the span of 2 the result would be
    // 2.5.
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 1.9f, 2.0f})
        EXPECT_NEAR(cubic.Evaluate(t), t * t * t, 1e-4) << t;

    // Flat slopes make each segment pass the mean of its two values at its middle: 2 at t = 0.5
    // and 1 at t = 2.
    AnimationCurve c({{0, 1, 0, 0}, {1, 3, 0, 0}, {3, -1, 0, 0}});
    struct Case {
        float t, v;
    } cases[] = {{-5, 1}, {0, 1}, {0.5f, 2}, {1, 3}, {2, 1}, {3, -1}, {100, -1}};
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-5) << k.t;
    // A NaN time yields the first key's value instead of spreading NaN to the caller.
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1);

    AnimationCurve line = AnimationCurve::Linear(1, 10, 5, 30);
    // The slope is 20 over 4, so 5 a unit; outside the keys the end values hold.
    for (float t : {1.0f, 2.0f, 3.0f, 3.7f, 5.0f}) EXPECT_NEAR(line.Evaluate(t), 10 + 5 * (t - 1), 1e-4) << t;
    EXPECT_FLOAT_EQ(line.Evaluate(0), 10);
    EXPECT_FLOAT_EQ(line.Evaluate(9), 30);

    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 1);
    EXPECT_NEAR(ease.Evaluate(1), 0.5f, 1e-5);
    // A tenth of the way in, the ease gives about 0.028 where a straight line would give 0.1.
    EXPECT_LT(ease.Evaluate(0.2f), 0.1f);

    AnimationCurve added;
    // An empty curve evaluates to 0, and one with a single key returns its value at any time.
    EXPECT_EQ(added.Evaluate(3), 0);
    added.AddKey(4, 2);
    EXPECT_EQ(added.Evaluate(-1), 2);
    added.AddKey(0, 6);
    // The key was added last but belongs first: AddKey keeps the keys sorted by time.
    EXPECT_EQ(added.keys.front().time, 0);
    EXPECT_NEAR(added.Evaluate(2), 4, 1e-5);
}

TEST(Color, LerpClampsAndPacks) {
    Color a{0, 0.2f, 1, 0}, b{1, 0.4f, 0, 1};
    EXPECT_TRUE(Color::Lerp(a, b, 0.5f) == Color(0.5f, 0.3f, 0.5f, 0.5f));
    EXPECT_TRUE(Color::Lerp(a, b, -1) == a);
    EXPECT_TRUE(Color::Lerp(a, b, 3) == b);
    // Red is the lowest byte and alpha the highest. Alpha 2 is clamped to FF, and blue 0.5 is
    // 127.5 of 255, rounded up to 80 hex.
    EXPECT_EQ(Color(1, 0, 0.5f, 2).ToRGBA32(), 0xFF8000FFu);
}

TEST(Rect, ContainsMinInclusiveMaxExclusive) {
    // The values are x, y, width and height, so the rectangle ends at x = 40 and y = 60, and
    // points on those two edges are outside.
    Rect r{10, 20, 30, 40};
    struct Case {
        Vector2 p;
        bool in;
    } cases[] = {
        {{10, 20}, true},  {{25, 40}, true},     {{39.99f, 59.99f}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.99f, 30}, false}, {{20, 19.99f}, false},    {{40, 60}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.in) << c.p.x << ", " << c.p.y;
    EXPECT_TRUE(Near(Vector3(r.center()), {25, 40, 0}));
    EXPECT_TRUE(r.Overlaps({39, 59, 5, 5}));
    // Rectangles that share just an edge do not overlap; the one above reaches 1 unit inside the
    // corner.
    EXPECT_FALSE(r.Overlaps({40, 20, 5, 5}));
}
