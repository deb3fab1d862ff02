#pragma once

#include <cmath>

// Three 32-bit floats: points, directions, scales, Euler angles and sizes. The space is
// left-handed: +x right, +y up, +z forward.
struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};

constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

constexpr float Vec3Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr float Vec3LengthSquared(const Vec3& v) { return Vec3Dot(v, v); }
inline float Vec3Length(const Vec3& v) { return std::sqrt(Vec3Dot(v, v)); }

// a x b with the ordinary formula; for an orthonormal frame right = up x forward.
constexpr Vec3 Vec3Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Component-wise product (scales).
constexpr Vec3 Vec3Multiply(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

constexpr Vec3 Vec3Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Division by the length. A zero vector is not guarded and gives non-finite values: callers
// that can meet one test the length against MathEpsilon first.
inline Vec3 Vec3Normalize(const Vec3& v) { return v / Vec3Length(v); }

constexpr float DistanceSquared(const Vec3& a, const Vec3& b) { return Vec3LengthSquared(a - b); }

// True when every component differs by less than the float epsilon.
bool NearlyEqual(const Vec3& a, const Vec3& b);

// Normalises dir in place and replaces up by its unit component perpendicular to dir,
// normalize((dir x up) x dir). up must not be parallel to dir.
void OrthoNormalize(Vec3& dir, Vec3& up);
