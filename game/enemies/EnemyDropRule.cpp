#include "game/enemies/EnemyDropRule.h"

#include "engine/platform/system/Random.h"
#include "game/rules/LevelGameData.h"

const char* EnemyDropRule::Choose()
{
    const float threshold =
        EnemyTuningFactor(LevelGameData::WeaponDropBaseEntry) + EnemyTuningFactor(LevelGameData::WeaponDropGrowthEntry);
    // Divided in double precision, then kept as a float, as the thresholds are.
    const float r = static_cast<float>(platform::GameRand() / static_cast<double>(platform::kGameRandMax));
    if (r <= threshold)
        return TemporaryDrops[platform::GameRand() % 4];
    if (r <= EnemyTuningFactor(LevelGameData::CoinMagnetEntry))
        return CoinMagnet;
    return nullptr;
}
