/*
 * Pins the conventions of the 4x4 matrix functions: row-major storage, column vectors for points
 * and directions, and a transposed row-vector layout for LookTo, the perspective and the
 * orthographic matrices. Column-form results are checked through Matrix4TransformPoint, row-form
 * ones through RowTimes. Mixing the two forms without a transpose gives wrong results, so the
 * camera tests also check how one turns into the other. Expected numbers come from hand
 * computation, or from properties such as an inverse undoing its matrix.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/math/MathUtil.h"
#include "engine/base/math/Matrix4.h"
#include "tests/engine/base/math/MathTestUtil.h"

namespace
{
// Takes the 16 values in reading order, so the element at row r and column c is values[4 * r + c].
Matrix4 FromRows(const float (&values)[16])
{
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = values[i];
    return m;
}

void ExpectMatrixNear(const Matrix4& a, const Matrix4& b, float tol = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
}

void ExpectVec3Near(const Vec3& v, const Vec3& e, float tol = 1e-5f)
{
    EXPECT_NEAR(v.x, e.x, tol);
    EXPECT_NEAR(v.y, e.y, tol);
    EXPECT_NEAR(v.z, e.z, tol);
}

// Row vector times matrix: how the shader constants' layout is applied.
void RowTimes(const float (&v)[4], const Matrix4& m, float (&out)[4])
{
    for (int c = 0; c < 4; ++c)
        out[c] = v[0] * m.At(0, c) + v[1] * m.At(1, c) + v[2] * m.At(2, c) + v[3] * m.At(3, c);
}
} // namespace

TEST(Matrix4, StorageIsRowMajorWithTranslationInTheLastColumn)
{
    const Matrix4 t = Matrix4Translation({1, 2, 3});
    EXPECT_EQ(t.m[3], 1.0f);
    EXPECT_EQ(t.m[7], 2.0f);
    EXPECT_EQ(t.m[11], 3.0f);
    EXPECT_EQ(t.At(3, 3), 1.0f);
    EXPECT_EQ(Matrix4(), Matrix4Identity());
    // A point picks up the translation, (1,1,1) + (1,2,3) = (2,3,4), while a direction ignores it
    // and comes back unchanged.
    ExpectVec3Near(Matrix4TransformPoint(t, {1, 1, 1}), {2, 3, 4});
    ExpectVec3Near(Matrix4TransformDirection(t, {1, 1, 1}), {1, 1, 1});
}

TEST(Matrix4, ProductMatchesHandComputedValues)
{
    const Matrix4 a = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const Matrix4 b = FromRows({2, 0, 1, 0, 0, 3, 0, 1, 1, 0, 4, 0, 0, 1, 0, 5});
    // The first element is row 0 of a times column 0 of b: 1*2 + 2*0 + 3*1 + 4*0 = 5. Swapping the
    // operands would give 2*1 + 0*5 + 1*9 + 0*13 = 11, so the table also fixes the order. Small
    // whole numbers are exact in float, which allows comparison without a tolerance.
    const Matrix4 expected = FromRows({5, 10, 13, 22, 17, 26, 33, 46, 29, 42, 53, 70, 41, 58, 73, 94});
    EXPECT_EQ(Matrix4Product(a, b), expected);
    EXPECT_EQ(a * b, expected);
    Matrix4 inPlace = a;
    Matrix4Multiply(inPlace, b);
    EXPECT_EQ(inPlace, expected);
    // Here the destination is also the right operand. Writing elements straight into it would
    // spoil values that later elements still need.
    Matrix4 self = a;
    Matrix4Multiply(self, self);
    EXPECT_EQ(self, Matrix4Product(a, a));
}

TEST(Matrix4, ComposedWorldMatrixIsTranslateRotateScale)
{
    const Quaternion q = QuaternionFromEuler(0.0f, HalfPi, 0.0f);
    Matrix4 m = Matrix4FromQuaternion(q);
    // Scaling the columns after the rotation is built makes the scale act first on a point, along
    // the local axes. Scaling rows instead would stretch along the world axes.
    Matrix4ScaleColumns(m, {2, 3, 4});
    m.m[3] = 10.0f;
    // Local +z scaled by 4, turned onto +x, moved by 10 along x.
    ExpectVec3Near(Matrix4TransformPoint(m, {0, 0, 1}), {14, 0, 0});
    // Local +y is the turning axis, so it is only stretched to 3 and then moved by 10 along x.
    ExpectVec3Near(Matrix4TransformPoint(m, {0, 1, 0}), {10, 3, 0});
    ExpectMatrixNear(m, Matrix4Translation({10, 0, 0}) * Matrix4FromQuaternion(q) *
                            FromRows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}));
}

TEST(Matrix4, TransposeSwapsRowsAndColumns)
{
    const Matrix4 a = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    EXPECT_EQ(Matrix4Transpose(a), FromRows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
}

// Exact inverse computed with rational arithmetic.
TEST(Matrix4, InverseOfAGeneralMatrix)
{
    const Matrix4 a = FromRows({2, 1, 0, 3, 0, 1, 4, 1, 1, 0, 2, 0, 0, 2, 1, 1});
    // Row 0 of a times column 0 of this is 2/11 - 3/22 + 0 + 21/22 = 1, as the identity needs.
    const Matrix4 expected = FromRows({1.0f / 11, -5.0f / 11, 9.0f / 11, 2.0f / 11,    //
                                       -3.0f / 22, -7.0f / 22, 3.0f / 11, 8.0f / 11,   //
                                       -1.0f / 22, 5.0f / 22, 1.0f / 11, -1.0f / 11,   //
                                       7.0f / 22, 9.0f / 22, -7.0f / 11, -4.0f / 11});
    Matrix4 inv;
    ASSERT_TRUE(Matrix4Inverse(a, inv));
    ExpectMatrixNear(inv, expected, 1e-6f);
    ExpectMatrixNear(a * inv, Matrix4Identity(), 1e-6f);

    // This overload takes the output first, as a pointer, and must agree with the other one.
    Matrix4 outFirst;
    ASSERT_TRUE(Matrix4Inverse(&outFirst, a));
    EXPECT_EQ(outFirst, inv);

    // Input and output are one object here, so the input must be fully read before any of it is
    // overwritten.
    Matrix4 aliased = a;
    ASSERT_TRUE(Matrix4Inverse(aliased, aliased));
    ExpectMatrixNear(aliased, expected, 1e-6f);
}

TEST(Matrix4, InverseOfAnAffineTransformUndoesIt)
{
    Matrix4 m = Matrix4FromQuaternion(QuaternionFromEuler(0.7f, -0.2f, 1.3f));
    // The scale differs per axis, so transposing the upper 3x3 part, which is enough to invert a
    // pure rotation, would not pass here.
    Matrix4ScaleColumns(m, {2.0f, 0.5f, 3.0f});
    m.m[3] = -4.0f;
    m.m[7] = 2.5f;
    m.m[11] = 8.0f;
    Matrix4 inv;
    ASSERT_TRUE(Matrix4Inverse(m, inv));
    const Vec3 p(1.5f, -3.0f, 0.25f);
    ExpectVec3Near(Matrix4TransformPoint(inv, Matrix4TransformPoint(m, p)), p, 1e-5f);
    // The inverse stands on the left here, while the general test multiplies it from the right; a
    // true inverse satisfies both.
    ExpectMatrixNear(inv * m, Matrix4Identity(), 1e-5f);
}

TEST(Matrix4, InverseOfAZeroScaleFailsAndGivesTheIdentity)
{
    Matrix4 m = Matrix4Translation({3, 4, 5});
    // A zero y scale clears column 1, so the determinant is zero and no inverse exists.
    Matrix4ScaleColumns(m, {1.0f, 0.0f, 1.0f});
    // Filled with nines so that an output left untouched on failure cannot pass for the identity.
    Matrix4 out = FromRows({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    EXPECT_FALSE(Matrix4Inverse(m, out));
    EXPECT_EQ(out, Matrix4Identity());
}

TEST(Matrix4, FromQuaternionColumnsAreTheQuaternionAxes)
{
    const Quaternion q = QuaternionFromEuler(-0.6f, 2.0f, 0.4f);
    const Matrix4 m = Matrix4FromQuaternion(q);
    const Vec3 r = QuaternionRight(q), u = QuaternionUp(q), f = QuaternionForward(q);
    // Column 0 is where local +x lands, column 1 local +y and column 2 local +z. They are compared
    // with == rather than a tolerance, so a change to the formula on one side only may fail here
    // through rounding alone.
    EXPECT_EQ(Vec3(m.At(0, 0), m.At(1, 0), m.At(2, 0)), r);
    EXPECT_EQ(Vec3(m.At(0, 1), m.At(1, 1), m.At(2, 1)), u);
    EXPECT_EQ(Vec3(m.At(0, 2), m.At(1, 2), m.At(2, 2)), f);
    EXPECT_EQ(Vec3(m.At(3, 0), m.At(3, 1), m.At(3, 2)), Vec3(0, 0, 0));
    EXPECT_EQ(m.At(3, 3), 1.0f);
}

TEST(Matrix4, LookToTowardPlusZPutsTheOriginAtDepthFive)
{
    // The second argument is a direction, whereas Matrix4CameraView below takes a target point.
    // The eye sits 5 behind the origin and looks along +z, so the origin gets view depth +5.
    const Matrix4 view = Matrix4LookTo({0, 0, -5}, {0, 0, 1}, {0, 1, 0});
    float out[4];
    RowTimes({0, 0, 0, 1}, view, out);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 5.0f);
    EXPECT_FLOAT_EQ(out[3], 1.0f);
    // The column form does the same for column vectors.
    const Matrix4 cam = Matrix4CameraView({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
    ExpectVec3Near(Matrix4TransformPoint(cam, {0, 0, 0}), {0, 0, 5});
}

TEST(Matrix4, CameraViewFromAnOffAxisEye)
{
    const Vec3 eye(3, 4, -2);
    const Vec3 target(-1, 0, 6);
    const Matrix4 cam = Matrix4CameraView(eye, target, {0, 1, 0});
    ExpectVec3Near(Matrix4TransformPoint(cam, eye), {0, 0, 0});
    // The target lies straight ahead, so only depth remains: the offset is (-4, -4, 8), with
    // length sqrt(96), about 9.8.
    ExpectVec3Near(Matrix4TransformPoint(cam, target), {0, 0, Vec3Length(target - eye)}, 1e-4f);
    // A point to the world's right of the line of sight lands at positive view x.
    const Vec3 dir = Vec3Normalize(target - eye);
    const Vec3 right = Vec3Normalize(Vec3Cross({0, 1, 0}, dir));
    // The offset has unit length and runs along the view's right axis, so x should be about 1. The
    // bound of 0.9 leaves room for rounding yet rejects a mirrored axis, which would give -1.
    EXPECT_GT(Matrix4TransformPoint(cam, target + right).x, 0.9f);
    EXPECT_GT(Matrix4TransformPoint(cam, eye + Vec3(0, 1, 0)).y, 0.0f);
    // LookTo is the same matrix in the row-vector layout.
    EXPECT_EQ(Matrix4LookTo(eye, target - eye, {0, 1, 0}), Matrix4Transpose(cam));
}

TEST(Matrix4, PerspectiveMapsNearToZeroAndFarToOne)
{
    const float nearZ = 0.5f, farZ = 200.0f;
    const Matrix4 proj = Matrix4PerspectiveFov(60.0f * DegToRad, 16.0f / 9.0f, nearZ, farZ);
    float out[4];
    // Depth is read only after dividing by the fourth component, as the graphics hardware does.
    // Depth runs from 0 to 1 rather than from -1 to 1.
    RowTimes({0, 0, nearZ, 1}, proj, out);
    EXPECT_NEAR(out[2] / out[3], 0.0f, 1e-6f);
    RowTimes({0, 0, farZ, 1}, proj, out);
    EXPECT_NEAR(out[2] / out[3], 1.0f, 1e-6f);
    // The top edge of the field of view maps to y = 1.
    const float d = 10.0f;
    // The 60 degrees are the full vertical angle, so the edge lies at half of it: at distance 10
    // its height is 10 * tan 30, about 5.77.
    RowTimes({0, d * std::tan(30.0f * DegToRad), d, 1}, proj, out);
    EXPECT_NEAR(out[1] / out[3], 1.0f, 1e-5f);

    // A point straight ahead goes through view then projection to the centre, inside the depth range.
    const Matrix4 viewProj = Matrix4Transpose(Matrix4Product(Matrix4LookTo({1, 2, 3}, {0, 0, 1}, {0, 1, 0}), proj));
    // LookTo and the projection are row-vector matrices, so their product applies the view first;
    // the transpose above makes it fit this column-vector call. The point is 10 in front of the
    // eye at (1,2,3), well between the near and far distances.
    const Vec3 clip = Matrix4TransformPoint(viewProj, {1, 2, 13});
    // The Vec3 result has no fourth component, so w is worked out from the bottom row.
    const float w = viewProj.At(3, 0) * 1 + viewProj.At(3, 1) * 2 + viewProj.At(3, 2) * 13 + viewProj.At(3, 3);
    EXPECT_NEAR(clip.x / w, 0.0f, 1e-6f);
    EXPECT_NEAR(clip.y / w, 0.0f, 1e-6f);
    EXPECT_GT(clip.z / w, 0.0f);
    EXPECT_LT(clip.z / w, 1.0f);
}

TEST(Matrix4, OrthoOffCenterMapsTheBoxToClipSpace)
{
    // The arguments are left, right, bottom, top, near and far. The box is centred on x = 10 and y
    // = 5, so the offset terms are tested as well as the scales.
    const Matrix4 o = Matrix4OrthoOffCenter(-10, 30, -5, 15, 1, 101);
    float out[4];
    RowTimes({-10, -5, 1, 1}, o, out);
    EXPECT_NEAR(out[0], -1.0f, 1e-6f);
    EXPECT_NEAR(out[1], -1.0f, 1e-6f);
    EXPECT_NEAR(out[2], 0.0f, 1e-6f);
    RowTimes({30, 15, 101, 1}, o, out);
    EXPECT_NEAR(out[0], 1.0f, 1e-6f);
    EXPECT_NEAR(out[1], 1.0f, 1e-6f);
    EXPECT_NEAR(out[2], 1.0f, 1e-6f);
    // An orthographic matrix leaves w at 1, which is why the values above are compared without a
    // divide.
    EXPECT_FLOAT_EQ(out[3], 1.0f);
}
