/*
 * Checks the quaternion functions against golden values, reference matrices built separately in
 * double precision, and one another. Angles are radians and a Euler rotation turns about x first,
 * then z, then y. A quaternion and its negation are the same rotation, which shapes the whole
 * suite: SameRotation accepts either sign, while ExpectQuatNear demands the exact one. The hard
 * cases are half turns, the poles at z = +-90 degrees, and targets of opposite sign, where a
 * careless formula divides by zero or takes the long way round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/math/MathUtil.h"
#include "engine/base/math/Matrix4.h"
#include "engine/base/math/Quaternion.h"
#include "tests/engine/base/math/MathTestUtil.h"

namespace
{
void ExpectVec3Near(const Vec3& v, const Vec3& expected, float tol = 1e-5f)
{
    EXPECT_NEAR(v.x, expected.x, tol);
    EXPECT_NEAR(v.y, expected.y, tol);
    EXPECT_NEAR(v.z, expected.z, tol);
}

// Compares components with their signs, so q and -q do not match. Use SameRotation where either
// sign is acceptable.
void ExpectQuatNear(const Quaternion& q, const Quaternion& e, float tol = 1e-6f)
{
    EXPECT_NEAR(q.w, e.w, tol);
    EXPECT_NEAR(q.x, e.x, tol);
    EXPECT_NEAR(q.y, e.y, tol);
    EXPECT_NEAR(q.z, e.z, tol);
}

// Rotations spread over the whole sphere, including half turns and w < 0.
std::vector<Vec3> SampleEulerDegrees()
{
    // The 270 and 360 degree turns give w < 0, as w is the cosine of half the angle: cos 135 =
    // -0.707 and cos 180 = -1. A single 180 degree turn gives w near 0.
    return {{0, 0, 0},     {0, 90, 0},    {30, 45, 60},   {-20, 170, 10}, {90, 0, 0},   {0, 0, 45},
            {10, -120, -80}, {0, 270, 0}, {180, 0, 0},    {0, 180, 0},    {0, 0, 180},  {179, -33, 12},
            {-75, 300, 40}, {45, 45, 89}, {-60, -10, -85}, {0, 360, 0}};
}
} // namespace

TEST(Quaternion, DefaultIsIdentity)
{
    const Quaternion q;
    EXPECT_EQ(q, QuaternionIdentity());
    // The constructor takes w first, then x, y and z; giving x first would turn this into a half
    // turn.
    EXPECT_EQ(q, Quaternion(1, 0, 0, 0));
}

// Golden values from the product qy(ey) qz(ez) qx(ex) of axis quaternions, in double precision.
TEST(Quaternion, FromEulerMatchesTheYZXProduct)
{
    struct Case
    {
        Vec3 degrees;
        Quaternion expected;
    };
    // Each axis enters through its half angle, so 90 degrees about y gives cos 45 and sin 45. The
    // last row keeps its negative w, so the conversion must not flip results to w >= 0.
    const Case cases[] = {
        {{0, 90, 0}, {0.707106781f, 0.0f, 0.707106781f, 0.0f}},
        {{30, 45, 60}, {0.723317411f, 0.391903837f, 0.439679740f, 0.360423406f}},
        {{-20, 170, 10}, {0.100581881f, 0.070428191f, 0.976007979f, 0.179809846f}},
        {{90, 0, 0}, {0.707106781f, 0.707106781f, 0.0f, 0.0f}},
        {{0, 0, 45}, {0.923879533f, 0.0f, 0.0f, 0.382683432f}},
        {{10, -120, -80}, {0.333047684f, 0.587934687f, -0.688900774f, -0.262350469f}},
        {{0, 270, 0}, {-0.707106781f, 0.0f, 0.707106781f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.degrees.x << " " << c.degrees.y << " " << c.degrees.z);
        ExpectQuatNear(QuaternionFromEuler(c.degrees * DegToRad), c.expected);
    }
}

TEST(Quaternion, EulerRotationMatrixIsRyRzRx)
{
    for (const Vec3& deg : SampleEulerDegrees())
    {
        SCOPED_TRACE(testing::Message() << deg.x << " " << deg.y << " " << deg.z);
        const Vec3 rad = deg * DegToRad;
        const Matrix4 m = Matrix4FromQuaternion(QuaternionFromEuler(rad));
        // The reference multiplies plain axis matrices and shares no quaternion code, so a wrong
        // order or sign cannot cancel out on both sides.
        const mathref::Mat3 ref = mathref::Euler(rad.x, rad.y, rad.z);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(m.At(r, c), ref[3 * r + c], 2e-6);
    }
}

TEST(Quaternion, QuarterTurnAboutYTakesForwardToRight)
{
    const Quaternion q = QuaternionFromEuler(0.0f, 90.0f * DegToRad, 0.0f);
    ExpectVec3Near(QuaternionForward(q), {1, 0, 0});
    // The axis shortcut and the general rotation must agree on the left-handed convention, in
    // which a positive turn about y takes +z to +x.
    ExpectVec3Near(QuaternionRotate(q, {0, 0, 1}), {1, 0, 0});
    // A positive turn about x takes +z toward -y.
    ExpectVec3Near(QuaternionForward(QuaternionFromEuler(HalfPi, 0, 0)), {0, -1, 0});
}

TEST(Quaternion, AxesAreTheColumnsOfTheRotation)
{
    // Three unequal angles, none of them zero, leave no axis in place, so a swapped axis or sign
    // shows up.
    const Quaternion q = QuaternionFromEuler(0.3f, -1.1f, 0.7f);
    ExpectVec3Near(QuaternionRight(q), QuaternionRotate(q, {1, 0, 0}));
    ExpectVec3Near(QuaternionUp(q), QuaternionRotate(q, {0, 1, 0}));
    ExpectVec3Near(QuaternionForward(q), QuaternionRotate(q, {0, 0, 1}));
}

TEST(Quaternion, ProductAppliesTheRightOperandFirst)
{
    // Turns about x and y do not commute, so applying the operands in the wrong order would fail
    // both checks below.
    const Quaternion a = QuaternionFromEuler(0.4f, 0.0f, 0.0f);
    const Quaternion b = QuaternionFromEuler(0.0f, 1.2f, 0.0f);
    const Matrix4 viaQuat = Matrix4FromQuaternion(a * b);
    const Matrix4 viaMatrix = Matrix4FromQuaternion(a) * Matrix4FromQuaternion(b);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(viaQuat.m[i], viaMatrix.m[i], 1e-6f);
    const Vec3 v(0.3f, -2.0f, 5.0f);
    ExpectVec3Near(QuaternionRotate(a * b, v), QuaternionRotate(a, QuaternionRotate(b, v)));
}

TEST(Quaternion, ToEulerInvertsFromEulerAwayFromThePoles)
{
    // Each loop takes 11 values, and the whole-number steps are exact in float, so both ends are
    // reached. Keeping x and y within 170 degrees and z within 85 leaves one set of angles per
    // rotation, so the input itself must come back.
    for (float ex = -170.0f; ex <= 170.0f; ex += 34.0f)
        for (float ey = -170.0f; ey <= 170.0f; ey += 34.0f)
            for (float ez = -85.0f; ez <= 85.0f; ez += 17.0f)
            {
                const Vec3 in = Vec3(ex, ey, ez) * DegToRad;
                const Vec3 out = QuaternionToEuler(QuaternionFromEuler(in));
                SCOPED_TRACE(testing::Message() << ex << " " << ey << " " << ez);
                // Close to the poles, rounding errors in the quaternion grow when the angles are
                // recovered, hence the looser tolerance.
                ExpectVec3Near(out, in, 2e-4f);
            }
}

TEST(Quaternion, ToEulerAtThePoleUsesTheSingularityRule)
{
    // With z at 90 degrees the x and y turns act about one axis, so only their combination can be
    // recovered; the rule sets x to 0 and puts it all in y. Here x = sin 0.25 * 0.707 and w = cos
    // 0.25 * 0.707, so 2 * atan2(x, w) gives back 0.5.
    const Quaternion up = QuaternionFromEuler(0.0f, 0.5f, HalfPi);
    const Vec3 e = QuaternionToEuler(up);
    EXPECT_FLOAT_EQ(e.x, 0.0f);
    EXPECT_FLOAT_EQ(e.z, HalfPi);
    EXPECT_FLOAT_EQ(e.y, 2.0f * std::atan2(up.x, up.w));
    // The angles it gives describe the same rotation.
    EXPECT_TRUE(SameRotation(QuaternionFromEuler(e), up));

    // At the lower pole x changes sign relative to y, so the formula needs a minus: x = sin 0.125
    // * 0.707 and w = cos 0.125 * 0.707 lead to -0.25.
    const Quaternion down = QuaternionFromEuler(0.0f, -0.25f, -HalfPi);
    const Vec3 d = QuaternionToEuler(down);
    EXPECT_FLOAT_EQ(d.x, 0.0f);
    EXPECT_FLOAT_EQ(d.z, -HalfPi);
    EXPECT_FLOAT_EQ(d.y, -2.0f * std::atan2(down.x, down.w));
    EXPECT_TRUE(SameRotation(QuaternionFromEuler(d), down));
}

TEST(Quaternion, FromAxesRecoversTheRotationIncludingHalfTurns)
{
    std::vector<Vec3> rotations = SampleEulerDegrees();
    // These two add half turns about a slanted axis between x and z, and about x itself. With w at
    // 0, a formula that divides by w breaks down, so another component has to lead.
    rotations.push_back({180, 90, 0});
    rotations.push_back({0, 180, 180});
    for (const Vec3& deg : rotations)
    {
        SCOPED_TRACE(testing::Message() << deg.x << " " << deg.y << " " << deg.z);
        const Quaternion q = QuaternionFromEuler(deg * DegToRad);
        const Quaternion back = QuaternionFromAxes(QuaternionRight(q), QuaternionUp(q), QuaternionForward(q));
        // The three axes are the same for q and -q, so the original sign cannot be recovered and
        // only the rotation is compared.
        EXPECT_TRUE(SameRotation(back, q)) << back.w << " " << back.x << " " << back.y << " " << back.z;
    }
}

TEST(Quaternion, RotateTowardsSnapsOntoATargetWithinReach)
{
    const Quaternion from = QuaternionFromEuler(0.0f, 0.2f, 0.0f);
    const Quaternion to = QuaternionFromEuler(0.0f, 0.25f, 0.0f);
    // The gap of 0.05 is less than the allowed 0.1, so the target itself must come back, with no
    // interpolation error left over.
    EXPECT_EQ(QuaternionRotateTowards(from, to, 0.1f), to);
}

TEST(Quaternion, RotateTowardsStepsByExactlyTheMaximumAngle)
{
    const Quaternion from = QuaternionFromEuler(0.3f, -0.5f, 0.1f);
    const Quaternion to = QuaternionFromEuler(-0.4f, 1.0f, 0.6f);
    const Quaternion step = QuaternionRotateTowards(from, to, 0.1f);
    EXPECT_NEAR(RotationAngleBetween(from, step), 0.1f, 1e-4f);
    // The first check alone would accept a turn of 0.1 in any direction. The remaining angle
    // shrinks by the full 0.1 only if the step follows the shortest arc.
    EXPECT_NEAR(RotationAngleBetween(step, to), RotationAngleBetween(from, to) - 0.1f, 1e-4f);
}

// Both signs of a quaternion are one rotation; a target in the other hemisphere must still be
// approached the short way and reached, never overshot back and forth.
TEST(Quaternion, RotateTowardsConvergesOnATargetOfTheOppositeSign)
{
    const Quaternion from = QuaternionIdentity();
    const Quaternion rot = QuaternionFromEuler(0.0f, 0.05f, 0.0f);
    const Quaternion negated(-rot.w, -rot.x, -rot.y, -rot.z);
    EXPECT_TRUE(SameRotation(QuaternionRotateTowards(from, negated, 0.1f), rot));

    // Euler angles above 180 degrees give w < 0: 270 degrees is a quarter turn the other way.
    Quaternion q = QuaternionFromEuler(0.0f, 20.0f * DegToRad, 0.0f);
    // From 20 to 270 degrees is 250 one way but only 110 the other, and the two quaternions have a
    // negative dot product.
    const Quaternion target = QuaternionFromEuler(0.0f, 270.0f * DegToRad, 0.0f);
    float previous = RotationAngleBetween(q, target);
    int steps = 0;
    // The tolerance is tighter than the default, which would already accept a gap of about 0.009
    // rad. The cap of 100 ends the loop if the rotation swings back and forth without arriving.
    while (!SameRotation(q, target, 1e-7f) && steps < 100)
    {
        q = QuaternionRotateTowards(q, target, 0.1f);
        const float left = RotationAngleBetween(q, target);
        // The small allowance absorbs rounding; beyond it, no step may move away from the target.
        EXPECT_LT(left, previous + 1e-5f);
        previous = left;
        ++steps;
    }
    // 110 degrees the short way at 0.1 rad per step.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(110.0 * 3.14159265358979 / 180.0 / 0.1)));
}

TEST(Quaternion, RotateTowardsTheNegatedStartGivesNoNaN)
{
    const Quaternion from = QuaternionFromEuler(0.2f, 0.4f, -0.3f);
    // The angle between the two is zero although their dot product is -1, so a formula that
    // divides by the sine of that angle would give 0/0.
    const Quaternion to(-from.w, -from.x, -from.y, -from.z);
    const Quaternion r = QuaternionRotateTowards(from, to, 0.1f);
    EXPECT_TRUE(std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
    EXPECT_TRUE(SameRotation(r, from));

    // A zero step toward the same rotation (a paused frame) stays finite too.
    const Quaternion still = QuaternionRotateTowards(from, from, 0.0f);
    EXPECT_TRUE(std::isfinite(still.w) && std::isfinite(still.x));
    // NaN in any component makes the dot product NaN, and a comparison with NaN is false, so this
    // covers y and z too.
    EXPECT_TRUE(SameRotation(still, from));
}

TEST(Quaternion, SlerpInterpolatesAlongTheShortArc)
{
    const Quaternion a = QuaternionIdentity();
    const Quaternion b = QuaternionFromEuler(0.0f, HalfPi, 0.0f);
    ExpectQuatNear(QuaternionSlerp(a, b, 0.0f), a);
    ExpectQuatNear(QuaternionSlerp(a, b, 1.0f), b);
    // Halfway between no turn and a quarter turn about y is an eighth turn: (cos 22.5, 0, sin 22.5, 0).
    ExpectQuatNear(QuaternionSlerp(a, b, 0.5f), {0.923879533f, 0.0f, 0.382683432f, 0.0f});
    ExpectQuatNear(QuaternionSlerp(a, b, 0.25f), QuaternionFromEuler(0.0f, HalfPi * 0.25f, 0.0f));

    // b and -b are one rotation: the negated end gives the same path.
    const Quaternion nb(-b.w, -b.x, -b.y, -b.z);
    // The signed comparison also shows that the result stays on the side of the first operand.
    // Without flipping the far end, the halfway point would be 135 degrees the other way instead
    // of 45.
    ExpectQuatNear(QuaternionSlerp(a, nb, 0.5f), {0.923879533f, 0.0f, 0.382683432f, 0.0f});
    // slerp(q, -q) = q, through the linear branch of nearly equal rotations.
    const Quaternion q = QuaternionFromEuler(0.5f, 0.1f, -0.2f);
    ExpectQuatNear(QuaternionSlerp(q, Quaternion(-q.w, -q.x, -q.y, -q.z), 0.7f), q);
}
