#include "engine/core/collision/ContactTest.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The arithmetic runs in double: the separating axes of nearly parallel edges are short cross
// products, and float rounding there could invent a gap between boxes that overlap.
namespace
{
struct V3
{
    double x = 0.0, y = 0.0, z = 0.0;
};

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Len2(V3 a) { return Dot(a, a); }
V3 ToV3(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 ToVec3(V3 v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }

// A box as its centre and the three half-edge vectors (matrix columns times the half extents),
// plus three independent edge directions for the candidate axes. A column that a zero scale
// collapsed is replaced by a direction perpendicular to the others: extra axes can only prove
// separation, never hide it, and the collapsed box has no extent along them.
struct Box
{
    V3 Centre;
    V3 Half[3];
    V3 Edge[3];
};

V3 AnyPerpendicular(V3 v)
{
    const V3 other = std::fabs(v.x) < 0.6 ? V3{1.0, 0.0, 0.0} : V3{0.0, 1.0, 0.0};
    return Cross(v, other);
}

void CompleteEdges(V3 e[3])
{
    constexpr double tiny = 1e-18;
    if (Len2(e[0]) <= tiny)
        e[0] = Len2(e[1]) > tiny ? AnyPerpendicular(e[1]) : (Len2(e[2]) > tiny ? AnyPerpendicular(e[2]) : V3{1.0, 0.0, 0.0});
    if (Len2(Cross(e[0], e[1])) <= tiny * Len2(e[0]) * std::max(Len2(e[1]), 1.0))
        e[1] = AnyPerpendicular(e[0]);
    const V3 n = Cross(e[0], e[1]);
    if (std::fabs(Dot(n, e[2])) <= 1e-9 * std::sqrt(Len2(n) * std::max(Len2(e[2]), 1e-300)) || Len2(e[2]) <= tiny)
        e[2] = n;
}

Box MakeBox(const ColliderGeometry& c)
{
    Box box;
    box.Centre = ToV3(c.Centre());
    const double dims[3] = {std::fabs(c.Dimensions.x), std::fabs(c.Dimensions.y), std::fabs(c.Dimensions.z)};
    for (int i = 0; i < 3; ++i)
    {
        const V3 column{c.World.At(0, i), c.World.At(1, i), c.World.At(2, i)};
        box.Edge[i] = column;
        box.Half[i] = column * dims[i];
    }
    CompleteEdges(box.Edge);
    return box;
}

double ProjectedRadius(const Box& box, V3 axis)
{
    return std::fabs(Dot(box.Half[0], axis)) + std::fabs(Dot(box.Half[1], axis)) + std::fabs(Dot(box.Half[2], axis));
}

// Farthest point of b's corners along direction, ties to the earlier corner of the fixed order.
V3 DeepestCorner(const Box& b, V3 direction)
{
    static constexpr double signs[8][3] = {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1},
                                           {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}};
    V3 kept;
    double keptDot = -std::numeric_limits<double>::infinity();
    for (const auto& s : signs)
    {
        const V3 corner = b.Centre + b.Half[0] * s[0] + b.Half[1] * s[1] + b.Half[2] * s[2];
        const double dot = Dot(corner, direction);
        if (dot > keptDot)
        {
            kept = corner;
            keptDot = dot;
        }
    }
    return kept;
}

bool BoxesTouch(const Box& a, const Box& b, V3 sweep, Vec3& point)
{
    V3 axes[21];
    int count = 0;
    const bool swept = Len2(sweep) > 0.0;
    auto add = [&](V3 axis) {
        if (Len2(axis) > 0.0)
            axes[count++] = axis;
    };
    for (int i = 0; i < 3; ++i)
    {
        add(Cross(a.Edge[(i + 1) % 3], a.Edge[(i + 2) % 3]));
        add(Cross(b.Edge[(i + 1) % 3], b.Edge[(i + 2) % 3]));
        if (swept)
        {
            add(Cross(sweep, a.Edge[i]));
            add(Cross(sweep, b.Edge[i]));
        }
        for (int j = 0; j < 3; ++j)
            add(Cross(a.Edge[i], b.Edge[j]));
    }

    double leastDepth = std::numeric_limits<double>::infinity();
    V3 towardA{1.0, 0.0, 0.0};
    for (int k = 0; k < count; ++k)
    {
        const V3 axis = axes[k];
        const double ca = Dot(a.Centre, axis), cb = Dot(b.Centre, axis), s = Dot(sweep, axis);
        const double ra = ProjectedRadius(a, axis), rb = ProjectedRadius(b, axis);
        const double aLow = ca - ra + std::min(0.0, s), aHigh = ca + ra + std::max(0.0, s);
        const double bLow = cb - rb, bHigh = cb + rb;
        if (aLow > bHigh || bLow > aHigh)
            return false;
        const double length = std::sqrt(Len2(axis));
        const double up = (aHigh - bLow) / length, down = (bHigh - aLow) / length;
        if (std::min(up, down) < leastDepth)
        {
            leastDepth = std::min(up, down);
            towardA = up < down ? axis * -1.0 : axis;
        }
    }
    point = ToVec3(DeepestCorner(b, towardA));
    return true;
}

// Squared distance from the segment p + t d (t in 0..1) to the box of half extents h about the
// origin, in the box's own orthonormal frame; boxPoint and t receive the closest pair. The
// distance is convex and piecewise quadratic in t, with pieces split where the segment crosses
// a face plane, so the minimum of each piece is the minimum overall.
double SegmentBoxDistance2(V3 p, V3 d, V3 h, V3& boxPoint, double& tBest)
{
    const double pv[3] = {p.x, p.y, p.z}, dv[3] = {d.x, d.y, d.z}, hv[3] = {h.x, h.y, h.z};
    double cuts[8] = {0.0, 1.0};
    int cutCount = 2;
    for (int i = 0; i < 3; ++i)
        for (double bound : {-hv[i], hv[i]})
            if (dv[i] != 0.0)
            {
                const double t = (bound - pv[i]) / dv[i];
                if (t > 0.0 && t < 1.0)
                    cuts[cutCount++] = t;
            }
    // Insertion sort: at most eight values (and std::sort here trips a false array-bounds warning).
    for (int i = 1; i < cutCount; ++i)
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);

    auto distanceAt = [&](double t, V3& closest) {
        double q[3], c[3], sum = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            q[i] = pv[i] + t * dv[i];
            c[i] = std::clamp(q[i], -hv[i], hv[i]);
            sum += (q[i] - c[i]) * (q[i] - c[i]);
        }
        closest = {c[0], c[1], c[2]};
        return sum;
    };

    double best = distanceAt(0.0, boxPoint);
    tBest = 0.0;
    for (int k = 0; k + 1 < cutCount; ++k)
    {
        const double t0 = cuts[k], t1 = cuts[k + 1], mid = 0.5 * (t0 + t1);
        double qa = 0.0, qb = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            const double q = pv[i] + mid * dv[i];
            const double bound = q > hv[i] ? hv[i] : (q < -hv[i] ? -hv[i] : q);
            if (bound != q)
            {
                qa += dv[i] * dv[i];
                qb += 2.0 * dv[i] * (pv[i] - bound);
            }
        }
        const double t = qa > 0.0 ? std::clamp(-qb / (2.0 * qa), t0, t1) : t0;
        for (double candidate : {t, t1})
        {
            V3 closest;
            const double value = distanceAt(candidate, closest);
            if (value < best)
            {
                best = value;
                boxPoint = closest;
                tBest = candidate;
            }
        }
    }
    return best;
}

// The sphere's centre sweeps from start along sweep; the box is b.
bool SphereSegmentTouchesBox(V3 start, V3 sweep, double radius, const Box& box, Vec3& point)
{
    V3 axis[3];
    double half[3];
    for (int i = 0; i < 3; ++i)
    {
        const double length = std::sqrt(Len2(box.Half[i]));
        axis[i] = length > 0.0 ? box.Half[i] * (1.0 / length) : box.Edge[i] * (1.0 / std::sqrt(Len2(box.Edge[i])));
        half[i] = length;
    }
    const V3 rel = start - box.Centre;
    const V3 p{Dot(rel, axis[0]), Dot(rel, axis[1]), Dot(rel, axis[2])};
    const V3 d{Dot(sweep, axis[0]), Dot(sweep, axis[1]), Dot(sweep, axis[2])};
    V3 local;
    double t = 0.0;
    const double distance2 = SegmentBoxDistance2(p, d, {half[0], half[1], half[2]}, local, t);
    if (!(distance2 <= radius * radius))
        return false;
    point = ToVec3(box.Centre + axis[0] * local.x + axis[1] * local.y + axis[2] * local.z);
    return true;
}
} // namespace

bool ShapesTouch(const ColliderGeometry& a, const ColliderGeometry& b, const Vec3& sweepIn, Vec3& point)
{
    if (!a.IsUsable() || !b.IsUsable())
        return false;
    V3 sweep = ToV3(sweepIn);
    if (!std::isfinite(sweep.x) || !std::isfinite(sweep.y) || !std::isfinite(sweep.z))
        sweep = {};

    if (a.IsSphere() && b.IsSphere())
    {
        const V3 ca = ToV3(a.Centre()), cb = ToV3(b.Centre());
        const double s2 = Len2(sweep);
        const double t = s2 > 0.0 ? std::clamp(Dot(cb - ca, sweep) / s2, 0.0, 1.0) : 0.0;
        const V3 nearest = ca + sweep * t;
        const double reach = std::fabs(double(a.Radius)) + std::fabs(double(b.Radius));
        const V3 gap = nearest - cb;
        if (!(Len2(gap) <= reach * reach))
            return false;
        const double length = std::sqrt(Len2(gap));
        point = ToVec3(length > 0.0 ? cb + gap * (std::fabs(double(b.Radius)) / length) : cb);
        return true;
    }
    if (a.IsSphere())
        return SphereSegmentTouchesBox(ToV3(a.Centre()), sweep, std::fabs(double(a.Radius)), MakeBox(b), point);
    if (b.IsSphere())
    {
        // a box swept by s touches a sphere exactly when the sphere swept by -s touches the box.
        Vec3 onA;
        if (!SphereSegmentTouchesBox(ToV3(b.Centre()), sweep * -1.0, std::fabs(double(b.Radius)), MakeBox(a), onA))
            return false;
        point = b.Centre();
        const V3 toA = ToV3(onA) - ToV3(b.Centre());
        const double length = std::sqrt(Len2(toA));
        if (length > std::fabs(double(b.Radius)) && length > 0.0)
            point = ToVec3(ToV3(b.Centre()) + toA * (std::fabs(double(b.Radius)) / length));
        else if (length > 0.0)
            point = onA;
        return true;
    }
    return BoxesTouch(MakeBox(a), MakeBox(b), sweep, point);
}
