/*
 * Checks the field tables of twelve weapon and shield components by loading them all onto one
 * object and reading each one back as text. The scene text goes through the harness loader, the
 * object hands out each component by type, and FieldTexts turns it into name and value pairs that
 * are compared with a written list.
 */
#include "engine/core/objects/GameObject.h"
#include "game/player/weapons/DefenseDrop.h"
#include "game/player/weapons/DefenseShield.h"
#include "game/player/weapons/PlayerProj_Rocket.h"
#include "game/player/weapons/ShieldTransformUpdate.h"
#include "game/player/weapons/TankDefensePickUp.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/player/weapons/WeapHolderAnimation.h"
#include "game/player/weapons/WeapPickUp_UIDesc.h"
#include "game/player/weapons/WeapSHLaser.h"
#include "game/player/weapons/Weap_Drop.h"
#include "game/player/weapons/Weap_PickUp.h"
#include "game/player/weapons/Weap_PickUp_HRocketAddOn.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Fields = std::vector<std::pair<std::string, std::string>>;

using WeaponFieldTables = qwtest::ScenarioHarness;

// Read from a scene that names no fields, each class keeps its defaults; the names come in
// table order, as scene files write them.
TEST_F(WeaponFieldTables, NamesAndDefaultsInTableOrder)
{
    // No frame is stepped between this load and the comparisons, so no per-frame update can change
    // a value such as Weap_Drop's Time first.
    LoadReadable("object Fresh\n  component TankWeapPickUp\n  component Weap_Drop\n  component WeapPickUp_UIDesc\n"
                 "  component WeapHolderAnimation\n  component Weap_PickUp\n  component Weap_PickUp_HRocketAddOn\n"
                 "  component WeapSHLaser\n  component PlayerProj_Rocket\n  component DefenseDrop\n"
                 "  component TankDefensePickUp\n  component DefenseShield\n  component ShieldTransformUpdate\n");
    const GameObject* fresh = FindGameObject("Fresh");
    const Fields activeOnly{{"Active", "1"}};
    struct Case
    {
        Component* component;
        // Vector equality checks length and order as well as content, so a missing, extra or
        // swapped field fails the case.
        Fields want;
    };
    // Values are compared as text: CoolDown must read exactly "0.5", and "0.50" would fail. A
    // field added to a class needs its pair here at the same place in the order.
    const std::vector<Case> cases = {
        {fresh->Get<TankWeapPickUp>(), {{"Active", "1"}, {"WeapSpawnEffect", ""}}},
        {fresh->Get<Weap_Drop>(), {{"Active", "1"}, {"PickUp", ""}, {"Duration", "60"}, {"Time", "0"}}},
        {fresh->Get<WeapPickUp_UIDesc>(), {{"Active", "1"}, {"ImgName", ""}, {"Desc", ""}}},
        {fresh->Get<WeapHolderAnimation>(),
         {{"Active", "1"}, {"MinAlpha", "0"}, {"MaxAlpha", "1"}, {"Frequency", "2"}, {"MaxYScale", "3"}, {"DeltaYScale", "1"}}},
        {fresh->Get<Weap_PickUp>(), {{"Active", "1"}, {"Projectile", ""}, {"CoolDown", "0.5"}, {"FireGOName", ""}}},
        {fresh->Get<Weap_PickUp_HRocketAddOn>(), activeOnly},
        {fresh->Get<WeapSHLaser>(),
         {{"Active", "1"}, {"ChargeGOName", ""}, {"FireGOName", ""}, {"MaxAmmo", "20"}, {"AmmoRate", "1"}}},
        {fresh->Get<PlayerProj_Rocket>(), activeOnly},
        {fresh->Get<DefenseDrop>(), {{"Active", "1"}, {"PickUp", ""}, {"Duration", "0"}}},
        {fresh->Get<TankDefensePickUp>(), activeOnly},
        {fresh->Get<DefenseShield>(), {{"Active", "1"}, {"RegenCD", "0"}, {"RotateSpeed", "0"}}},
        {fresh->Get<ShieldTransformUpdate>(), activeOnly},
    };
    for (const Case& c : cases)
    {
        // A null component ends the whole test here, before the next line calls GetClassName
        // through it; a mere field mismatch lets the remaining classes run.
        ASSERT_NE(c.component, nullptr);
        EXPECT_EQ(FieldTexts(c.component), c.want) << c.component->GetClassName();
    }
}

} // namespace
