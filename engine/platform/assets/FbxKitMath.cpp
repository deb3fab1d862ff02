/*
 * Splits a 4x4 transform into translation, scale and quaternion, builds one from translation,
 * Euler degrees and scale, and makes the matrix that turns one signed axis system into another.
 * The basis sits in the first three columns and the translation in column 3, so the length of a
 * column is the scale along that axis. The functions share no state. Lengths, angles and the
 * quaternion are worked out in double and narrowed to float on the way out.
 */
#include "engine/platform/assets/FbxKit.h"

#include <cmath>

namespace platform
{
namespace
{

constexpr double kPi = 3.14159265358979323846;

double ColumnLength(const Matrix4& m, int c)
{
    return std::sqrt(double(m.At(0, c)) * m.At(0, c) + double(m.At(1, c)) * m.At(1, c) +
                     double(m.At(2, c)) * m.At(2, c));
}

// The pure rotation part: each of the first three columns divided by its length.
void RotationPart(const Matrix4& m, double r[3][3])
{
    for (int c = 0; c < 3; ++c)
    {
        double length = ColumnLength(m, c);
        // A column of zero length gives a zero column instead of a division by zero; the result is
        // then no longer a rotation.
        double inv = length > 0.0 ? 1.0 / length : 0.0;
        for (int row = 0; row < 3; ++row)
            r[row][c] = m.At(row, c) * inv;
    }
}

Matrix4 EulerRotation(const Vec3& degrees)
{
    const double x = degrees.x * kPi / 180.0, y = degrees.y * kPi / 180.0, z = degrees.z * kPi / 180.0;
    const double cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y);
    const double cz = std::cos(z), sz = std::sin(z);
    // Rz * Ry * Rx: x is applied first.
    Matrix4 r;
    r.At(0, 0) = float(cz * cy);
    r.At(0, 1) = float(cz * sy * sx - sz * cx);
    r.At(0, 2) = float(cz * sy * cx + sz * sx);
    r.At(1, 0) = float(sz * cy);
    r.At(1, 1) = float(sz * sy * sx + cz * cx);
    r.At(1, 2) = float(sz * sy * cx - cz * sx);
    r.At(2, 0) = float(-sy);
    r.At(2, 1) = float(cy * sx);
    r.At(2, 2) = float(cy * cx);
    return r;
}

} // namespace

Vec3 KitTranslation(const Matrix4& m)
{
    return Matrix4GetTranslation(m);
}

// Lengths carry no sign, so a mirrored matrix reports positive scales and the reflection stays in
// the columns RotationPart returns.
Vec3 KitScale(const Matrix4& m)
{
    return {float(ColumnLength(m, 0)), float(ColumnLength(m, 1)), float(ColumnLength(m, 2))};
}

// Writes x, y, z, w. The largest diagonal term picks the branch when the trace is not positive,
// which keeps the divisor s well away from zero. The identity has trace 3, so s = 4, w = 1 and the
// rest are 0.
void KitQuaternion(const Matrix4& m, float out[4])
{
    double r[3][3];
    RotationPart(m, r);
    double x, y, z, w;
    const double trace = r[0][0] + r[1][1] + r[2][2];
    if (trace > 0.0)
    {
        double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (r[2][1] - r[1][2]) / s;
        y = (r[0][2] - r[2][0]) / s;
        z = (r[1][0] - r[0][1]) / s;
    }
    else if (r[0][0] > r[1][1] && r[0][0] > r[2][2])
    {
        // Half a turn about x has the diagonal 1, -1, -1 and trace -1: s = sqrt(4) * 2 = 4, so x =
        // 1 and w = 0.
        double s = std::sqrt(1.0 + r[0][0] - r[1][1] - r[2][2]) * 2.0;
        w = (r[2][1] - r[1][2]) / s;
        x = 0.25 * s;
        y = (r[0][1] + r[1][0]) / s;
        z = (r[0][2] + r[2][0]) / s;
    }
    else if (r[1][1] > r[2][2])
    {
        double s = std::sqrt(1.0 + r[1][1] - r[0][0] - r[2][2]) * 2.0;
        w = (r[0][2] - r[2][0]) / s;
        x = (r[0][1] + r[1][0]) / s;
        y = 0.25 * s;
        z = (r[1][2] + r[2][1]) / s;
    }
    else
    {
        double s = std::sqrt(1.0 + r[2][2] - r[0][0] - r[1][1]) * 2.0;
        w = (r[1][0] - r[0][1]) / s;
        x = (r[0][2] + r[2][0]) / s;
        y = (r[1][2] + r[2][1]) / s;
        z = 0.25 * s;
    }
    out[0] = float(x);
    out[1] = float(y);
    out[2] = float(z);
    out[3] = float(w);
}

Matrix4 KitCompose(const Vec3& translation, const Vec3& eulerDegrees, const Vec3& scale)
{
    Matrix4 m = EulerRotation(eulerDegrees);
    // Scaling the columns of the rotation makes a point scaled first and rotated second.
    Matrix4ScaleColumns(m, scale);
    m.At(0, 3) = translation.x;
    m.At(1, 3) = translation.y;
    m.At(2, 3) = translation.z;
    return m;
}

// Three different axes with signs of 1 or -1 are what give the conversion one entry per row and
// column.
bool KitAxesValid(const KitAxisSystem& a)
{
    auto ok = [](int32_t axis, int32_t sign) { return axis >= 0 && axis < 3 && (sign == 1 || sign == -1); };
    return ok(a.Up, a.UpSign) && ok(a.Front, a.FrontSign) && ok(a.Coord, a.CoordSign) && a.Up != a.Front &&
           a.Up != a.Coord && a.Front != a.Coord;
}

Matrix4 KitAxisConversion(const KitAxisSystem& from, const KitAxisSystem& to)
{
    Matrix4 m;
    if (from == to || !KitAxesValid(from) || !KitAxesValid(to))
        return m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = 0.0f;
    m.At(3, 3) = 1.0f;
    // The column is the source axis and the row the target axis. With Up 2 in the source and 1 in
    // the target, z lands in y, negated if the signs differ.
    m.At(to.Coord, from.Coord) = float(to.CoordSign * from.CoordSign);
    m.At(to.Up, from.Up) = float(to.UpSign * from.UpSign);
    m.At(to.Front, from.Front) = float(to.FrontSign * from.FrontSign);
    return m;
}

int32_t KitTimeToFrame(double seconds, double framesPerSecond)
{
    // Halves round away from zero: 0.5 s at 25 frames per second is 12.5 and gives frame 13.
    return static_cast<int32_t>(std::lround(seconds * framesPerSecond));
}

} // namespace platform
