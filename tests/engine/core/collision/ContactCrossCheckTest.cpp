// The contact test against the exact reference over thousands of random placements: boxes
// axis-aligned and rotated, cubes, spheres and mixed pairs, with and without a sweep, placed
// freely, on an integer grid, or offset along a single axis (the placements where a contact
// test built on a simplex search tends to lose the origin on a segment). No placement outside
// the reference's tolerance band may disagree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "ExactContactReference.h"
#include "engine/core/collision/ContactTest.h"

using reference::D3;
using reference::RefBox;
using reference::RefSphere;
using reference::Verdict;

namespace
{
// Given in world units. The reference leaves a pair undecided within a few multiples of this, such
// as 0.002 either side of contact for spheres.
constexpr double Tolerance = 1e-3;

// One random collider in two forms: Geometry in floats for ShapesTouch, Box and Sphere in doubles
// for the reference. Both reference forms are filled whatever the shape, and Reference picks one
// by IsSphere.
struct Placed
{
    ColliderGeometry Geometry;
    RefBox Box;
    RefSphere Sphere;
    std::string Text;
};

D3 ToD3(const Vec3& v) { return {v.x, v.y, v.z}; }

// All draws come from one generator, so a seed fixes the whole run. Adding, removing or reordering
// a draw shifts all later placements of that seed.
class Placer
{
public:
    explicit Placer(uint32_t seed) : Random(seed) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Random); }
    int Integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Random); }

    Quaternion RandomRotation()
    {
        // Four normal draws point in a uniformly random direction in four dimensions, so after
        // normalizing no rotation is favoured.
        std::normal_distribution<float> n(0.0f, 1.0f);
        Quaternion q{n(Random), n(Random), n(Random), n(Random)};
        QuaternionNormalize(q);
        return q;
    }

    // mode 0: free position; 1: integer grid; 2: along one axis only.
    Vec3 Position(int mode)
    {
        // Together with the grid sizes in Make this often gives exact face contact: centres 2
        // apart with half sizes 1 and 1 meet at distance 0, which the reference reports as
        // Borderline.
        if (mode == 1)
            return {float(Integer(-2, 2)), float(Integer(-2, 2)), float(Integer(-2, 2))};
        if (mode == 2)
        {
            Vec3 p;
            const float along = Uniform(-4.0f, 4.0f);
            // Each collider draws its own axis, so only about a third of the pairs end up offset
            // along a shared one.
            const int axis = Integer(0, 2);
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = along;
            return p;
        }
        return {Uniform(-3.0f, 3.0f), Uniform(-3.0f, 3.0f), Uniform(-3.0f, 3.0f)};
    }

    Placed Make(ColliderShape shape, bool rotated, int mode, bool atOrigin)
    {
        Placed placed;
        const Vec3 position = atOrigin ? Vec3() : Position(mode);
        const Quaternion rotation = rotated ? RandomRotation() : Quaternion();
        // One collider in three gets a scale other than 1, so unscaled sizes stay common.
        const float scale = Integer(0, 2) == 0 ? Uniform(0.5f, 2.0f) : 1.0f;
        Vec3 dims;
        // On the grid one draw sets all three half sizes to 0.5, 1 or 1.5, so even a Box is a cube
        // there.
        if (mode == 1)
            dims = Vec3(0.5f, 0.5f, 0.5f) * float(Integer(1, 3));
        else
            dims = {Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f)};
        // Cubes and spheres have a single size. The y and z draws are spent all the same, which
        // keeps the random sequence independent of the shape.
        if (shape != ColliderShape::Box)
            dims = {dims.x, dims.x, dims.x};

        Matrix4 world = Matrix4FromQuaternion(rotation);
        Matrix4ScaleColumns(world, {scale, scale, scale});
        // The translation sits in elements 3, 7 and 11, the last column of the row-major matrix.
        world.m[3] = position.x;
        world.m[7] = position.y;
        world.m[11] = position.z;
        placed.Geometry.Type = shape;
        placed.Geometry.World = world;
        placed.Geometry.Dimensions = dims;
        // World carries the scale for Dimensions, but Radius has to include it already: size 0.8
        // at scale 1.5 gives radius 1.2.
        placed.Geometry.Radius = dims.x * scale;

        placed.Box.Centre = ToD3(position);
        // These must be the directions of World's first three columns, in the order of half below,
        // or the two forms would describe different boxes.
        const Vec3 axes[3] = {QuaternionRight(rotation), QuaternionUp(rotation), QuaternionForward(rotation)};
        const float half[3] = {dims.x, dims.y, dims.z};
        for (int i = 0; i < 3; ++i)
        {
            // The reference measures half sizes as distances along these axes, so they must have
            // unit length.
            placed.Box.Axis[i] = ToD3(Vec3Normalize(axes[i]));
            placed.Box.Half[i] = double(half[i]) * scale;
        }
        placed.Sphere = {ToD3(position), double(dims.x) * scale};

        std::ostringstream text;
        text << "shape " << int(shape) << " at (" << position.x << ", " << position.y << ", " << position.z
             << ") dims (" << dims.x << ", " << dims.y << ", " << dims.z << ") scale " << scale << " q ("
             << rotation.w << ", " << rotation.x << ", " << rotation.y << ", " << rotation.z << ")";
        placed.Text = text.str();
        return placed;
    }

    std::mt19937 Random;
};

// Swaps the arguments of SphereBox so that a box can stay the first, swept body.
Verdict BoxSphere(const RefBox& box, const RefSphere& sphere, double tolerance)
{
    return reference::SphereBox(sphere, box, tolerance);
}

Verdict Reference(const Placed& a, const Placed& b, D3 sweep)
{
    // A wider band along a sweep keeps the number of sampled positions small.
    const double band = (sweep.x != 0.0 || sweep.y != 0.0 || sweep.z != 0.0) ? 4.0 * Tolerance : Tolerance;
    // Cubes take the box path. In each branch a stays first, because the sweep belongs to it.
    const bool sa = a.Geometry.IsSphere(), sb = b.Geometry.IsSphere();
    if (sa && sb)
        return reference::Swept<RefSphere, RefSphere>(a.Sphere, b.Sphere, sweep, band, &reference::SphereSphere);
    if (sa)
        return reference::Swept<RefSphere, RefBox>(a.Sphere, b.Box, sweep, band, &reference::SphereBox);
    if (sb)
        return reference::Swept<RefBox, RefSphere>(a.Box, b.Sphere, sweep, band, &BoxSphere);
    return reference::Swept<RefBox, RefBox>(a.Box, b.Box, sweep, band, &reference::BoxBox);
}

// Touch and Apart count the reference's answers, and with Borderline they add up to the number of
// pairs. Wrong counts again those decided pairs on which ShapesTouch differed.
struct Tally
{
    int Touch = 0, Apart = 0, Borderline = 0, Wrong = 0;
};

// Runs count random pairs of the given kinds and fails on every disagreement.
Tally CrossCheck(uint32_t seed, int count, ColliderShape shapeA, ColliderShape shapeB, bool rotated, bool swept)
{
    Placer placer(seed);
    Tally tally;
    for (int i = 0; i < count; ++i)
    {
        const int mode = i % 3;
        // Where b is a copy of a, shapeB is not used, so a sphere and box run also holds some
        // pairs of two spheres. Indices 9, 19 and 29 fall in modes 0, 1 and 2, so copies occur in
        // each mode.
        const Placed a = placer.Make(shapeA, rotated, mode, false);
        // Every tenth pair puts the same collider twice at one place.
        const Placed b = (i % 10 == 9) ? a : placer.Make(shapeB, rotated, mode, false);
        Vec3 sweep;
        if (swept)
            sweep = mode == 2 ? Vec3(placer.Uniform(-3.0f, 3.0f), 0.0f, 0.0f)
                              : Vec3(placer.Uniform(-2.0f, 2.0f), placer.Uniform(-2.0f, 2.0f), placer.Uniform(-2.0f, 2.0f));
        const Verdict expected = Reference(a, b, ToD3(sweep));
        // Rounding could tip such a pair either way, so ShapesTouch is not even called for it.
        if (expected == Verdict::Borderline)
        {
            ++tally.Borderline;
            continue;
        }
        Vec3 point;
        const bool touches = ShapesTouch(a.Geometry, b.Geometry, sweep, point);
        (expected == Verdict::Touch ? tally.Touch : tally.Apart) += 1;
        if (touches != (expected == Verdict::Touch))
        {
            // ADD_FAILURE does not stop the test, so one run lists all disagreements with the data
            // needed to rebuild each pair.
            ++tally.Wrong;
            ADD_FAILURE() << (touches ? "false contact" : "missed contact") << "\n  a: " << a.Text << "\n  b: " << b.Text
                          << "\n  sweep (" << sweep.x << ", " << sweep.y << ", " << sweep.z << ")";
        }
    }
    std::printf("[ tally    ] seed %u: %d touching, %d apart, %d in the band, %d wrong\n", seed, tally.Touch, tally.Apart,
                tally.Borderline, tally.Wrong);
    // The sample must hold both answers in number, or it proves little.
    EXPECT_GT(tally.Touch, count / 10);
    // With 3000 pairs, more than 300 must touch and more than 300 must be apart. Changing the size
    // or position ranges in Placer can break this.
    EXPECT_GT(tally.Apart, count / 10);
    return tally;
}
} // namespace

TEST(ContactCrossCheck, AxisAlignedBoxesAgreeWithTheExactReference)
{
    EXPECT_EQ(CrossCheck(11, 3000, ColliderShape::Box, ColliderShape::Box, false, false).Wrong, 0);
}

TEST(ContactCrossCheck, RotatedBoxesAgreeWithTheExactReference)
{
    EXPECT_EQ(CrossCheck(12, 3000, ColliderShape::Box, ColliderShape::Box, true, false).Wrong, 0);
}

TEST(ContactCrossCheck, CubesAgreeWithTheExactReference)
{
    EXPECT_EQ(CrossCheck(13, 2000, ColliderShape::Cube, ColliderShape::Cube, false, false).Wrong, 0);
}

TEST(ContactCrossCheck, SpheresAgreeWithTheExactReference)
{
    EXPECT_EQ(CrossCheck(14, 3000, ColliderShape::Sphere, ColliderShape::Sphere, false, false).Wrong, 0);
}

TEST(ContactCrossCheck, SphereAndBoxAgreeWithTheExactReference)
{
    // Both argument orders are run, since the point and the sweep treat the two colliders
    // differently.
    EXPECT_EQ(CrossCheck(15, 3000, ColliderShape::Sphere, ColliderShape::Box, true, false).Wrong, 0);
    EXPECT_EQ(CrossCheck(16, 3000, ColliderShape::Box, ColliderShape::Sphere, false, false).Wrong, 0);
}

TEST(ContactCrossCheck, SweptPairsAgreeWithTheExactReference)
{
    EXPECT_EQ(CrossCheck(17, 1500, ColliderShape::Box, ColliderShape::Box, true, true).Wrong, 0);
    EXPECT_EQ(CrossCheck(18, 1500, ColliderShape::Box, ColliderShape::Box, false, true).Wrong, 0);
    EXPECT_EQ(CrossCheck(19, 1500, ColliderShape::Sphere, ColliderShape::Sphere, false, true).Wrong, 0);
    EXPECT_EQ(CrossCheck(20, 1500, ColliderShape::Sphere, ColliderShape::Box, true, true).Wrong, 0);
    EXPECT_EQ(CrossCheck(21, 1500, ColliderShape::Box, ColliderShape::Sphere, true, true).Wrong, 0);
}
