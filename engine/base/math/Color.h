#pragma once

// Four 32-bit floats, nominally 0 to 1. Default-constructed colours are transparent black;
// every component that has a colour field sets its own default.
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    // Opaque white (1, 1, 1, 1), made on first use.
    static const Color& White();
};
