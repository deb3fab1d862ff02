/*
 * Turns one difficulty number into the table of enemy factors. RaiseForWin and Reset write
 * Difficulty and then recompute the table, so the two stay in step, while EnemyTuningFactor reads
 * an entry and falls back to difficulty 1.0 when there is no instance.
 */
#include "game/rules/LevelGameData.h"

#include "engine/core/process/AppGuards.h"

LevelGameData::LevelGameData() : EnemyTuning(TuningCount, 0.0f)
{
    // Recompute skips entries 18 and 19, so they are filled separately here.
    Recompute();
    EnemyTuning[WeaponDropBaseEntry] = TuningFor(WeaponDropBaseEntry, Difficulty);
    EnemyTuning[CoinMagnetEntry] = TuningFor(CoinMagnetEntry, Difficulty);
    if (!(GetGuardFlags() & GuardFlags::ExitCallbacksRan))
        AddExitCallback(&LevelGameData::DestroyInstance);
}

void LevelGameData::Recompute()
{
    for (size_t i = 0; i < WeaponDropBaseEntry; ++i)
        EnemyTuning[i] = TuningFor(i, Difficulty);
    EnemyTuning[WeaponDropGrowthEntry] = TuningFor(WeaponDropGrowthEntry, Difficulty);
}

float LevelGameData::TuningFor(size_t index, float s)
{
    switch (index)
    {
    case WeaponDropBaseEntry: return 0.1f;
    case CoinMagnetEntry: return 0.9f;
    case WeaponDropGrowthEntry: return s - 1.0f;
    default: break;
    }
    // Health and claw speed grow with s; attack intervals and charge times shrink by 2 - s.
    const bool grows = index == 17 || index % 3 == 0;
    // At s = 1.2 entry 3 gives 1.2 and entry 4 gives 0.8; 17 is named because it is no multiple of
    // 3.
    return grows ? s : 2.0f - s;
}

void LevelGameData::RaiseForWin(float difficultyModifier)
{
    // Difficulty 1.8 with a modifier of 20 makes 200, is capped at 190 and stored as 1.9.
    float percent = Difficulty * 100.0f + difficultyModifier;
    if (percent > HighestPercent)
        percent = HighestPercent;
    // Written so that a sum that is not a number lands on the floor too.
    if (!(percent >= LowestPercent))
        percent = LowestPercent;
    Difficulty = percent * 0.01f;
    Recompute();
}

void LevelGameData::Reset()
{
    Difficulty = 1.0f;
    Recompute();
}

void LevelGameData::DestroyInstance(bool)
{
    DestroyInstance();
}

float EnemyTuningFactor(size_t index)
{
    if (index >= LevelGameData::TuningCount)
        return 1.0f;
    if (const LevelGameData* data = LevelGameData::Instance())
        return data->EnemyTuning[index];
    return LevelGameData::TuningFor(index, 1.0f);
}
