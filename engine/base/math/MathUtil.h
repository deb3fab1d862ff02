#pragma once

// Constants shared by the math types. The engine works in radians; degrees appear only where a
// caller asks for them. The tolerance is the 32-bit float epsilon, used for every zero test.

constexpr float MathEpsilon = 1.1920929e-7f;
constexpr float DegToRad = 0.017453292f;
constexpr float RadToDeg = 57.29578f;
constexpr float Pi = 3.14159265f;
constexpr float HalfPi = 1.5707964f;
constexpr float TwoPi = 6.2831855f;
