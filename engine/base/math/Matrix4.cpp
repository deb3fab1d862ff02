/*
 * Builds, multiplies, inverts and applies 4 x 4 matrices stored row by row, so element (row, col)
 * is m[4 * row + col]. Two conventions meet here. The rotation, translation and transform
 * functions treat vectors as columns, with the translation in m[3], m[7] and m[11]. Matrix4LookTo
 * and the two projections are laid out for row vectors, with the translation in m[12] to m[14].
 * Matrix4CameraView transposes from the second to the first; matrices of different conventions
 * must be brought to one by Matrix4Transpose before they are multiplied.
 */
#include "engine/base/math/Matrix4.h"

#include <cmath>

#include "engine/base/math/MathUtil.h"

// Rows of a times columns of b. With column vectors the product applies b first and then a, so a
// parent's matrix goes on the left.
Matrix4 Matrix4Product(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
        {
            r.m[4 * row + col] = a.m[4 * row + 0] * b.m[col] + a.m[4 * row + 1] * b.m[4 + col] +
                                 a.m[4 * row + 2] * b.m[8 + col] + a.m[4 * row + 3] * b.m[12 + col];
        }
    }
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& b) const
{
    return Matrix4Product(*this, b);
}

void Matrix4Multiply(Matrix4& a, const Matrix4& b)
{
    // The product is complete in a temporary before a is overwritten, so a and b may be the same
    // matrix.
    a = Matrix4Product(a, b);
}

// The rotated axes become the columns: right, up, forward. The elements not written here rely on a
// default Matrix4 being the identity.
Matrix4 Matrix4FromQuaternion(const Quaternion& q)
{
    const Vec3 right = QuaternionRight(q);
    const Vec3 up = QuaternionUp(q);
    const Vec3 forward = QuaternionForward(q);
    Matrix4 r;
    r.m[0] = right.x; r.m[1] = up.x; r.m[2] = forward.x;
    r.m[4] = right.y; r.m[5] = up.y; r.m[6] = forward.y;
    r.m[8] = right.z; r.m[9] = up.z; r.m[10] = forward.z;
    return r;
}

// Equals multiplying by a scale matrix on the right, so the scale acts before the rest of the
// matrix. Column 3, the translation, is left as it is.
void Matrix4ScaleColumns(Matrix4& matrix, const Vec3& s)
{
    for (int row = 0; row < 4; ++row)
    {
        matrix.m[4 * row + 0] *= s.x;
        matrix.m[4 * row + 1] *= s.y;
        matrix.m[4 * row + 2] *= s.z;
    }
}

Matrix4 Matrix4Translation(const Vec3& t)
{
    Matrix4 r;
    r.m[3] = t.x;
    r.m[7] = t.y;
    r.m[11] = t.z;
    return r;
}

Matrix4 Matrix4Transpose(const Matrix4& matrix)
{
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r.m[4 * col + row] = matrix.m[4 * row + col];
    return r;
}

// Inverts by cofactors: inv holds them already transposed, and dividing by the determinant gives
// the inverse. On failure out is the identity, so it is written in either case.
bool Matrix4Inverse(const Matrix4& in, Matrix4& out)
{
    const float* a = in.m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

    // Expands along the first row, reusing the cofactors in inv's first column.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit applies to the determinant itself, which shrinks with the cube of a uniform scale:
    // 0.01 gives 1e-6 and is inverted, 0.001 gives 1e-9 and counts as singular.
    if (std::fabs(det) <= MathEpsilon)
    {
        out = Matrix4Identity();
        return false;
    }
    const float invDet = 1.0f / det;
    // Written only after all reading is done, so in and out may be the same matrix.
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] * invDet;
    return true;
}

// Same result with the arguments the other way round; out must not be null.
bool Matrix4Inverse(Matrix4* out, const Matrix4& in)
{
    return Matrix4Inverse(in, *out);
}

// Takes w as 1 and ignores the bottom row, with no divide by w, so it suits affine matrices and
// not projections.
Vec3 Matrix4TransformPoint(const Matrix4& matrix, const Vec3& p)
{
    const float* a = matrix.m;
    return {a[0] * p.x + a[1] * p.y + a[2] * p.z + a[3],
            a[4] * p.x + a[5] * p.y + a[6] * p.z + a[7],
            a[8] * p.x + a[9] * p.y + a[10] * p.z + a[11]};
}

// Leaves out the translation. The result is not normalised: a matrix that scales by 2 doubles the
// length.
Vec3 Matrix4TransformDirection(const Matrix4& matrix, const Vec3& d)
{
    const float* a = matrix.m;
    return {a[0] * d.x + a[1] * d.y + a[2] * d.z,
            a[4] * d.x + a[5] * d.y + a[6] * d.z,
            a[8] * d.x + a[9] * d.y + a[10] * d.z};
}

// Left-handed: up (0, 1, 0) and direction (0, 0, 1) give x = (1, 0, 0). An up parallel to the
// direction makes the cross product zero and leaves no x axis.
Matrix4 Matrix4LookTo(const Vec3& eye, const Vec3& direction, const Vec3& up)
{
    const Vec3 z = Vec3Normalize(direction);
    const Vec3 x = Vec3Normalize(Vec3Cross(up, z));
    const Vec3 y = Vec3Cross(z, x);
    Matrix4 r;
    r.m[0] = x.x; r.m[1] = y.x; r.m[2] = z.x; r.m[3] = 0.0f;
    r.m[4] = x.y; r.m[5] = y.y; r.m[6] = z.y; r.m[7] = 0.0f;
    r.m[8] = x.z; r.m[9] = y.z; r.m[10] = z.z; r.m[11] = 0.0f;
    // Moves the eye to the origin: from (0, 0, -5) looking along +z, m[14] is 5, so the world
    // origin lies at depth 5.
    r.m[12] = -Vec3Dot(x, eye); r.m[13] = -Vec3Dot(y, eye); r.m[14] = -Vec3Dot(z, eye); r.m[15] = 1.0f;
    return r;
}

Matrix4 Matrix4PerspectiveFov(float fovY, float aspect, float nearZ, float farZ)
{
    // The cotangent of half the angle: 90 degrees gives 1. The angle is in radians.
    const float h = std::cos(fovY * 0.5f) / std::sin(fovY * 0.5f);
    const float w = h / aspect;
    // Equal clip distances would divide by zero; the projection then takes a far plane just
    // beyond the near one.
    if (std::fabs(farZ - nearZ) < 1e-6f)
        farZ = nearZ + 1e-3f;
    // Maps depth to 0 at the near plane and 1 at the far one. With near 1 and far 101, q is 1.01,
    // and z = 101 gives (102.01 - 1.01) / 101 = 1, the divisor being the view z that m[11] copies
    // into w.
    const float q = farZ / (farZ - nearZ);
    Matrix4 r;
    r.m[0] = w;
    r.m[5] = h;
    r.m[10] = q;
    r.m[11] = 1.0f;
    r.m[14] = -nearZ * q;
    r.m[15] = 0.0f;
    return r;
}

Matrix4 Matrix4OrthoOffCenter(float l, float r, float b, float t, float n, float f)
{
    Matrix4 o;
    o.m[0] = 2.0f / (r - l);
    o.m[5] = 2.0f / (t - b);
    o.m[10] = 1.0f / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -n / (f - n);
    return o;
}

Matrix4 Matrix4CameraView(const Vec3& eye, const Vec3& target, const Vec3& up)
{
    // The target must differ from the eye, or there is no direction to look in.
    return Matrix4Transpose(Matrix4LookTo(eye, target - eye, up));
}
