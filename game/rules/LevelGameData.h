#pragma once
// How hard the game is right now: the difficulty number and the tuning factors the enemies read
// once when they start. It is no component and never saved; it outlives every scene, so a won
// level's raise carries into the next one.

#include <cstddef>
#include <vector>

#include "engine/core/memory/Singleton.h"

class LevelGameData : public Singleton<LevelGameData>
{
public:
    static constexpr size_t TuningCount = 21;
    // The two drop entries the constructor sets once, and the one that grows with the difficulty.
    static constexpr size_t WeaponDropBaseEntry = 18;
    static constexpr size_t CoinMagnetEntry = 19;
    static constexpr size_t WeaponDropGrowthEntry = 20;
    // A win never raises past 1.9; a negative modifier never lowers below 0.1, where enemies
    // would start with no health and attack intervals would stretch past twice their length.
    static constexpr float HighestPercent = 190.0f;
    static constexpr float LowestPercent = 10.0f;

    // Difficulty 1.0, the table computed, entries 18 and 19 fixed at 0.1 and 0.9, and the
    // instance deleted by the exit callbacks unless they have already run.
    LevelGameData();

    // Entries 0 to 17 and 20 from Difficulty: s for 0, 3, 6, 9, 12, 15 and 17, s - 1 for 20,
    // 2 - s for the rest. Called after every write of Difficulty.
    void Recompute();

    // The end of a won level: the difficulty in percent plus the modifier, kept within 10..190.
    void RaiseForWin(float difficultyModifier);
    // Back to 1.0 for a new game or a return to the main menu; a retry keeps the difficulty.
    void Reset();
    // Whether a level starting now announces stronger enemies.
    bool IsAboveBase() const { return Difficulty * 100.0f > 100.0f; }

    float WeaponDropChance() const { return EnemyTuning[WeaponDropBaseEntry] + EnemyTuning[WeaponDropGrowthEntry]; }
    // A drop draw below this, and not a weapon drop, gives a coin magnet.
    float CoinMagnetThreshold() const { return EnemyTuning[CoinMagnetEntry]; }

    // Entry index of the table at difficulty s (18 and 19 are the same at every s).
    static float TuningFor(size_t index, float s);

    // The exit callback: deletes the instance.
    using Singleton::DestroyInstance;
    static void DestroyInstance(bool);

    float Difficulty = 1.0f;
    std::vector<float> EnemyTuning;
};

// One tuning factor for a reader: the instance's entry, or the entry at difficulty 1.0 when the
// instance could not be made. An index past the table gives 1 (no scaling).
float EnemyTuningFactor(size_t index);
