/*
 * Checks the vector arithmetic, the left-handed cross product and the tolerance of NearlyEqual,
 * along with a few Vec2 and Color basics. Most inputs are chosen so that the results are exact in
 * float, which lets them be compared with ==.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/math/Color.h"
#include "engine/base/math/MathUtil.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"

TEST(Vec3, ArithmeticDotCrossAndDistance)
{
    const Vec3 a(1.0f, 2.0f, 3.0f);
    const Vec3 b(-4.0f, 5.0f, 0.5f);
    EXPECT_EQ(a + b, Vec3(-3.0f, 7.0f, 3.5f));
    EXPECT_EQ(a - b, Vec3(5.0f, -3.0f, 2.5f));
    EXPECT_EQ(a * 2.0f, Vec3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_FLOAT_EQ(Vec3Dot(a, b), 7.5f);
    EXPECT_EQ(Vec3Cross(a, b), Vec3(2.0f * 0.5f - 3.0f * 5.0f, 3.0f * -4.0f - 1.0f * 0.5f, 1.0f * 5.0f - 2.0f * -4.0f));
    // The differences are 5, -3 and 2.5, and no square root is taken, so the result is 40.25.
    EXPECT_FLOAT_EQ(DistanceSquared(a, b), 25.0f + 9.0f + 6.25f);
    EXPECT_FLOAT_EQ(Vec3Length(Vec3(2.0f, 3.0f, 6.0f)), 7.0f);
}

TEST(Vec3, RightIsUpCrossForwardInTheLeftHandedFrame)
{
    // +x right, +y up, +z forward: right = up x forward.
    EXPECT_EQ(Vec3Cross(Vec3(0, 1, 0), Vec3(0, 0, 1)), Vec3(1, 0, 0));
}

TEST(Vec3, NearlyEqualUsesTheFloatEpsilonPerComponent)
{
    const Vec3 a(1.0f, 0.0f, -2.0f);
    EXPECT_TRUE(NearlyEqual(a, a));
    EXPECT_TRUE(NearlyEqual(Vec3(0, 0, 0), Vec3(0, 0.5e-7f, 0)));
    EXPECT_FALSE(NearlyEqual(Vec3(0, 0, 0), Vec3(0, 0, 2e-7f)));
    // A difference of exactly MathEpsilon already counts as unequal, so the comparison is strict.
    EXPECT_FALSE(NearlyEqual(Vec3(0, 0, 0), Vec3(MathEpsilon, 0, 0)));
}

TEST(Vec3, OrthoNormalizeKeepsDirectionAndMakesUpPerpendicular)
{
    Vec3 dir(0.0f, 0.0f, 4.0f);
    Vec3 up(0.0f, 1.0f, 1.0f);
    // The direction is normalized to (0,0,1), then up loses its part along it: (0,1,1) - 1 *
    // (0,0,1) = (0,1,0).
    OrthoNormalize(dir, up);
    EXPECT_EQ(dir, Vec3(0, 0, 1));
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    EXPECT_NEAR(up.z, 0.0f, 1e-6f);
}

TEST(Vec3, NormalizingZeroIsNotGuarded)
{
    // The length is zero, so the division gives no finite number; callers that may hold a zero
    // vector must test for it first.
    const Vec3 n = Vec3Normalize(Vec3(0, 0, 0));
    EXPECT_FALSE(std::isfinite(n.x));
}

TEST(Vec2, Arithmetic)
{
    EXPECT_EQ(Vec2(1, 2) + Vec2(3, 4), Vec2(4, 6));
    EXPECT_FLOAT_EQ(Vec2Length(Vec2(3, 4)), 5.0f);
    EXPECT_EQ(Vec2Normalize(Vec2(0, 2)), Vec2(0, 1));
}

TEST(Color, WhiteIsOneConstant)
{
    EXPECT_EQ(Color::White(), Color(1, 1, 1, 1));
    // Equal addresses mean that White returns a reference to one shared object, not a new colour
    // per call.
    EXPECT_EQ(&Color::White(), &Color::White());
}
