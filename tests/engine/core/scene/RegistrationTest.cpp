/*
 * Checks the tables that tie names to ids: the component registry, the system table and the event
 * keys. In each, an id must equal the hash of a name, so that names written in data and ids used
 * in code meet at the same entry. The registry is walked entry by entry against a fixed list of
 * class names, the system table is followed from index to id and back, and the event keys are
 * rebuilt from their type name and code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/events/EventKeys.h"
#include "engine/base/HashName.h"
#include "engine/core/components/SystemTable.h"

namespace
{

// Every component class the game has, spelt as scene files name it.
const std::set<std::string> GameClasses = {
    "Audio", "Collision3D", "Event", "RigidBody", "Transform", "Animation3D", "Camera", "Light",
    "ParticleSystem", "Renderer", "BasicRocket", "Buyable", "CoinInterface", "CoinMagnet", "DefenseDrop",
    "DefenseShield", "PlayerProj_Rocket", "ScenePlayerDataManager", "ShieldAnimation",
    "ShieldTransformUpdate", "ShopItem", "TankCamera", "TankCameraIso", "TankController", "TankControllerIso",
    "TankDefensePickUp", "TankDestruction", "TankHoldItem", "TankOrientation", "TankPickUpInterface",
    "TankWeapPickUp", "WeapHolderAnimation", "WeapPickUp_UIDesc", "WeapSHLaser", "Weap_Drop", "Weap_PickUp",
    "Weap_PickUp_HRocketAddOn", "BossSeahorseMain", "DamageAOESphere", "DamageStat", "EH_LaserGround",
    "BossDemoActivator", "Enemy_AtkCue", "Enemy_BufFishMain", "Enemy_Roenin_Gun", "Enemy_Roenin_HpGUI", "Enemy_Roenin_Laser",
    "Enemy_Roenin_Main", "Enemy_Roenin_Rocket", "Enemy_Roenin_Rocketpod", "Enemy_Roenin_ScriptedData",
    "Enemy_SFRed_AtkCue", "Enemy_Special_MedBot", "Explosion_Debris", "Explosion_RingSphere",
    "FishTankDestruct", "FishTankMain", "FishTankRedMain", "FishTankRedSubCollider", "FishTankRedWeap",
    "FishTankSCSubCollider", "FishTankShopCustom", "FishTankWeap", "GenericEffectStatus", "GenericHealth",
    "GenericStatsChange", "HazardTurret", "HeliSharkMain", "HeliSharkRedMain", "HeliSharkRedWeap",
    "HeliSharkRise", "HeliSharkWeap", "LaserTowerMain", "LaserTurret", "ProjSnowball", "Proj_Wave",
    "ProjectileMortar", "SeaUrchinBlue", "SeahorseLaser", "SeahorseMain", "ShellFishMain", "ShellFishRedMain",
    "ShellFishRedSubCollider", "ShellFishRedWeap", "ShellFishWeap", "ArenaTile", "BladeSpinner", "BossGate",
    "BossLevel", "ChanceSubCompActivator", "CheckPointSystem", "Collapsible", "DebugKeyToLoadScene",
    "Destructible", "HeaterField", "LaserArenaTrigger", "LaserEvent", "LevelMapGenerator",
    "LevelMgr_SpinnyLazer", "LevelPicker", "LoadScene", "Lvl3ExitTransition", "Lvl3_LevelMgr",
    "PrefabInstantiator", "PreloadPrefab", "ProtoSpawner", "RandomSpawnInChild", "SceneTransitionFadeIn",
    "ShieldFlicker", "SpawnTrigger", "StandardElevator", "StandardGate", "StandardGateTarget",
    "StandardLvlMgr", "SwitchLvl2", "SwitchOpenerLvl2", "TimedColliderActivator", "ToggleGUICursor",
    "ToggleGameObject", "TriggerSpawner", "WaitChildren", "AreaClearScenario", "AreaScenario",
    "AreaTrackerScenario", "BossSwitchScenario", "BuyBossScenario", "ChangeBGMScenario", "CinematicScenario",
    "EnemyWaveScenario", "EventCounterScenario", "FadeScenario", "GateScenario", "HotspotSpawnScenario",
    "KeyboardScenario", "LaserTowerScenario", "LoadSceneScenario", "MainCameraScenario", "MultiEventScenario",
    "NarrativeScenario", "PlayerScenario", "PreBossScenario", "QuestLogScenario", "RandomiseScenario",
    "RelativeShiftScenario", "RendererScenario", "TelePlayerInScenario", "TelePlayerOutScenario",
    "TeleportScenario", "TimerScenario", "ToggleObjectScenario", "TransformScenario", "TriggerScenario",
    "Bobble", "CamLookAt", "CamManipulator", "CamRotateAroundPivot", "CamRotator", "CamShaker",
    "CamTranslator", "CameraShake", "CameraSwitchTest", "CustCurs", "EffectExplosionMush",
    "EffectExplosionRound", "Effect_Fade", "Effect_Flame", "Effect_FlameRing", "Effect_HoverSmoke",
    "Effect_UVScroller", "EndingSceneAnim", "EndingSongLyrics", "FOVChanger", "FadeGUIImage", "FadeLogo",
    "FirstPersonFreeFly", "FishTankSubCollider", "FlyIn", "GUITest", "GUI_Timer", "GroundScroller",
    "HarrowfieldSplash", "HeliSharkBlade", "LockOntoTarget", "LookAtObj", "MM_TankController",
    "MM_TriggerSpawnPt", "MainMenuMgr", "MainMenuTileGenerator", "MainMenuTileMgr", "MenuFishTank",
    "MenuHeliShark", "MenuHeliSharkSpawn", "MenuOrbitCam", "MoveFrontAndBack", "ObjMoverWorldFrame",
    "ObjectBoxRepeater", "ObjectScrollRepeat", "ParentIDSequencer", "RandomRotateOnAwake", "RotateByAxis",
    "RotateTest", "ScaleWithY", "ShellFishSubCollider", "StaticObj", "SubCompCollider", "TimedDestroy",
    "UI_CursorExtendedUI", "UI_InteractionNotification", "UI_Narrative", "UI_Narrative_Overlay",
    "UI_Questlog", "UI_Warning_Notification", "WakeMove", "WaypointFollower", "Weap_PickUp_Rocket",
};

// The comparison runs one way: a registered class must be in the list, but a listed class may be
// unregistered. Only the engine classes named further down are required to be present.
TEST(Registration, EveryRegisteredClassIsAGameClassUnderTheHashOfItsName)
{
    // Guards the list against accidental edits. A set drops duplicates, so a name entered twice
    // does not raise the size and a misplaced copy cannot hide a lost name.
    ASSERT_EQ(GameClasses.size(), 215u);
    std::set<std::string> registered;
    for (const auto& [id, info] : ComponentRegistry::Entries())
    {
        // Must stop the test here, since building a std::string from a null pointer is undefined.
        ASSERT_NE(info.ClassName, nullptr);
        const std::string name = info.ClassName;
        // Recorded before the probes are skipped, so they appear in the listing at the end too.
        registered.insert(name);
        // The registry's key is recomputed from the name. A class registered under one spelling
        // with the id of another would not be found by the hash of its name.
        EXPECT_EQ(id, HashName(std::string_view(name))) << name;
        // The id is held twice, as the key and inside the entry, and both copies must agree.
        EXPECT_EQ(info.TypeId, id) << name;
        // This test's own probes are the only classes outside the game's list.
        if (name.rfind("Scene", 0) == 0 && name.find("Probe") != std::string::npos)
            continue;
        // Catches a class that was added or renamed without updating the list; the message names
        // it.
        EXPECT_TRUE(GameClasses.count(name)) << name << " is not a class of the game";
    }
    // The loop above would also pass on an empty registry. These eight names make sure that
    // registration really took place.
    for (const char* engineClass :
         {"Transform", "Audio", "Collision3D", "RigidBody", "Event", "Camera", "Light", "LoadScene"})
        EXPECT_TRUE(registered.count(engineClass)) << engineClass << " is not registered";
    // The set is ordered, so the listing comes out sorted whatever order the classes registered
    // in. It is stored as a property in the test report, for reading rather than checking.
    std::string listing;
    for (const std::string& name : registered)
        listing += name + " ";
    RecordProperty("RegisteredClasses", listing);
}

// Follows each index to its type id, from there to the registry entry, and back to the index, so
// the two tables cannot disagree about these classes unnoticed.
TEST(Registration, EngineClassIdsMatchTheSystemTable)
{
    for (int32_t index : {3, 4, 5, 8, 10})
    {
        const ComponentTypeInfo* info = ComponentRegistry::Find(SystemTable::TypeId(index));
        // An id without a registered class ends the test, because the next line reads through the
        // pointer.
        ASSERT_NE(info, nullptr) << index;
        EXPECT_EQ(SystemTable::IndexOfTypeId(info->TypeId), index) << info->ClassName;
    }
    // The round trip alone would accept two classes swapped consistently in the table. Tying index
    // 10 to a name rules that out for Transform.
    EXPECT_EQ(SystemTable::TypeId(10), HashName("Transform"));
}

// Keys is the type of one event key table, whose static members give its name, its count and its
// keys. The codes are compared by position, so a table with the right codes in another order
// fails.
template <typename Keys>
void ExpectKeys(std::initializer_list<int32_t> codes)
{
    // The sizes must match before the loop, which would otherwise index past the end of a shorter
    // table. A failed ASSERT leaves only this helper, so the caller still checks the remaining
    // tables.
    ASSERT_EQ(Keys::Count, static_cast<int32_t>(codes.size())) << Keys::TypeName;
    int32_t i = 0;
    for (int32_t code : codes)
    {
        // A key built at run time from the same name and code is the same key.
        const EventKey runtime{HashName(std::string(Keys::TypeName).c_str()), code};
        // Equality covers both halves of the key: the hash of the type name and the code. Two
        // event types may therefore share code 1 and still have different keys.
        EXPECT_EQ(Keys::Keys[i], runtime) << Keys::TypeName << " " << code;
        ++i;
    }
}

TEST(Registration, EventKeysCarryTheIdOfTheirTypeName)
{
    // Each table is a variable, and decltype keeps the const of its declaration; that is removed
    // to name the plain type. Adding, removing or reordering a code in a table means changing its
    // list here as well.
    ExpectKeys<std::remove_const_t<decltype(StandardGateEventTypeKeys)>>({1, 2, 3, 4});
    ExpectKeys<std::remove_const_t<decltype(StandardElevatorEventTypeKeys)>>({1, 2, 3, 4});
    ExpectKeys<std::remove_const_t<decltype(EnemyEventTypeKeys)>>({1, 2});
    ExpectKeys<std::remove_const_t<decltype(LevelEventTypeKeys)>>({1, 2, 3, 4, 5, 6, 7, 8});
    ExpectKeys<std::remove_const_t<decltype(PlayerEventTypeKeys)>>({1, 2, 3});
    ExpectKeys<std::remove_const_t<decltype(TriggerEventTypeKeys)>>({1, 2, 3, 4, 5});
    ExpectKeys<std::remove_const_t<decltype(LaserArenaEventTypeKeys)>>({1, 2});
    ExpectKeys<std::remove_const_t<decltype(TestObjectEventTypeKeys)>>({1});
}

}  // namespace
