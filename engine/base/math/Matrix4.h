#pragma once

#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec3.h"

// 4 by 4 floats stored row by row: the element in row r and column c is m[4r + c]. Matrices act
// on column vectors (p' = M p), so A * B applies B first. An affine matrix keeps its translation
// in the last column (m[3], m[7], m[11]) and has the bottom row (0, 0, 0, 1).
//
// The camera builders (Matrix4LookTo, Matrix4PerspectiveFov, Matrix4OrthoOffCenter) are the
// exception: they are produced in the row-vector layout that the shader constants use, the
// transpose of the engine convention. The renderer multiplies them with Matrix4Product and
// transposes the result once.
struct Matrix4
{
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f,
                   0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f,
                   0.0f, 0.0f, 0.0f, 1.0f};

    // Default-constructed matrices are the identity.
    constexpr Matrix4() = default;

    constexpr float& At(int row, int col) { return m[4 * row + col]; }
    constexpr float At(int row, int col) const { return m[4 * row + col]; }

    constexpr bool operator==(const Matrix4& o) const
    {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i])
                return false;
        return true;
    }

    // The ordinary product, this * b.
    Matrix4 operator*(const Matrix4& b) const;
};

constexpr Matrix4 Matrix4Identity() { return Matrix4(); }

// Element [r][c] = sum over k of a[r][k] b[k][c]: a * b.
Matrix4 Matrix4Product(const Matrix4& a, const Matrix4& b);

// a := a * b (the left operand is replaced; a and b may be the same matrix).
void Matrix4Multiply(Matrix4& a, const Matrix4& b);

// The rotation matrix of a unit quaternion: columns QuaternionRight, QuaternionUp,
// QuaternionForward, no translation.
Matrix4 Matrix4FromQuaternion(const Quaternion& q);

// Multiplies column 0 by s.x, column 1 by s.y and column 2 by s.z (m := m * diag(s)).
void Matrix4ScaleColumns(Matrix4& matrix, const Vec3& s);

// The identity with t in the last column.
Matrix4 Matrix4Translation(const Vec3& t);

Matrix4 Matrix4Transpose(const Matrix4& matrix);

// General inverse by cofactors. Returns false when |determinant| is at most the float epsilon;
// out is then set to the identity (callers that place objects fall back to it). in and out may
// be the same matrix.
bool Matrix4Inverse(const Matrix4& in, Matrix4& out);
// The same with the output first, for callers written that way; the output is passed by
// address so that the two orders can never be mixed up silently.
bool Matrix4Inverse(Matrix4* out, const Matrix4& in);

// M p for a point (w = 1) and M d for a direction (w = 0), engine convention.
Vec3 Matrix4TransformPoint(const Matrix4& matrix, const Vec3& p);
Vec3 Matrix4TransformDirection(const Matrix4& matrix, const Vec3& d);

// The translation column.
constexpr Vec3 Matrix4GetTranslation(const Matrix4& matrix) { return {matrix.m[3], matrix.m[7], matrix.m[11]}; }

// Left-handed view matrix in the row-vector layout: z = normalize(direction),
// x = normalize(up x z), y = z x x; the stored rows are (x.x, y.x, z.x, 0), (x.y, y.y, z.y, 0),
// (x.z, y.z, z.z, 0), (-x.eye, -y.eye, -z.eye, 1).
Matrix4 Matrix4LookTo(const Vec3& eye, const Vec3& direction, const Vec3& up);

// Left-handed perspective projection, depth 0 at nearZ and 1 at farZ, in the row-vector layout:
// rows (w, 0, 0, 0), (0, h, 0, 0), (0, 0, q, 1), (0, 0, -nearZ q, 0) with h = cot(fovY / 2),
// w = h / aspect and q = farZ / (farZ - nearZ). Clip distances closer than 1e-6 take
// farZ = nearZ + 1e-3.
Matrix4 Matrix4PerspectiveFov(float fovY, float aspect, float nearZ, float farZ);

// Left-handed orthographic projection of the box l..r, b..t, n..f to x, y in -1..1 and depth
// 0..1, in the row-vector layout.
Matrix4 Matrix4OrthoOffCenter(float l, float r, float b, float t, float n, float f);

// Matrix4LookTo(eye, target - eye, up) transposed into the engine's column convention: rows
// (x, -x.eye), (y, -y.eye), (z, -z.eye), (0, 0, 0, 1).
Matrix4 Matrix4CameraView(const Vec3& eye, const Vec3& target, const Vec3& up);
