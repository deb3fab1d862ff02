#pragma once
// What a dying fish tank, shell-fish or sea-horse leaves behind, from the tuning table: with the
// temporary-drop chance (entry 18, 0.1, plus entry 20, difficulty - 1) one of the four temporary
// pick-ups, each equally likely; otherwise below the coin-magnet threshold (entry 19, 0.9) a coin
// magnet; otherwise nothing. At difficulty 1.0 that is about 10 % temporary drops, 80 % coin
// magnets and 10 % nothing; from difficulty 1.9 on every death drops a temporary pick-up.

class EnemyDropRule
{
public:
    static constexpr const char* TemporaryDrops[4] = {"Drop_Temp_Shield", "Drop_Temp_Fire", "Drop_Temp_Zelnnon",
                                                      "Drop_HS_MkIII"};
    static constexpr const char* CoinMagnet = "Drop_CoinMagnet";

    // The prefab name of the drop, or null for none. Draws r = GameRand() / 32767 (both
    // comparisons inclusive) and, for a temporary drop only, a second draw whose value % 4 picks
    // it.
    static const char* Choose();
};
