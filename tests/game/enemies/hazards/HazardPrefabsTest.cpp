/*
 * Instantiates each hazard prefab in turn and checks it against a table of object names and
 * component classes. A part renamed or stripped of a component in a prefab thus fails here, with
 * the prefab and part named in the trace, rather than as a behaviour that can't find it.
 */
#include "engine/base/HashName.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/PrefabCache.h"
#include "tests/support/EnemyFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class HazardPrefabsTest : public qwtest::EnemyFixture
{
};

// Each prefab holds, below its root, the parts its behaviour finds by name, with the
// components it takes from them.
TEST_F(HazardPrefabsTest, PrefabsHoldThePartsTheirBehavioursLookFor)
{
    struct Part
    {
        const char* Object;
        const char* Component; // a registered class name, or "" for the object alone
    };
    // An object that needs several components has one entry for each. Some names differ only in
    // case, such as LaserTower and lasertower, so keep the spelling exact.
    const std::vector<std::pair<const char*, std::vector<Part>>> prefabs = {
        {"LaserTower",
         {{"LaserTower", "LaserTowerMain"}, {"lasertower", "Animation3D"}, {"TowerShaft", "Animation3D"},
          {"laserbeam", ""}, {"laserbeams", "Collision3D"}, {"laserbeams", "Renderer"}, {"laserbeams", "DamageStat"}}},
        {"HazardTurret", {{"HazardTurret", "HazardTurret"}, {"HazardTurret", "LockOntoTarget"}}},
        {"LaserTurret",
         {{"LaserTurretBase", "LaserTurret"}, {"LaserTurretBase", "GenericHealth"}, {"LaserTurretBase", "LockOntoTarget"},
          {"Turret_Head", "LockOntoTarget"}, {"PE", "ParticleSystem"}, {"Cue_Laser", "Renderer"}, {"Laser", "DamageStat"},
          {"LaserBeam", "Renderer"}}},
        {"GroundLaserBeam", {{"GroundLaserBeam", "Collision3D"}, {"GroundLaserBeam", "DamageStat"}}},
        {"SeaUrchinBlue", {{"SeaUrchinBlue", "SeaUrchinBlue"}}},
        {"Snowball", {{"Snowball", "ProjSnowball"}, {"Snowball", "Collision3D"}, {"Snowball", "Renderer"}}},
        {"ExplosionRound5", {{"ExplosionRound5", "Explosion_RingSphere"}}},
        {"BossSeahorse",
         {{"BossSeahorse", "BossSeahorseMain"}, {"BossSeahorse", "LockOntoTarget"}, {"BossTube", "LockOntoTarget"},
          {"SeahorsePE", "Renderer"}, {"Laser", ""}, {"BossLaserBeam", "Renderer"}}},
        {"BufFish", {{"BufFish", "Enemy_BufFishMain"}, {"BufFish", "Collision3D"}}},
    };
    for (const auto& [prefab, parts] : prefabs)
    {
        SCOPED_TRACE(prefab);
        // No frame runs between this and the checks, so the parts found are not ones that a
        // behaviour added in an update.
        GameObject* root = PrefabCache::Instantiate(prefab);
        ASSERT_NE(root, nullptr);
        for (const Part& part : parts)
        {
            SCOPED_TRACE(part.Object);
            const Transform* found = root->GetTransform()->FindChild(part.Object);
            // Ends the whole test, so the prefabs after this one go unchecked, while a missing
            // component lets the loop go on.
            ASSERT_NE(found, nullptr);
            if (*part.Component)
            {
                // The component is looked up by the hash of its class name, so the table needs no
                // behaviour headers, but a misspelled name shows up as a missing component.
                EXPECT_TRUE(found->GetOwner()->HasComponent(HashName(part.Component))) << part.Component;
            }
        }
        root->Destroy();
        Step();
    }
}

} // namespace
