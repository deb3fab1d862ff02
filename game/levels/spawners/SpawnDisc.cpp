/*
 * Turns two random draws into a disc offset; distance grows evenly with the second, so points
 * gather towards the centre.
 */
#include "game/levels/spawners/SpawnDisc.h"

#include "engine/platform/system/Random.h"

#include <cmath>

Vec2 DrawDiscOffset(float radius)
{
    constexpr float TwoPi = 6.28318530718f;
    const float a = TwoPi * static_cast<float>(platform::GameRand()) / 32767.0f;
    const float u = static_cast<float>(platform::GameRand()) / 32767.0f;
    return Vec2(std::cos(a) * u * radius, std::sin(a) * u * radius);
}
