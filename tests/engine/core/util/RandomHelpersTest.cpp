// The random helpers: their draw counts and orders against the generator's raw sequence, and the
// shapes of what they return.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/util/RandomHelpers.h"
#include "engine/base/math/Vec3.h"
#include "engine/platform/system/Random.h"

namespace
{

// The next n raw draws after seeding, as the helpers see them (u = r / 32767).
std::vector<float> Draws(unsigned seed, int n)
{
    // The generator is left n draws past the seed, so a caller has to seed again before running
    // the helper it wants to compare.
    platform::GameSRand(seed);
    std::vector<float> u;
    for (int i = 0; i < n; ++i)
        u.push_back(static_cast<float>(platform::GameRand()) / 32767.0f);
    return u;
}

float AngleBetween(const Vec3& a, const Vec3& b)
{
    // Neither vector may be zero, as the lengths are divided by.
    const float c = Vec3Dot(a, b) / (Vec3Length(a) * Vec3Length(b));
    // Rounding can push the cosine of two parallel vectors just past 1, where acos returns NaN,
    // hence the clamp.
    return std::acos(std::fmin(1.0f, std::fmax(-1.0f, c)));
}

TEST(RandomHelpers, GeneratorGivesTheFifteenBitSequenceOfSeedOne)
{
    platform::GameSRand(1);
    EXPECT_EQ(platform::GameRand(), 41);
    EXPECT_EQ(platform::GameRand(), 18467);
    EXPECT_EQ(platform::GameRand(), 6334);
    EXPECT_EQ(platform::GameRand(), 26500);
    platform::GameSRand(1);
    EXPECT_FLOAT_EQ(Random01(), 41.0f / 32767.0f);
}

TEST(RandomHelpers, EachHelperMakesItsFixedNumberOfDraws)
{
    struct Case
    {
        const char* name;
        std::function<void()> call;
        int draws;
    };
    // Zero and tiny vectors have rows of their own: a degenerate input must use up as many draws
    // as an ordinary one, or all later results from the same seed would shift.
    const Case cases[] = {
        {"Random01", [] { Random01(); }, 1},
        {"RandomRange", [] { RandomRange(1, 2); }, 1},
        {"RandomUnitVec2", [] { RandomUnitVec2(); }, 1},
        {"RandomInDisc", [] { RandomInDisc(); }, 2},
        {"RandomUnitVec3", [] { RandomUnitVec3(); }, 2},
        {"RandomPerpendicular", [] { RandomPerpendicular(Vec3(0, 1, 0)); }, 3},
        {"RandomPerpendicular of zero", [] { RandomPerpendicular(Vec3()); }, 3},
        {"RandomPerpendicular of a tiny vector", [] { RandomPerpendicular(Vec3(1e-8f, 0, 0)); }, 3},
        {"RandomConeDirection", [] { RandomConeDirection(Vec3(0, 0, 1), 0.5f); }, 4},
    };
    for (const Case& c : cases)
    {
        platform::GameSRand(7);
        std::vector<int> reference;
        for (int i = 0; i < 6; ++i)
            reference.push_back(platform::GameRand());
        platform::GameSRand(7);
        c.call();
        // After c.draws draws the next raw value is the one at that index: RandomInDisc uses up
        // reference[0] and reference[1], so reference[2] must follow.
        EXPECT_EQ(platform::GameRand(), reference[c.draws]) << c.name;
    }
}

TEST(RandomHelpers, DrawsAreUsedInTheirOrder)
{
    for (unsigned seed : {1u, 99u, 12345u})
    {
        std::vector<float> u = Draws(seed, 4);
        platform::GameSRand(seed);
        const Vec2 disc = RandomInDisc();
        // The first draw is the radius and the second the angle as a part of a full turn: draws of
        // 0.5 and 0.25 give a point near (0, 0.5).
        EXPECT_FLOAT_EQ(disc.x, std::cos(u[1] * 6.2831855f) * u[0]);
        EXPECT_FLOAT_EQ(disc.y, std::sin(u[1] * 6.2831855f) * u[0]);

        platform::GameSRand(seed);
        const Vec3 sphere = RandomUnitVec3();
        EXPECT_FLOAT_EQ(sphere.z, 2.0f * u[0] - 1.0f);

        const Vec3 v(0.3f, -0.5f, 0.8f);
        platform::GameSRand(seed);
        const Vec3 p = RandomPerpendicular(v);
        // The first draw fills z and the third fills x. Filling w the other way round would give
        // another cross product, and so another result for the same seed.
        const Vec3 w(2 * u[2] - 1, 2 * u[1] - 1, 2 * u[0] - 1);
        const Vec3 expected = Vec3Normalize(Vec3Cross(w, v));
        EXPECT_NEAR(p.x, expected.x, 1e-6f);
        EXPECT_NEAR(p.y, expected.y, 1e-6f);
        EXPECT_NEAR(p.z, expected.z, 1e-6f);

        // The turn is about the axis from the first three draws in reverse, by the fourth.
        platform::GameSRand(seed);
        const Vec3 dir(0.0f, 0.0f, 1.0f);
        const Vec3 turned = RandomConeDirection(dir, 1.0f);
        // Same reversed order as w above. The factor of 10 cancels out in the normalization.
        const Vec3 axis = Vec3Normalize(Vec3(20 * u[2] - 10, 20 * u[1] - 10, 20 * u[0] - 10));
        EXPECT_NEAR(Vec3Dot(turned, axis), Vec3Dot(dir, axis), 1e-5f) << "a turn about the axis keeps this";
        // The fourth draw, less a half, is the turn for a spread of 1: 0.9 turns by 0.4 radians.
        // The direction itself moves by less when the axis is not at right angles to it, so this
        // is a bound and not an equality.
        EXPECT_LE(AngleBetween(turned, dir), std::fabs(u[3] - 0.5f) + 1e-4f);
    }
}

TEST(RandomHelpers, ResultsHaveTheirPromisedShapes)
{
    platform::GameSRand(2024);
    for (int i = 0; i < 2000; ++i)
    {
        EXPECT_EQ(RandomRange(2.0f, 2.0f), 2.0f);
        // The bounds may come in either order; the result still lies between them.
        const float r = RandomRange(5.0f, 1.0f);
        EXPECT_GE(r, 1.0f);
        EXPECT_LE(r, 5.0f);
        const float u = Random01();
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
        EXPECT_NEAR(Vec2Length(RandomUnitVec2()), 1.0f, 1e-5f);
        EXPECT_LE(Vec2Length(RandomInDisc()), 1.0f + 1e-6f);
        EXPECT_NEAR(Vec3Length(RandomUnitVec3()), 1.0f, 1e-5f);

        const Vec3 p = RandomPerpendicular(Vec3(0.0f, 1.0f, 0.0f));
        // Exact, not approximate: both products in the y part of a cross product with (0, 1, 0)
        // have a zero factor.
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_NEAR(Vec3Length(p), 1.0f, 1e-5f);

        const Vec3 v = RandomUnitVec3() * 3.0f;
        const Vec3 q = RandomPerpendicular(v);
        EXPECT_NEAR(Vec3Dot(q, v), 0.0f, 1e-4f);

        const Vec3 cone = RandomConeDirection(v, 0.2f);
        // The spread is the full width of the cone, so 0.2 allows 0.1 to each side.
        EXPECT_LE(AngleBetween(cone, v), 0.1f + 1e-3f);
        // The cone direction keeps the length of its input, here 3, and is not normalized.
        EXPECT_NEAR(Vec3Length(cone), 3.0f, 1e-4f);
    }
}

TEST(RandomHelpers, ZeroSpreadKeepsTheDirectionAndDegenerateInputsStayFinite)
{
    platform::GameSRand(5);
    const Vec3 v(0.2f, -1.5f, 4.0f);
    EXPECT_EQ(RandomConeDirection(v, 0.0f), v);

    const Vec3 zero = RandomPerpendicular(Vec3());
    // Nothing is perpendicular to a zero vector in a useful sense, so the x axis is the fixed
    // answer.
    EXPECT_EQ(zero, Vec3(1.0f, 0.0f, 0.0f));
    // Tiny but non-zero vectors too, down to the smallest floats.
    for (const Vec3& along : {Vec3(0, 0, 2), Vec3(-1, 0, 0), Vec3(0.6f, 0.8f, 0), Vec3(1e-8f, 0, 0),
                              Vec3(0, -3e-20f, 1e-20f), Vec3(1e-5f, 2e-5f, 0), Vec3(0, 0, -1e-40f)})
    {
        // Squaring a component such as 1e-40 gives zero in a float, so the reference direction is
        // scaled to a largest component of 1 before it is normalized.
        const float largest = std::max({std::fabs(along.x), std::fabs(along.y), std::fabs(along.z)});
        const Vec3 direction = Vec3Normalize(along / largest);
        // Whatever w is drawn, the result is a unit vector perpendicular to v.
        for (int i = 0; i < 200; ++i)
        {
            const Vec3 p = RandomPerpendicular(along);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_NEAR(Vec3Length(p), 1.0f, 1e-5f);
            // Measured against the unit direction: against a vector as short as 1e-8 the dot
            // product would be near zero for whatever p came out.
            EXPECT_NEAR(Vec3Dot(p, direction), 0.0f, 1e-5f) << along.x << " " << along.y << " " << along.z;
        }
    }
}

}  // namespace
