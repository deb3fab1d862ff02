/*
 * Steps a 32-bit linear congruential state and returns its bits 16 to 30, unless a substitute
 * source is set to answer instead.
 */
#include "engine/platform/system/Random.h"

namespace platform
{

namespace
{
unsigned int gState = 1;
int (*gSource)() = nullptr;
}

int GameRand()
{
    if (gSource)
        return gSource() & kGameRandMax;
    gState = gState * 214013u + 2531011u;
    return static_cast<int>((gState >> 16) & 0x7fffu);
}

void GameSRand(unsigned int seed)
{
    gState = seed;
}

void SetGameRandSource(int (*source)())
{
    gSource = source;
}

}  // namespace platform
