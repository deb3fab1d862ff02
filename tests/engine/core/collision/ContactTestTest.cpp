// Table cases of the contact test: the placements the engine's collision step must get right,
// including those where a simplex search loses the origin (equal spheres, boxes offset along
// one axis, identical colliders in one place) and degenerate sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/collision/ContactTest.h"

namespace
{
// World holds only the translation, so half is the size in world units. Radius keeps its default
// here, and Sphere sets it.
ColliderGeometry Box(Vec3 centre, Vec3 half, ColliderShape type = ColliderShape::Box)
{
    ColliderGeometry g;
    g.Type = type;
    g.World = Matrix4Translation(centre);
    g.Dimensions = half;
    return g;
}

// Differs from a Box of equal sides only in its Type.
ColliderGeometry Cube(Vec3 centre, float half) { return Box(centre, {half, half, half}, ColliderShape::Cube); }

// Stores the radius both in Dimensions and in Radius, as Placer does in the cross check.
ColliderGeometry Sphere(Vec3 centre, float radius)
{
    ColliderGeometry g = Box(centre, {radius, radius, radius}, ColliderShape::Sphere);
    g.Radius = radius;
    return g;
}

// Replaces the whole World matrix, so a scale set earlier is lost: turn first, scale afterwards.
// The angles are in radians, and 0.785398 is 45 degrees.
ColliderGeometry Turned(ColliderGeometry g, Vec3 euler)
{
    // Has to be read before World is overwritten, since the new matrix starts without the
    // position.
    const Vec3 centre = g.Centre();
    g.World = Matrix4FromQuaternion(QuaternionFromEuler(euler));
    g.World.m[3] = centre.x;
    g.World.m[7] = centre.y;
    g.World.m[11] = centre.z;
    return g;
}

// One row of the table. Sweep moves A while B stands still, and Touch is the expected answer for
// the whole path, not just for its end.
struct Case
{
    const char* Name;
    ColliderGeometry A;
    ColliderGeometry B;
    Vec3 Sweep;
    bool Touch;
};

// Non-finite sizes must give no contact, while a non-finite sweep must be dropped and the pair
// judged where it stands.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();
} // namespace

// Each row checks the answer and also what happens to the output point. The message carries the
// row's name, because all rows share one loop.
TEST(ContactTest, TableOfPlacements)
{
    // Several rows sit close to the limit. A unit cube turned by 45 degrees reaches 0.7071 from
    // its centre, so two with crossing edges meet at 1.4142: 1.45 is apart and 1.38 touches. A
    // sphere at 1.35 on each axis is 0.35 * 1.732 = 0.606 from the corner at 1, beyond its radius
    // of 0.5, while at 1.25 the gap is 0.433. In the thin wall row the cube clears the wall at
    // both ends of its path, so testing only the end positions would miss the hit.
    const Case cases[] = {
        // Two unit cubes 1.5 apart, then one moved 0.6 toward the other, along each axis.
        {"cubes 1.5 apart along x", Cube({0, 0, 0}, 0.5f), Cube({1.5f, 0, 0}, 0.5f), {}, false},
        {"cubes 0.9 apart along x", Cube({0, 0, 0}, 0.5f), Cube({0.9f, 0, 0}, 0.5f), {}, true},
        {"cubes 0.9 apart along y", Cube({0, 0, 0}, 0.5f), Cube({0, 0.9f, 0}, 0.5f), {}, true},
        {"cubes 0.9 apart along z", Cube({0, 0, 0}, 0.5f), Cube({0, 0, 0.9f}, 0.5f), {}, true},
        {"cubes face to face", Cube({0, 0, 0}, 0.5f), Cube({1, 0, 0}, 0.5f), {}, true},
        {"cubes a hair apart", Cube({0, 0, 0}, 0.5f), Cube({1.001f, 0, 0}, 0.5f), {}, false},
        {"boxes offset along -y", Box({0, 0, 0}, {1, 2, 3}), Box({0, -2.5f, 0}, {1, 1, 1}), {}, true},
        {"boxes offset along z, apart", Box({0, 0, 0}, {1, 2, 3}), Box({0, 0, 4.5f}, {1, 1, 1}), {}, false},
        {"box edge into turned box", Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}), Turned(Cube({1.2f, 0, 0}, 0.5f), {0, 0.785398f, 0}), {}, true},
        {"turned boxes edge to edge apart", Turned(Cube({0, 0, 0}, 0.5f), {0.785398f, 0, 0}), Turned(Cube({0, 0, 1.45f}, 0.5f), {0, 0.785398f, 0}), {}, false},
        {"turned boxes edge to edge crossing", Turned(Cube({0, 0, 0}, 0.5f), {0.785398f, 0, 0}), Turned(Cube({0, 0, 1.38f}, 0.5f), {0, 0.785398f, 0}), {}, true},
        {"box inside box", Box({0, 0, 0}, {5, 5, 5}), Box({1, 1, 1}, {0.1f, 0.1f, 0.1f}), {}, true},
        // Equal spheres along each axis.
        {"spheres 0.2 at 0.35 along x", Sphere({0, 0, 0}, 0.2f), Sphere({0.35f, 0, 0}, 0.2f), {}, true},
        {"spheres 0.2 at 0.35 along y", Sphere({0, 0, 0}, 0.2f), Sphere({0, 0.35f, 0}, 0.2f), {}, true},
        {"spheres 0.2 at 0.35 along z", Sphere({0, 0, 0}, 0.2f), Sphere({0, 0, 0.35f}, 0.2f), {}, true},
        {"spheres 0.2 at 0.45", Sphere({0, 0, 0}, 0.2f), Sphere({0.45f, 0, 0}, 0.2f), {}, false},
        {"sphere inside sphere", Sphere({0, 0, 0}, 2), Sphere({0.5f, 0, 0}, 0.1f), {}, true},
        // Spheres and boxes.
        {"sphere on a box face", Sphere({0, 1.4f, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), {}, true},
        {"sphere off a box corner", Sphere({1.35f, 1.35f, 1.35f}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), {}, false},
        {"sphere touching a box corner", Sphere({1.25f, 1.25f, 1.25f}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), {}, true},
        {"box below a sphere", Box({0, 0, 0}, {1, 1, 1}), Sphere({0, 1.4f, 0}, 0.5f), {}, true},
        {"sphere inside a box", Sphere({0.2f, 0, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), {}, true},
        // Identical colliders in one place.
        {"same cube twice", Cube({2, 3, 4}, 0.5f), Cube({2, 3, 4}, 0.5f), {}, true},
        {"same turned box twice", Turned(Box({1, 1, 1}, {1, 2, 3}), {0.3f, 0.2f, 0.1f}), Turned(Box({1, 1, 1}, {1, 2, 3}), {0.3f, 0.2f, 0.1f}), {}, true},
        {"same sphere twice", Sphere({-1, 2, 0}, 0.3f), Sphere({-1, 2, 0}, 0.3f), {}, true},
        // The swept body: a unit cube 1 unit in front of a large wall's face, moving 3 toward it.
        {"body swept into a wall", Cube({0, 0, 0}, 0.5f), Box({0, 0, 3.5f}, {10, 10, 2}), {0, 0, 3}, true},
        {"body not yet at the wall", Cube({0, 0, 0}, 0.5f), Box({0, 0, 3.5f}, {10, 10, 2}), {}, false},
        {"body swept away from the wall", Cube({0, 0, 0}, 0.5f), Box({0, 0, 3.5f}, {10, 10, 2}), {0, 0, -3}, false},
        {"body swept through a thin wall", Cube({0, 0, 0}, 0.5f), Box({0, 0, 3}, {10, 10, 0.05f}), {0, 0, 6}, true},
        {"sphere swept past a sphere", Sphere({-3, 0, 0}, 0.5f), Sphere({0, 0.9f, 0}, 0.5f), {6, 0, 0}, true},
        {"sphere swept short of a sphere", Sphere({-3, 0, 0}, 0.5f), Sphere({0, 0.9f, 0}, 0.5f), {1, 0, 0}, false},
        {"sphere swept onto a box", Sphere({0, 5, 0}, 0.5f), Box({0, 0, 0}, {2, 1, 2}), {0, -4, 0}, true},
        {"box swept onto a sphere", Box({0, 5, 0}, {0.5f, 0.5f, 0.5f}), Sphere({0, 0, 0}, 1), {0, -4, 0}, true},
        {"box swept beside a sphere", Box({3, 5, 0}, {0.5f, 0.5f, 0.5f}), Sphere({0, 0, 0}, 1), {0, -10, 0}, false},
        // Degenerate sizes.
        {"zero box inside a box", Box({0, 0, 0}, {0, 0, 0}), Box({0.2f, 0, 0}, {1, 1, 1}), {}, true},
        {"zero box outside a box", Box({3, 0, 0}, {0, 0, 0}), Box({0.2f, 0, 0}, {1, 1, 1}), {}, false},
        {"two zero boxes in one place", Box({1, 1, 1}, {0, 0, 0}), Box({1, 1, 1}, {0, 0, 0}), {}, true},
        {"two zero boxes apart", Box({1, 1, 1}, {0, 0, 0}), Box({1, 1, 1.5f}, {0, 0, 0}), {}, false},
        {"flat box on a box", Box({0, 1, 0}, {1, 0, 1}), Box({0, 0, 0}, {1, 1, 1}), {}, true},
        {"zero sphere in a box", Sphere({0, 0, 0}, 0), Box({0, 0, 0}, {1, 1, 1}), {}, true},
        {"negative box is its magnitude", Box({0, 0, 0}, {-1, -1, -1}), Box({1.5f, 0, 0}, {1, 1, 1}), {}, true},
        {"negative sphere is its magnitude", Sphere({0, 0, 0}, -1), Sphere({1.5f, 0, 0}, 1), {}, true},
        {"NaN box touches nothing", Box({0, 0, 0}, {NaN, 1, 1}), Box({0, 0, 0}, {1, 1, 1}), {}, false},
        {"NaN sphere touches nothing", Sphere({0, 0, 0}, NaN), Sphere({0, 0, 0}, 1), {}, false},
        {"infinite box touches nothing", Box({0, 0, 0}, {Inf, 1, 1}), Box({0, 0, 0}, {1, 1, 1}), {}, false},
        {"NaN sweep counts as none", Cube({0, 0, 0}, 0.5f), Cube({0.9f, 0, 0}, 0.5f), {NaN, 0, 0}, true},
    };
    for (const Case& c : cases)
    {
        // A marker value: without contact ShapesTouch must leave the caller's point as it was.
        Vec3 point{-7, -7, -7};
        EXPECT_EQ(ShapesTouch(c.A, c.B, c.Sweep, point), c.Touch) << c.Name;
        // Only finiteness is checked here, which matters for the zero sizes and identical centres,
        // where a normalization could divide by zero. The tests below check where the point lies.
        if (c.Touch)
            EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z)) << c.Name;
        else
            EXPECT_EQ(point, Vec3(-7, -7, -7)) << c.Name;
    }
}

TEST(ContactTest, ZeroScaleBoxIsAPointAndNeverCrashes)
{
    ColliderGeometry flat = Box({0.5f, 0, 0}, {1, 1, 1});
    // Scaling the columns to zero collapses all corners onto the centre but keeps the translation,
    // so the box becomes the point (0.5, 0, 0).
    Matrix4ScaleColumns(flat.World, {0, 0, 0});
    Vec3 point;
    // The point lies within the box from -1 to 1, then outside one that begins at x = 2, then 0.1
    // away from another box of zero size.
    EXPECT_TRUE(ShapesTouch(flat, Box({0, 0, 0}, {1, 1, 1}), {}, point));
    EXPECT_FALSE(ShapesTouch(flat, Box({3, 0, 0}, {1, 1, 1}), {}, point));
    EXPECT_FALSE(ShapesTouch(flat, Box({0.5f, 0.1f, 0}, {0, 0, 0}), {}, point));
}

TEST(ContactTest, BoxContactPointLiesOnTheOtherBox)
{
    Vec3 point;
    ASSERT_TRUE(ShapesTouch(Cube({0, 0, 0}, 0.5f), Cube({0.9f, 0, 0}, 0.5f), {}, point));
    // The second cube's near face is at 0.9 - 0.5 = 0.4. Only x is checked, because the
    // overlapping faces leave y and z open.
    EXPECT_FLOAT_EQ(point.x, 0.4f);
    ASSERT_TRUE(ShapesTouch(Sphere({0, 0, 0}, 0.2f), Sphere({0.35f, 0, 0}, 0.2f), {}, point));
    // The second sphere's near surface is at 0.35 - 0.2 = 0.15.
    EXPECT_NEAR(point.x, 0.15f, 1e-6f);
}

TEST(ContactTest, SphereContactPointLiesOnTheSecondSphereWhateverTheRadii)
{
    // Unequal radii, so a point placed with the wrong sphere's radius shows.
    Vec3 point;
    ASSERT_TRUE(ShapesTouch(Sphere({0, 0, 0}, 1), Sphere({1.1f, 0, 0}, 0.25f), {}, point));
    // 1.1 - 0.25 = 0.85 is on the second sphere, while the first sphere's surface would give 1.0.
    EXPECT_NEAR(point.x, 0.85f, 1e-6f);
    EXPECT_NEAR(point.y, 0.0f, 1e-6f);
    // The same pair in the other order: the point moves to the surface of the large sphere, now
    // the second, at x = 1.
    ASSERT_TRUE(ShapesTouch(Sphere({1.1f, 0, 0}, 0.25f), Sphere({0, 0, 0}, 1), {}, point));
    EXPECT_NEAR(point.x, 1.0f, 1e-6f);
}

// Pins exact results of the helper functions, including which corner wins a tie, so a change in
// corner order shows up here.
TEST(ContactTest, StartPointSupportAndBoundsFollowTheCorners)
{
    ColliderGeometry box = Box({1, 0, 0}, {1, 2, 3});
    Matrix4ScaleColumns(box.World, {2, 2, 2});
    // The scaled half sizes are 2, 4 and 6, and 4 + 16 + 36 = 56. The centre at x = 1 adds
    // nothing, so the radius is measured from the collider's own centre.
    EXPECT_FLOAT_EQ(BoundingRadiusSquared(box, {}), 56.0f);
    // The start corner takes -x, +y and +z: 1 - 2 = -1, then 4 and 6.
    EXPECT_EQ(StartPoint(box), Vec3(-1, 4, 6));
    EXPECT_EQ(SupportPoint(box, {1, 1, 1}, {}), Vec3(3, 4, 6));
    // Four corners tie along +z: the start corner (corner 1) is kept.
    EXPECT_EQ(SupportPoint(box, {0, 0, 1}, {}), Vec3(-1, 4, 6));
    // A sweep along the direction extends the support point, 6 + 1 = 7. One against it, as in the
    // next line, leaves the point at the unswept corner.
    EXPECT_EQ(SupportPoint(box, {0, 0, 1}, {0, 0, 1}), Vec3(-1, 4, 7));
    EXPECT_EQ(SupportPoint(box, {0, 0, 1}, {0, 0, -1}), Vec3(-1, 4, 6));
    const ColliderGeometry ball = Sphere({0, 0, 0}, 2);
    EXPECT_EQ(StartPoint(ball), Vec3(2, 0, 0));
    // The direction need not have unit length: 3 along y still gives a point at radius 2.
    EXPECT_EQ(SupportPoint(ball, {0, 3, 0}, {}), Vec3(0, 2, 0));
    // A zero direction has no farthest point, so the centre is expected instead of NaN.
    EXPECT_EQ(SupportPoint(ball, {}, {}), Vec3(0, 0, 0));
    // The squared sweep length is added to the squared radius, 4 + 1 = 5.
    EXPECT_FLOAT_EQ(BoundingRadiusSquared(ball, {0, 1, 0}), 5.0f);
}
