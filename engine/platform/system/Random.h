#pragma once
// The game's pseudo-random generator. Its formulas divide by 32767, so it keeps the 15-bit
// generator they were tuned with rather than the C library's, whose range is far larger.
// Nothing in the game calls the C library's rand or srand.

namespace platform
{

constexpr int kGameRandMax = 32767;

// Next value in 0..kGameRandMax.
int GameRand();
// Restarts the sequence; the sequence before any call is that of seed 1.
void GameSRand(unsigned int seed);

// Test seam: while set, GameRand returns what this returns (masked to 0..kGameRandMax) and the
// generator's own sequence does not advance. Null restores the generator.
void SetGameRandSource(int (*source)());

}  // namespace platform
