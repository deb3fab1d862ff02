/*
 * Decides in double precision, by direct geometry and without a simplex search, whether two shapes
 * touch. Boxes are compared by clipping the edges of each against the other, spheres by their
 * distance to a centre or a box. Each pair test demands a margin on either side of contact and
 * answers Borderline in between. Box axes must be perpendicular and of unit length, as sizes are
 * measured by projecting onto them. Nothing here keeps state, so calls may come in any order.
 */
#include "ExactContactReference.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace reference
{
namespace
{
D3 Add(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 Scale(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Stops at zero: a half size of 0.001 shrunk by 0.002 becomes a flat side, not a negative one that
// would turn the slab inside out.
RefBox Grown(RefBox box, double by)
{
    for (double& h : box.Half)
        h = std::max(0.0, h + by);
    return box;
}

// Does the segment p..q meet the solid box? Clipped against the three slabs of the box.
bool SegmentMeetsBox(D3 p, D3 q, const RefBox& box)
{
    // The part of the segment still inside all slabs so far, as fractions of p..q. From x = -3 to
    // 3 against half size 1 it shrinks to 1/3..2/3.
    double low = 0.0, high = 1.0;
    for (int i = 0; i < 3; ++i)
    {
        const double start = Dot(Sub(p, box.Centre), box.Axis[i]);
        const double step = Dot(Sub(q, p), box.Axis[i]);
        const double h = box.Half[i];
        // A segment parallel to the slab never crosses its planes, and dividing by zero would give
        // infinities or NaN. Its start alone decides.
        if (step == 0.0)
        {
            if (start < -h || start > h)
                return false;
            continue;
        }
        double t0 = (-h - start) / step, t1 = (h - start) / step;
        if (t0 > t1)
            std::swap(t0, t1);
        low = std::max(low, t0);
        high = std::min(high, t1);
        // Equality passes, so grazing at a single point counts as meeting.
        if (low > high)
            return false;
    }
    return true;
}

// Bits 0, 1 and 2 of index choose the positive side of each axis: 5 is +x, -y, +z.
D3 Corner(const RefBox& b, int index)
{
    const double sx = (index & 1) ? 1.0 : -1.0, sy = (index & 2) ? 1.0 : -1.0, sz = (index & 4) ? 1.0 : -1.0;
    return Add(b.Centre, Add(Scale(b.Axis[0], sx * b.Half[0]), Add(Scale(b.Axis[1], sy * b.Half[1]), Scale(b.Axis[2], sz * b.Half[2]))));
}

// Going only from a clear bit to a set one visits each of the 12 edges once.
bool AnyEdgeMeets(const RefBox& edges, const RefBox& solid)
{
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit) && SegmentMeetsBox(Corner(edges, i), Corner(edges, i | bit), solid))
                return true;
    return false;
}

// Both directions are needed: a large box's edges miss a small box inside it, and a plate's edges
// miss a thin rod piercing it.
bool BoxesMeet(const RefBox& a, const RefBox& b)
{
    return AnyEdgeMeets(a, b) || AnyEdgeMeets(b, a);
}

double PointSegmentDistance(D3 p, D3 a, D3 b)
{
    const D3 ab = Sub(b, a);
    const double len2 = Dot(ab, ab);
    // A flat box has edges of zero length, for which the distance to a is used.
    const double t = len2 > 0.0 ? std::clamp(Dot(Sub(p, a), ab) / len2, 0.0, 1.0) : 0.0;
    const D3 gap = Sub(p, Add(a, Scale(ab, t)));
    return std::sqrt(Dot(gap, gap));
}

// Distance from p to the solid box: 0 inside, else the nearest of the six face rectangles.
double PointBoxDistance(D3 p, const RefBox& box)
{
    const D3 rel = Sub(p, box.Centre);
    const double local[3] = {Dot(rel, box.Axis[0]), Dot(rel, box.Axis[1]), Dot(rel, box.Axis[2])};
    if (std::fabs(local[0]) <= box.Half[0] && std::fabs(local[1]) <= box.Half[1] && std::fabs(local[2]) <= box.Half[2])
        return 0.0;
    double best = std::numeric_limits<double>::infinity();
    for (int n = 0; n < 3; ++n)
        for (double side : {-1.0, 1.0})
        {
            const int u = (n + 1) % 3, v = (n + 2) % 3;
            const D3 faceCentre = Add(box.Centre, Scale(box.Axis[n], side * box.Half[n]));
            const D3 fr = Sub(p, faceCentre);
            const double cu = Dot(fr, box.Axis[u]), cv = Dot(fr, box.Axis[v]), cw = Dot(fr, box.Axis[n]);
            // When p projects into the rectangle the distance is perpendicular, otherwise the
            // nearest point is on its border.
            if (std::fabs(cu) <= box.Half[u] && std::fabs(cv) <= box.Half[v])
            {
                best = std::min(best, std::fabs(cw));
                continue;
            }
            D3 corners[4];
            int k = 0;
            for (double su : {-1.0, 1.0})
                for (double sv : {-1.0, 1.0})
                    corners[k++] = Add(faceCentre, Add(Scale(box.Axis[u], su * box.Half[u]), Scale(box.Axis[v], sv * box.Half[v])));
            // Walks around the border. In the order of filling, corners 1 and 2 would be joined by
            // a diagonal.
            const int ring[4] = {0, 1, 3, 2};
            for (int e = 0; e < 4; ++e)
                best = std::min(best, PointSegmentDistance(p, corners[ring[e]], corners[ring[(e + 1) % 4]]));
        }
    return best;
}
} // namespace

RefBox Moved(RefBox box, D3 by)
{
    box.Centre = Add(box.Centre, by);
    return box;
}

RefSphere Moved(RefSphere sphere, D3 by)
{
    sphere.Centre = Add(sphere.Centre, by);
    return sphere;
}

Verdict BoxBox(const RefBox& a, const RefBox& b, double tolerance)
{
    // The two boxes of each comparison differ in size, so that no edge of one lies exactly on a
    // face of the other (identical boxes would otherwise be decided by rounding).
    if (BoxesMeet(Grown(a, -2.0 * tolerance), Grown(b, -tolerance)))
        return Verdict::Touch;
    // At tolerance 0.001, aligned unit cubes touch up to about 0.997 between centres and are apart
    // beyond about 1.003.
    if (!BoxesMeet(Grown(a, tolerance), Grown(b, 2.0 * tolerance)))
        return Verdict::Apart;
    return Verdict::Borderline;
}

Verdict SphereBox(const RefSphere& s, const RefBox& b, double tolerance)
{
    const double distance = PointBoxDistance(s.Centre, b);
    // A sphere with a radius below 2 * tolerance can't reach Touch, even with its centre inside
    // the box.
    if (distance <= s.Radius - 2.0 * tolerance)
        return Verdict::Touch;
    if (distance > s.Radius + 2.0 * tolerance)
        return Verdict::Apart;
    return Verdict::Borderline;
}

Verdict SphereSphere(const RefSphere& a, const RefSphere& b, double tolerance)
{
    const D3 gap = Sub(a.Centre, b.Centre);
    const double distance = std::sqrt(Dot(gap, gap));
    if (distance <= a.Radius + b.Radius - 2.0 * tolerance)
        return Verdict::Touch;
    if (distance > a.Radius + b.Radius + 2.0 * tolerance)
        return Verdict::Apart;
    return Verdict::Borderline;
}
} // namespace reference
