#pragma once

#include "engine/base/math/Vec3.h"

// An exact, slow reference for contact tests, written independently of the engine's: boxes
// meet when an edge of one passes through the other (which also covers a corner inside the
// other, and containment); a sphere meets a box when its centre is inside or within the radius
// of one of the six face rectangles. Everything runs in double.
//
// A box here is a centre, three orthonormal axes and three non-negative half extents (scale
// already applied). The verdict carries a tolerance band: Touch when the shapes still meet
// after shrinking both by tolerance or more, Apart when they still miss after growing both,
// Borderline in between (a test skips those: float rounding may go either way there).
namespace reference
{
struct D3
{
    double x = 0.0, y = 0.0, z = 0.0;
};

struct RefBox
{
    D3 Centre;
    D3 Axis[3];
    double Half[3] = {0.0, 0.0, 0.0};
};

struct RefSphere
{
    D3 Centre;
    double Radius = 0.0;
};

enum class Verdict
{
    Touch,
    Apart,
    Borderline,
};

Verdict BoxBox(const RefBox& a, const RefBox& b, double tolerance);
Verdict SphereBox(const RefSphere& s, const RefBox& b, double tolerance);
Verdict SphereSphere(const RefSphere& a, const RefSphere& b, double tolerance);

// Shape a moved by sweep: Touch when some sampled position along the sweep touches, Apart when
// every sampled position is apart (the samples are close enough that the band covers the gaps).
template <typename A, typename B>
Verdict Swept(A a, const B& b, D3 sweep, double tolerance, Verdict (*test)(const A&, const B&, double));

// The reference's own shape moves.
RefBox Moved(RefBox box, D3 by);
RefSphere Moved(RefSphere sphere, D3 by);
} // namespace reference

#include "ExactContactReference.inl"
