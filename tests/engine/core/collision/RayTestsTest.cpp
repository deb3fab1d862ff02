/*
 * Casts single rays at boxes and spheres, then builds rays from a camera and a pixel. The collider
 * cases are rows of a table run by one loop: RayCollider gives the hit flag and, on a hit, the
 * distance from the ray's origin. Two local helpers build the shapes by placing the centre in
 * World and the size in Dimensions, and three boxes get their matrix edited before they enter the
 * table. The camera tests compare the resulting origin and direction with plain trigonometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/collision/RayTests.h"

namespace
{
ColliderGeometry Box(Vec3 centre, Vec3 half)
{
    ColliderGeometry g;
    g.Type = ColliderShape::Box;
    g.World = Matrix4Translation(centre);
    g.Dimensions = half;
    return g;
}

// The radius is stored unchanged in both Dimensions and Radius, so a negative, zero or NaN value
// reaches RayCollider as given.
ColliderGeometry Sphere(Vec3 centre, float radius)
{
    ColliderGeometry g;
    g.Type = ColliderShape::Sphere;
    g.World = Matrix4Translation(centre);
    g.Dimensions = {radius, radius, radius};
    g.Radius = radius;
    return g;
}

// Distance is compared only when Hit is true; the 0 in the rows that miss is filler.
struct RayCase
{
    const char* Name;
    Ray R;
    ColliderGeometry Target;
    bool Hit;
    float Distance;
};

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST(RayTests, TableOfRays)
{
    // An eighth of a turn points an edge of the box at the ray. That edge lies sqrt(2) from the
    // centre, so the hit comes at 5 - 1.4142 = 3.5858 instead of 4.
    ColliderGeometry turned = Box({0, 0, 5}, {1, 1, 1});
    const Matrix4 spin = Matrix4FromQuaternion(QuaternionFromEuler(0, 0.785398f, 0));
    // Copying just the upper 3x3 part keeps the translation that Box stored.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            turned.World.At(i, k) = spin.At(i, k);
    // Scale lives in the matrix columns while Dimensions stay 1: the half extent becomes 3 and the
    // near face lies at 10 - 3 = 7.
    ColliderGeometry scaled = Box({0, 0, 10}, {1, 1, 1});
    Matrix4ScaleColumns(scaled.World, {3, 3, 3});
    // A zero column leaves World without an inverse, which has to end as a miss.
    ColliderGeometry singular = Box({0, 0, 10}, {1, 1, 1});
    Matrix4ScaleColumns(singular.World, {0, 1, 1});

    // Borders count as hits: the ray at x = 1 grazes a box reaching exactly to 1, and a sphere of
    // radius 1 centred at x = 1 is touched at 5. A ray that starts inside either shape misses. For
    // the sphere at x = 0.6 half the chord is sqrt(1 - 0.36) = 0.8, so the hit is at 4.2.
    const RayCase cases[] = {
        {"down onto the ground's top face", {{0, 10, 0}, {0, -1, 0}}, Box({0, -1, 0}, {50, 1, 50}), true, 10.0f},
        {"from inside the ground", {{0, -0.5f, 0}, {0, -1, 0}}, Box({0, -1, 0}, {50, 1, 50}), false, 0},
        {"ground behind the origin", {{0, 10, 0}, {0, 1, 0}}, Box({0, -1, 0}, {50, 1, 50}), false, 0},
        {"beside the box", {{5, 10, 0}, {0, -1, 0}}, Box({0, -1, 0}, {1, 1, 1}), false, 0},
        {"grazing the box's edge", {{1, 10, 0}, {0, -1, 0}}, Box({0, -1, 0}, {1, 1, 1}), true, 10.0f},
        {"turned box corner first", {{0, 0, 0}, {0, 0, 1}}, turned, true, 5.0f - 1.4142135f},
        {"scaled box", {{0, 0, 0}, {0, 0, 1}}, scaled, true, 7.0f},
        {"flat box", {{0, 10, 0}, {0, -1, 0}}, Box({0, 0, 0}, {1, 0, 1}), true, 10.0f},
        {"box that cannot be inverted", {{0, 0, 0}, {0, 0, 1}}, singular, false, 0},
        {"NaN box", {{0, 0, 0}, {0, 0, 1}}, Box({0, 0, 5}, {NaN, 1, 1}), false, 0},
        {"sphere through its centre", {{0, 0, 0}, {0, 0, 1}}, Sphere({0, 0, 5}, 1), true, 4.0f},
        {"sphere off the centre line", {{0, 0, 0}, {0, 0, 1}}, Sphere({0.6f, 0, 5}, 1), true, 5.0f - 0.8f},
        {"sphere touched at its side", {{0, 0, 0}, {0, 0, 1}}, Sphere({1, 0, 5}, 1), true, 5.0f},
        {"sphere missed", {{0, 0, 0}, {0, 0, 1}}, Sphere({1.5f, 0, 5}, 1), false, 0},
        {"sphere behind", {{0, 0, 0}, {0, 0, 1}}, Sphere({0, 0, -5}, 1), false, 0},
        {"origin inside the sphere", {{0, 0, 5.5f}, {0, 0, 1}}, Sphere({0, 0, 5}, 1), false, 0},
        {"negative radius is its magnitude", {{0, 0, 0}, {0, 0, 1}}, Sphere({0, 0, 5}, -1), true, 4.0f},
        {"zero sphere on the line", {{0, 0, 0}, {0, 0, 1}}, Sphere({0, 0, 5}, 0), true, 5.0f},
        {"NaN sphere", {{0, 0, 0}, {0, 0, 1}}, Sphere({0, 0, 5}, NaN), false, 0},
        {"zero direction", {{0, 0, 0}, {0, 0, 0}}, Sphere({0, 0, 5}, 1), false, 0},
        {"NaN direction", {{0, 0, 0}, {NaN, 0, 1}}, Box({0, 0, 5}, {1, 1, 1}), false, 0},
    };
    for (const RayCase& c : cases)
    {
        // The marker value shows that a miss leaves the caller's distance untouched.
        float distance = -123.0f;
        EXPECT_EQ(RayCollider(c.R, c.Target, distance), c.Hit) << c.Name;
        if (c.Hit)
            EXPECT_NEAR(distance, c.Distance, 1e-4f) << c.Name;
        else
            EXPECT_EQ(distance, -123.0f) << c.Name;
    }
}

TEST(RayTests, MouseRayThroughTheCentreRunsAlongTheLook)
{
    RayCamera camera;
    camera.Eye = {0, 0, -10};
    camera.Direction = {0, 0, 1};
    // Pixel (640, 360) is the middle of 1280 by 720. The ray starts on the near plane, not at the
    // eye, hence z = -10 + NearZ.
    const Ray ray = ComputeRayThroughPixel(camera, 16.0f / 9.0f, 640, 360, 1280, 720);
    EXPECT_NEAR(ray.Origin.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ray.Origin.y, 0.0f, 1e-4f);
    EXPECT_NEAR(ray.Origin.z, -10.0f + camera.NearZ, 1e-3f);
    EXPECT_NEAR(ray.Direction.z, 1.0f, 1e-5f);
}

TEST(RayTests, MouseRayAtTheTopEdgeLeavesAtHalfTheFieldOfView)
{
    RayCamera camera;
    camera.Eye = {3, 2, 1};
    camera.Direction = {1, 0, 0};
    const Ray top = ComputeRayThroughPixel(camera, 16.0f / 9.0f, 640, 0, 1280, 720);
    // Pixel row 0 is the top of the screen. Looking along +x, atan2(y, x) is the upward angle,
    // which makes FieldOfView the full vertical angle.
    EXPECT_NEAR(std::atan2(top.Direction.y, top.Direction.x), camera.FieldOfView / 2.0f, 1e-4f);
    const Ray left = ComputeRayThroughPixel(camera, 16.0f / 9.0f, 0, 360, 1280, 720);
    // Left-handed: looking along +x with +y up, the left of the screen is +z.
    EXPECT_GT(left.Direction.z, 0.0f);
    // Sideways the tangent, not the angle, grows with the aspect ratio.
    EXPECT_NEAR(left.Direction.z / left.Direction.x, std::tan(camera.FieldOfView / 2.0f) * 16.0f / 9.0f, 1e-3f);
}

TEST(RayTests, MouseRayOfABrokenCameraLooksAheadFromTheEye)
{
    RayCamera camera;
    // Equal near and far planes leave no depth range, yet the result must stay finite.
    camera.NearZ = camera.FarZ = 5.0f;
    const Ray ray = ComputeRayThroughPixel(camera, 16.0f / 9.0f, 10, 10, 1280, 720);
    EXPECT_TRUE(std::isfinite(ray.Direction.x) && std::isfinite(ray.Origin.x));
    // A screen of zero size has no pixel to convert, so the origin must be exactly the eye.
    const Ray noSize = ComputeRayThroughPixel(RayCamera{}, 16.0f / 9.0f, 10, 10, 0, 0);
    EXPECT_EQ(noSize.Origin, RayCamera{}.Eye);
}
