/*
 * Finds where a ray enters a sphere or box, and turns a mouse pixel into a world ray. Both shape
 * tests reject unusable input first and write distance just before returning true, so the caller's
 * earlier value survives a miss. RayCollider chooses between them by shape. ComputeRayThroughPixel
 * prepares a ray from the eye up front and returns it when a later step fails.
 */
#include "engine/core/collision/RayTests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
bool IsFinite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The length test also guards the divisions by the squared length in RaySphere.
bool UsableRay(const Ray& ray)
{
    return IsFinite(ray.Origin) && IsFinite(ray.Direction) && Vec3LengthSquared(ray.Direction) > 0.0f;
}
} // namespace

bool RaySphere(const Ray& ray, const ColliderGeometry& collider, float& distance)
{
    if (!UsableRay(ray) || !collider.IsUsable())
        return false;
    // Solved as |origin + t dir - centre|^2 = r^2 for the nearer root; the centre's distance from
    // the ray line comes from the dot products, so a ray through the centre is no special case.
    const double radius = std::fabs(double(collider.Radius));
    const Vec3 toCentre = collider.Centre() - ray.Origin;
    const double dd = Vec3Dot(ray.Direction, ray.Direction);
    // The parameter t of the ray's point nearest the centre; dividing by dd keeps it in units of
    // the direction's length.
    const double along = Vec3Dot(ray.Direction, toCentre) / dd;
    if (along < 0.0)
        return false;
    const double closest2 = Vec3LengthSquared(toCentre) - along * along * dd;
    // Rounding can push closest2 slightly below zero for a ray through the centre; clamping keeps
    // inside at most the squared radius.
    const double inside = radius * radius - std::max(0.0, closest2);
    if (closest2 > radius * radius || inside < 0.0)
        return false;
    // Steps back from the nearest point by half the chord. With a unit direction along z, centre
    // (3, 0, 10) and radius 5: along 10, closest2 9, inside 16, so t = 10 - 4 = 6. An origin
    // inside the sphere gives a negative t.
    const double t = along - std::sqrt(inside / dd);
    if (t < 0.0)
        return false;
    distance = static_cast<float>(t);
    return true;
}

bool RayBox(const Ray& ray, const ColliderGeometry& collider, float& distance)
{
    if (!UsableRay(ray) || !collider.IsUsable())
        return false;
    Matrix4 inverse;
    if (!Matrix4Inverse(collider.World, inverse))
        return false;
    const Vec3 o = Matrix4TransformPoint(inverse, ray.Origin);
    // Left unnormalised, so t means the same in both frames: under a scale of 2, a start 10 away
    // becomes 5 and a unit direction 0.5.
    const Vec3 d = Matrix4TransformDirection(inverse, ray.Direction);
    const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
    const float half[3] = {std::fabs(collider.Dimensions.x), std::fabs(collider.Dimensions.y),
                           std::fabs(collider.Dimensions.z)};
    // Slabs: the entry point is the last of the three entries, the exit the first exit.
    double enter = -std::numeric_limits<double>::infinity();
    double leave = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i)
    {
        // A ray parallel to this pair of faces never crosses them, and dividing by zero could give
        // NaN; it misses unless it starts between them, faces included.
        if (dir[i] == 0.0f)
        {
            if (origin[i] < -half[i] || origin[i] > half[i])
                return false;
            continue;
        }
        double t0 = (-half[i] - double(origin[i])) / dir[i];
        double t1 = (half[i] - double(origin[i])) / dir[i];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    // Entering one slab after leaving another is a miss; a negative entry means the origin is
    // inside or past the box.
    if (enter > leave || enter < 0.0)
        return false;
    distance = static_cast<float>(enter);
    return true;
}

bool RayCollider(const Ray& ray, const ColliderGeometry& collider, float& distance)
{
    return collider.IsSphere() ? RaySphere(ray, collider, distance) : RayBox(ray, collider, distance);
}

Ray ComputeRayThroughPixel(const RayCamera& camera, float aspect, float mouseX, float mouseY, float width, float height)
{
    Ray fallback{camera.Eye, camera.Direction};
    if (Vec3LengthSquared(camera.Direction) > 0.0f)
        fallback.Direction = Vec3Normalize(camera.Direction);
    // Written as negated comparisons so that NaN sizes also take the fallback.
    if (!(width > 0.0f) || !(height > 0.0f))
        return fallback;
    const Matrix4 view = Matrix4CameraView(camera.Eye, camera.Eye + camera.Direction, camera.Up);
    const Matrix4 projection = Matrix4Transpose(Matrix4PerspectiveFov(camera.FieldOfView, aspect, camera.NearZ, camera.FarZ));
    Matrix4 inverse;
    if (!Matrix4Inverse(projection * view, inverse))
        return fallback;
    // Maps pixels to -1..1 with y turned upwards: in 800 x 600, pixel (600, 150) becomes (0.5,
    // 0.5).
    const float x = 2.0f * mouseX / width - 1.0f;
    const float y = 1.0f - 2.0f * mouseY / height;
    auto unproject = [&](float depth, Vec3& out) {
        const float v[4] = {x, y, depth, 1.0f};
        float r[4] = {};
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r[row] += inverse.At(row, k) * v[k];
        // The division by the fourth component undoes the perspective; zero has no finite point.
        if (r[3] == 0.0f)
            return false;
        out = {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
        return true;
    };
    Vec3 nearPoint, farPoint;
    if (!unproject(0.0f, nearPoint) || !unproject(1.0f, farPoint))
        return fallback;
    const Vec3 direction = farPoint - nearPoint;
    if (!(Vec3LengthSquared(direction) > 0.0f) || !IsFinite(direction) || !IsFinite(nearPoint))
        return fallback;
    return {nearPoint, Vec3Normalize(direction)};
}
