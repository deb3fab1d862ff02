/*
 * Produces a repeatable sequence of numbers from 0 to 32767 out of one shared state.
 */
#include "engine/platform/Random.h"

namespace platform
{

namespace
{
unsigned int gState = 1;
}

int GameRand()
{
    gState = gState * 214013u + 2531011u;
    return static_cast<int>((gState >> 16) & 0x7fffu);
}

void GameSRand(unsigned int seed)
{
    gState = seed;
}

}  // namespace platform
