// The effect prefabs carry the parts their components look for, under the names they look for.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "game/enemies/attacks/DamageAOESphere.h"
#include "game/enemies/attacks/Enemy_AtkCue.h"
#include "game/enemies/attacks/Enemy_SFRed_AtkCue.h"
#include "game/enemies/attacks/Explosion_Debris.h"
#include "game/enemies/attacks/Explosion_RingSphere.h"
#include "game/enemies/attacks/ProjectileMortar.h"
#include "game/enemies/attacks/Proj_Wave.h"
#include "game/rules/DamageStat.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using EnemyFxContent = qwtest::ScenarioHarness;

// The table loop checks each prefab alone for its root class and named parts; the code after it
// checks what the table cannot express, such as which pivot holds which arrow.
TEST_F(EnemyFxContent, PrefabsHoldTheNamedPartsTheirComponentsUse)
{
    struct Case
    {
        const char* Prefab;
        // 0 skips the class check on the root, as for the two single debris pieces.
        uint32_t RootClass;
        // A name listed here needs a Renderer with a valid mesh, while one in Parts only has to
        // exist, so the bare pivots of AtkCue_SFRed go there.
        std::vector<std::string> Drawn; // parts with a Renderer, searched from the root
        std::vector<std::string> Parts; // other parts
    } cases[] = {
        {"Explosion_RingSphere", Explosion_RingSphere::ClassTypeId, {"exp_ring", "exp_inner", "exp_outer"}, {}},
        {"Explosion_Screws", Explosion_Debris::ClassTypeId, {}, {}},
        {"AtkCue", Enemy_AtkCue::ClassTypeId, {"Atk_Ring", "Atk_Arrow"}, {}},
        {"AtkCue_SFRed",
         Enemy_SFRed_AtkCue::ClassTypeId,
         {"Atk_Ring", "Atk_Arrow1", "Atk_Arrow2", "Atk_Arrow3"},
         {"Atk_ArrowPivot1", "Atk_ArrowPivot2", "Atk_ArrowPivot3"}},
        {"MortarShell", ProjectileMortar::ClassTypeId, {"Atk_RingS", "shellRotation"}, {"Rocket", "TargetIndicator"}},
        {"DmgSphere", DamageAOESphere::ClassTypeId, {}, {}},
        {"GroundWave", Proj_Wave::ClassTypeId, {"GroundWave"}, {}},
        {"Debris_Screw", 0, {"Debris_Screw"}, {}},
        {"Debris_Nut", 0, {"Debris_Nut"}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Prefab);
        GameObject* root = PrefabCache::Instantiate(c.Prefab);
        // Fatal, because root is used below; a failure ends the whole test and leaves the later
        // prefabs unchecked.
        ASSERT_NE(root, nullptr);
        if (c.RootClass)
        {
            EXPECT_TRUE(root->HasComponent(c.RootClass));
        }
        TransformSystem& transforms = engine->Transforms;
        for (const std::string& name : c.Drawn)
        {
            // The search begins at this case's own root, so an object made for an earlier case
            // cannot satisfy it.
            const Transform* part = transforms.FindInSubtree(root->GetTransform(), name.c_str());
            ASSERT_NE(part, nullptr) << name;
            const Renderer* look = part->GetOwner()->GetRenderer();
            ASSERT_NE(look, nullptr) << name;
            EXPECT_TRUE(look->Mesh.IsValid()) << name << ": its mesh is in its model file";
        }
        for (const std::string& name : c.Parts)
            EXPECT_NE(transforms.FindInSubtree(root->GetTransform(), name.c_str()), nullptr) << name;
        root->Destroy();
    }
    // The red cue's arrows each sit below the pivot of their number.
    GameObject* red = PrefabCache::Instantiate("AtkCue_SFRed");
    // The digit completes both names: "2" looks for Atk_ArrowPivot2, then for Atk_Arrow2 from that
    // pivot. The table's search from the root would also pass with an arrow under the wrong pivot.
    for (const char* pair : {"1", "2", "3"})
    {
        const Transform* pivot =
            engine->Transforms.FindInSubtree(red->GetTransform(), (std::string("Atk_ArrowPivot") + pair).c_str());
        ASSERT_NE(pivot, nullptr);
        EXPECT_NE(pivot->FindChild((std::string("Atk_Arrow") + pair).c_str()), nullptr) << pair;
    }
    // The damage sphere hurts the tank through its DamageStat; the blast's debris references
    // resolve to cached prefabs.
    GameObject* sphere = PrefabCache::Instantiate("DmgSphere");
    ASSERT_NE(sphere->Get<DamageStat>(), nullptr);
    EXPECT_GT(sphere->Get<DamageStat>()->ProjectileDamage, 0);
    EXPECT_NE(sphere->GetCollision3D(), nullptr);
    GameObject* screws = PrefabCache::Instantiate("Explosion_Screws");
    const auto* debris = screws->Get<Explosion_Debris>();
    ASSERT_NE(debris, nullptr);
    // Debris1 holds a hash, so it is turned back into a name to compare; the null check comes
    // first because the next line dereferences the result.
    ASSERT_NE(PrefabCache::FindNameByHash(debris->Debris1), nullptr);
    EXPECT_EQ(*PrefabCache::FindNameByHash(debris->Debris1), "Debris_Screw");
    ASSERT_NE(PrefabCache::FindNameByHash(debris->Debris2), nullptr);
    EXPECT_EQ(*PrefabCache::FindNameByHash(debris->Debris2), "Debris_Nut");
    // The class default is 0, which makes no debris, so a positive count has to come from the
    // prefab.
    EXPECT_GT(debris->SpawnNumber, 0);
}

} // namespace
