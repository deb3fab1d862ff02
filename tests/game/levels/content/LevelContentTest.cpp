// The levels as shipped: each loads with its level manager first, every object the world
// objects, the tank and the music look up by name is where they look, every prefab a field names
// loads (and the prefabs those name, in turn), every picture, sound and model a field names is in
// the run folder, no two colliders of layers that meet touch at the start (a tree in a trigger
// volume, a laser inside a wall), the level runs 600 frames without a load, class or manager
// fault line, and its exit leads through the loading scene to the next level.

#include "engine/app/Engine.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/components/Component.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/core/util/ValueStore.h"
#include "engine/platform/sound/SoundFile.h"
#include "engine/platform/system/Random.h"
#include "game/levels/CheckPointSystem.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/player/economy/CoinInterface.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/ScenarioHarness.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

struct LevelCase
{
    const char* Scene;     // file name below Assets/Scenes
    const char* NextScene; // where its win leads
    std::vector<const char*> Names; // objects its scripts and world objects look up by name
    bool Carries = false;           // it takes back what the level before saved of the tank
    // A level whose map is made as it starts: the checks wait for this root, and the pieces below
    // it, laid more than once, share their objects' names.
    const char* MapRoot = nullptr;
    // Names its parts look for only below their own parent, so more than one object has them.
    std::vector<const char*> Repeated = {};
    // Roots whose parts look each other up only inside them (the boss's two arms, its landing
    // spots), so names repeat below them.
    std::vector<const char*> RepeatsBelow = {};
    // How many prefabs its fields name at the least.
    size_t MinPrefabs = 6;
    // It is reached by buying it: the level that sold it left its own name for the retry.
    bool Bought = false;
    // It is won through an exit volume named "Exit_..."; the others win by their own script (a
    // timer, a boss's death, the factory's exit picture), which their own tests play.
    bool ExitVolume = true;
    // Its music, a track no other level plays.
    const char* Music = nullptr;
};

const LevelCase kLevels[] = {
    {.Scene = "level1.scn",
     .NextScene = "level2.scn",
     .Names = {"Level_BGM", "TankPlayer", "PlayerTankCam", "GunEmplacSys", "Gate_A", "Gate_A_Door", "SwitchOpener", "PointA",
      "PointB", "Blade", "signal", "lasers", "Checkpoint_1", "CargoLift", "Ambush_A", "Ambush_B", "Ambush_C",
      "ShopStand_Weap", "ShopStand_Item", "Drop_Temp_Fire", "Drop_RocketPod", "Exit_L1", "HUD"},
     .Music = "level1_music.ogg"},
    {.Scene = "level2.scn",
     .NextScene = "arena.scn",
     .Names = {"Level_BGM", "TankPlayer", "PlayerTankCam", "GunEmplacSys", "Gate_R1", "Gate_R1_Door", "Gate_R2", "Gate_R2_Door",
      "Gate_R3", "Gate_R3_Door", "Plate_1", "Plate_2", "Plate_3", "Exit_L2", "HUD", "PlayerData"},
     .Carries = true,
     .Music = "level2_music.ogg"},
    // The arena's win leads to the laser level. The map always has one start, one shop and one end
    // piece.
    {.Scene = "arena.scn",
     .NextScene = "laserlevel.scn",
     .Names = {"Level_BGM", "TankPlayer", "PlayerTankCam", "GunEmplacSys", "PlayerData", "ArenaMap", "Tile_Start_PY",
      "ShopStand_Weap", "ShopStand_Item", "Exit_Arena"},
     .Carries = true,
     .MapRoot = "ArenaMap",
     .Music = "arena_music.ogg"},
    // The laser room is won by holding out; its two gates each have a "gatetop" that rises.
    {.Scene = "laserlevel.scn",
     .NextScene = "level3.scn",
     .Names = {"Level_BGM", "TankPlayer", "PlayerTankCam", "GunEmplacSys", "LaserEvent_MkII", "EH_LaserTower_MkX", "lasertower",
      "laserbeam", "gate1", "gate2", "LaserArenaEntrance", "LaserHoldOut"},
     .Repeated = {"gatetop"},
     .MinPrefabs = 4,
     .ExitVolume = false,
     .Music = "laserlevel_music.ogg"},
    // The factory's exit picture leads to the main menu, not through the manager's win; the tank
    // sits in the wrapper "PTank_Mk_X" the level manager moves.
    {.Scene = "level3.scn",
     .NextScene = "",
     .Names = {"Level_BGM", "PTank_Mk_X", "TankPlayer", "TankCam", "TankCamY", "PlayerTankCam", "GunEmplacSys", "NoEntryGate",
      "FactoryEntrance", "FactoryLvl2DoorLeftInner", "FactoryLvl2DoorLeft", "FactoryLvl2DoorRight",
      "FactoryLvl2LaserDoor", "FactoryLvl2EndDoor", "EH_LaserRm_MkIII", "LiftLaserTower", "_elevatorGrp",
      "_elevatorBridgeGrp", "pt2_brkPlftm", "collider_gatenorth", "collider_gatesouth", "collider_gateeast",
      "collider_gatewest", "TActivate1", "TActivate2", "Level3Exit"},
     .ExitVolume = false,
     .Music = "level3_music.ogg"},
    // The boss's death wins it; the boss's two arms and pods repeat their parts' names below
    // each side, and each landing spot has the same four markers.
    {.Scene = "bosslevel.scn",
     .NextScene = "ending.scn",
     .Names = {"Level_BGM", "TankPlayer", "PlayerTankCam", "GunEmplacSys", "BossGateEntrance", "Gate", "Camera", "Camera1",
      "Camera2", "Camera3", "Camera4", "LightEffect", "LightPE", "BossCam4Timer", "Enemy_Roenin_BossScriptedData",
      "Enemy_Roenin"},
     .RepeatsBelow = {"Enemy_Roenin", "Enemy_Roenin_BossScriptedData"},
     .Bought = true,
     .ExitVolume = false,
     .Music = "boss_music.ogg"},
};

void PrintTo(const LevelCase& level, std::ostream* out)
{
    *out << level.Scene;
}

std::vector<LevelCase> WithExitVolume()
{
    std::vector<LevelCase> out;
    for (const LevelCase& level : kLevels)
        if (level.ExitVolume)
            out.push_back(level);
    return out;
}

// What a fault prints: a file the loaders cannot find, a class the scene reader does not know, a
// carried value the next level does not find, and the lines the managers and the world objects print when a name they need is missing.
const char* const kFaultLines[] = {"Cannot load", "Unknown ComponentID", "cannot be found", "stays inert", "cannot be made",
                                   "names no prefab", "no object \"", "goes on without it", "no map this time"};

std::string FaultIn(const std::string& printed)
{
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line))
        for (const char* fault : kFaultLines)
            if (line.find(fault) != std::string::npos)
                return line;
    return {};
}

class LevelContent : public qwtest::ScenarioHarness, public testing::WithParamInterface<LevelCase>
{
protected:
    void SetUp() override
    {
        // The first checkpoint of a run saves the scene over the file the checkpoint tests
        // read; these runs never need that save.
        CheckPointSystem::FirstStart = false;
        FirstScene = std::string("Assets\\Scenes\\") + GetParam().Scene;
        // Entered on its own, a level that takes back the tank's coins and weapons finds what the
        // level before leaves: a few coins and empty sockets.
        if (GetParam().Carries)
        {
            ValueStore::Instance().SetInt("P_Coins", 3);
            for (int i = 0; i < 8; ++i)
                ValueStore::Instance().SetString("Gun_" + std::to_string(i), "");
        }
        if (GetParam().Bought)
            ValueStore::Instance().SetString("LastSceneName", "level1.scn");
        ScenarioHarness::SetUp();
        // The level's spawners and enemies draw freely, from a fixed start.
        platform::SetGameRandSource(nullptr);
        platform::GameSRand(45u);
        if (const char* root = GetParam().MapRoot)
        {
            for (int i = 0; i < 10 && !FindGameObject(root); ++i)
                Step();
            ASSERT_NE(FindGameObject(root), nullptr) << "the map is made as the level starts";
            // The pieces start in the frame after they are laid.
            Step();
        }
    }

    void TearDown() override
    {
        ScenarioHarness::TearDown();
        // The store prints a line for every value it destroys.
        testing::internal::CaptureStdout();
        for (const char* key : {"P_Coins", "LastSceneName", "Gun_0", "Gun_1", "Gun_2", "Gun_3", "Gun_4", "Gun_5", "Gun_6", "Gun_7"})
            if (ValueStore::Instance().Contains(key))
                ValueStore::Instance().Erase(key);
        testing::internal::GetCapturedStdout();
    }

    static std::vector<GameObject*> LiveObjects()
    {
        std::vector<GameObject*> out;
        for (GameObject& object : Engine::Instance()->Objects.Objects)
            if (object.Alive && !object.DestroyPending)
                out.push_back(&object);
        return out;
    }

    static const GameObject* RootOf(const GameObject* object)
    {
        const Transform* t = object->GetTransform();
        while (t && t->GetParent())
            t = t->GetParent();
        return t ? t->GetOwner() : object;
    }

    // Whether an ancestor (not the object itself) is one of the level's roots whose parts repeat
    // names.
    static bool BelowRepeatingRoot(const GameObject* object)
    {
        for (const Transform* t = object->GetTransform()->GetParent(); t; t = t->GetParent())
            for (const char* root : GetParam().RepeatsBelow)
                if (t->GetOwner()->GetName() == root)
                    return true;
        return false;
    }

    static int DepthBelow(const GameObject* object, const GameObject* ancestor)
    {
        int depth = 0;
        for (const Transform* t = object->GetTransform(); t; t = t->GetParent(), ++depth)
            if (t->GetOwner() == ancestor)
                return depth;
        return -1;
    }

    static CustomComponent* ComponentOf(GameObject* object, const char* className)
    {
        return object ? object->GetComponent(HashName(std::string_view(className))) : nullptr;
    }
};

TEST_P(LevelContent, TheManagerIsFirstAndEveryLookedUpNameIsWhereItIsLookedFor)
{
    EXPECT_EQ(FaultIn(LoadPrinted), "") << LoadPrinted;
    std::vector<GameObject*> roots;
    GetRootGameObjects(roots);
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front()->GetName(), "LevelManager");
    StandardLvlMgr* manager = roots.front()->Get<StandardLvlMgr>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(qwtest::FieldText(manager, "PlayerTankName"), "TankPlayer");
    EXPECT_EQ(qwtest::FieldText(manager, "WinNextScene"), GetParam().NextScene);

    std::set<std::string> seen;
    // Look-ups by name find the last object of a name, so names are unique; a plate's target is
    // looked for only below its own plate, so every plate has one of that name.
    const GameObject* map = GetParam().MapRoot ? FindGameObject(GetParam().MapRoot) : nullptr;
    for (GameObject* object : LiveObjects())
        if (object->GetName() != "SwitchOpener" && (!map || object == map || RootOf(object) != map) &&
            std::none_of(GetParam().Repeated.begin(), GetParam().Repeated.end(),
                         [&](const char* name) { return object->GetName() == name; }) &&
            !BelowRepeatingRoot(object))
        {
            EXPECT_TRUE(seen.insert(object->GetName()).second) << "two objects named " << object->GetName();
        }
    for (const char* name : GetParam().Names)
        EXPECT_EQ(CountLive(name), 1) << name;

    // The tank's tree as its parts look it up: probes, the emplacement seven levels down (the
    // wallet's sound is seven parents up from it) and its eight sockets, and a looping music.
    GameObject* tank = FindGameObject("TankPlayer");
    ASSERT_NE(tank, nullptr);
    for (const char* probe : {"CollPt1", "CollPt2", "CollPt3", "CollPt4", "TankSfxDamage", "PlayerTankTurret",
                              "PlayerTankProjSpawnPoint"})
        EXPECT_EQ(DepthBelow(FindGameObject(probe), tank) > 0, true) << probe;
    GameObject* emplacement = FindGameObject("GunEmplacSys");
    EXPECT_EQ(DepthBelow(emplacement, tank), 7);
    for (int i = 0; i < 8; ++i)
    {
        const std::string socket = "WeapSocket" + std::to_string(i);
        EXPECT_EQ(DepthBelow(FindGameObject(socket), emplacement), 1) << socket;
    }
    GameObject* music = FindGameObject("Level_BGM");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->GetEngineComponent(SystemIndex::Audio), nullptr);
    EXPECT_EQ(qwtest::FieldText(music->GetEngineComponent(SystemIndex::Audio), "Loop"), "1");
    EXPECT_EQ(qwtest::FieldText(music->GetEngineComponent(SystemIndex::Audio), "AudioClip"), GetParam().Music);

    // The world objects' own look-ups, wherever they stand in the level.
    for (GameObject* object : LiveObjects())
    {
        SCOPED_TRACE(object->GetName());
        if (CustomComponent* gate = ComponentOf(object, "StandardGate"))
        {
            GameObject* door = FindGameObject(qwtest::FieldText(gate, "GateName"));
            ASSERT_NE(door, nullptr);
            EXPECT_GT(DepthBelow(door, object), 0);
            CustomComponent* tag = ComponentOf(door, "StandardGateTarget");
            ASSERT_NE(tag, nullptr);
            EXPECT_EQ(qwtest::FieldText(tag, "OriginName"), object->GetName());
        }
        if (ComponentOf(object, "SwitchLvl2"))
        {
            Transform* below = engine->Transforms.FindInSubtree(object->GetTransform(), "SwitchOpener");
            ASSERT_NE(below, nullptr) << "a plate raises the target below it";
            EXPECT_NE(ComponentOf(below->GetOwner(), "SwitchOpenerLvl2"), nullptr);
            EXPECT_EQ(object->GetCollision3D()->GetMaskLayer(), 6);
        }
        if (CustomComponent* opener = ComponentOf(object, "SwitchOpenerLvl2"))
        {
            EXPECT_EQ(object->GetName(), "SwitchOpener");
            EXPECT_NE(ComponentOf(FindGameObject(qwtest::FieldText(opener, "Opening Gate Name")), "StandardGate"), nullptr);
            EXPECT_EQ(object->GetCollision3D()->GetMaskLayer(), 11);
        }
        if (ComponentOf(object, "BladeSpinner"))
        {
            for (const char* part : {"PointA", "PointB", "Blade"})
                EXPECT_EQ(DepthBelow(FindGameObject(part), object), 1) << part;
        }
        if (ComponentOf(object, "TimedColliderActivator"))
        {
            for (const char* part : {"signal", "lasers"})
                EXPECT_EQ(DepthBelow(FindGameObject(part), object), 1) << part;
            EXPECT_EQ(object->GetCollision3D()->GetMaskLayer(), 2);
            EXPECT_NE(ComponentOf(object, "DamageStat"), nullptr);
        }
        for (const char* volume : {"SpawnTrigger", "TriggerSpawner", "CheckPointSystem", "UI_Narrative"})
            if (ComponentOf(object, volume))
            {
                // A trigger without a volume of its own is one its level manager starts (the
                // factory's floors).
                if (const Collision3D* collider = object->GetCollision3D())
                    EXPECT_EQ(collider->GetMaskLayer(), 6) << volume;
                else
                    EXPECT_EQ(std::string(volume), "SpawnTrigger");
            }
    }
}

// Every prefab a field names loads; the prefabs are built and their own fields followed in turn.
TEST_P(LevelContent, EveryPrefabAndAssetAFieldNamesExists)
{
    std::vector<GameObject*> pending = LiveObjects();
    std::set<std::string> prefabs;
    std::set<std::string> files;
    std::vector<Component*> components;
    std::stringstream stream;
    std::vector<GameObject*> built;
    while (!pending.empty())
    {
        GameObject* object = pending.back();
        pending.pop_back();
        object->ListComponents(components);
        for (Component* c : components)
            for (int32_t i = 0; i < c->GetFieldCount(); ++i)
            {
                std::string text;
                c->GetFieldText(i, text, stream);
                if (text.empty())
                    continue;
                if (c->GetFieldKind(i) == FieldKind::PrefabReference)
                {
                    if (!prefabs.insert(text).second)
                        continue;
                    SCOPED_TRACE(object->GetName() + "." + c->GetFieldName(i));
                    GameObject* copy = PrefabCache::Instantiate(text);
                    ASSERT_NE(copy, nullptr) << "prefab " << text;
                    built.push_back(copy);
                    pending.push_back(copy);
                    for (GameObject* o : LiveObjects())
                        if (o != copy && RootOf(o) == copy)
                            pending.push_back(o);
                    continue;
                }
                const std::string ext = fs::path(text).extension().string();
                if (ext == ".png" || ext == ".dds" || ext == ".wav" || ext == ".ogg" || ext == ".obj" || ext == ".fbx")
                    files.insert(text);
            }
    }
    EXPECT_GE(prefabs.size(), GetParam().MinPrefabs);
    for (const std::string& file : files)
    {
        const bool found = fs::exists("Assets/Textures/" + file) || fs::exists("Assets/Sounds/" + file) ||
                           fs::exists("Assets/Models/" + file);
        EXPECT_TRUE(found) << file;
    }
    for (GameObject* copy : built)
        copy->Destroy();
}

// A coin the tank drives over goes into the wallet on "GunEmplacSys" once, whether the
// emplacement has a collider of its own (the isometric tank) or hears the hull's contacts
// through "TankPlayer"'s SubCompCollider (the free-aim tank).
TEST_P(LevelContent, ACoinUnderTheTankGoesIntoTheWalletOnce)
{
    // Past the carried coins' coming back, a tenth of a second in.
    Step(15);
    CoinInterface* wallet = Find<CoinInterface>("GunEmplacSys");
    ASSERT_NE(wallet, nullptr);
    const int32_t before = wallet->Coins;
    GameObject* coin = PrefabCache::Instantiate("Coin");
    ASSERT_NE(coin, nullptr);
    coin->GetTransform()->SetWorldPosition(TransformOf("TankPlayer")->GetWorldPosition() + Vec3(0.0f, 0.9f, 0.0f));
    coin->GetTransform()->Dirty = 1;
    Step(3);
    EXPECT_EQ(wallet->Coins, before + 1);
    EXPECT_EQ(CountLive("Coin"), 0);
}

// The level's music is a track of its own, long enough not to tire, and both its ends fade to
// silence, so the loop joins without a click.
TEST_P(LevelContent, ItsMusicIsItsOwnAndLoopsWithoutAClick)
{
    for (const LevelCase& other : kLevels)
        if (std::string(other.Scene) != GetParam().Scene)
        {
            EXPECT_STRNE(other.Music, GetParam().Music) << other.Scene;
        }
    platform::SoundFormat format;
    std::vector<int16_t> samples;
    ASSERT_EQ(platform::DecodeSoundFile(std::string("Assets/Sounds/") + GetParam().Music, 2, format, samples),
              platform::SoundResult::Ok);
    ASSERT_EQ(format.Channels, 2);
    EXPECT_GT(format.Frames, int64_t(format.SampleRate) * 20);
    ASSERT_GT(samples.size(), 2000u);
    // Where the loop joins, the last frame runs into the first: both near silence, and no step
    // between them louder than a quiet note.
    for (size_t channel = 0; channel < 2; ++channel)
    {
        const int first = samples[channel];
        const int last = samples[samples.size() - 2 + channel];
        EXPECT_LT(std::abs(first), 1000) << "channel " << channel;
        EXPECT_LT(std::abs(last), 1000) << "channel " << channel;
        EXPECT_LT(std::abs(last - first), 1000) << "a step at the join clicks, channel " << channel;
    }
}

// Colliders whose layers meet must not touch at the start, unless they belong to one object
// tree (an enemy's root and body); otherwise a trigger fires, a wall pushes, a laser hits a wall
// before anything happens.
TEST_P(LevelContent, NoCollidersOfMeetingLayersTouchAtTheStart)
{
    Step(2);
    std::vector<Collision3D*> colliders;
    for (GameObject* object : LiveObjects())
        if (Collision3D* c = object->GetCollision3D(); c && c->IsActive())
            colliders.push_back(c);
    Collision3DSystem& system = engine->Collisions;
    int fights = 0;
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t k = i + 1; k < colliders.size(); ++k)
        {
            Collision3D* a = colliders[i];
            Collision3D* b = colliders[k];
            const int32_t la = a->GetMaskLayer();
            const int32_t lb = b->GetMaskLayer();
            if (la < 0 || lb < 0 || !(system.LayerMasks[la] & (1u << lb)))
                continue;
            GameObject* oa = a->GetOwner();
            GameObject* ob = b->GetOwner();
            if (RootOf(oa) == RootOf(ob))
                continue;
            Vec3 point;
            if (system.TestPair(*a, *b, point))
            {
                ++fights;
                ADD_FAILURE() << oa->GetName() << " (layer " << la << ") touches " << ob->GetName() << " (layer " << lb
                              << ")";
            }
        }
    EXPECT_EQ(fights, 0);
}

TEST_P(LevelContent, RunsSixHundredFramesWithoutAFaultLine)
{
    BeginCapture();
    Step(600);
    const std::string printed = EndCapture();
    EXPECT_EQ(FaultIn(printed), "") << printed;
    EXPECT_EQ(GetSceneName(), FirstScene) << "nothing ends the level while the tank waits at the start";
    EXPECT_EQ(CountLive("TankPlayer"), 1);
    EXPECT_NE(Find<StandardLvlMgr>("LevelManager"), nullptr) << "nothing takes the manager away";
}

// The tank put down in the exit volume wins the level; the manager fades out and goes on to the
// next level through the loading scene, which finds the coins and weapons the tank carried.
class LevelExit : public LevelContent
{
};

TEST_P(LevelExit, TheExitLeadsThroughTheLoadingSceneToTheNextLevel)
{
    Step(5);
    GameObject* exit = nullptr;
    for (GameObject* object : LiveObjects())
        if (ComponentOf(object, "SpawnTrigger") && object->GetName().rfind("Exit_", 0) == 0)
            exit = object;
    ASSERT_NE(exit, nullptr);
    Transform* tank = TransformOf("TankPlayer");
    tank->SetWorldPosition(exit->GetTransform()->GetWorldPosition());
    tank->Dirty = 1;
    BeginCapture();
    bool loading = false;
    bool arrived = false;
    const std::string next = std::string("Assets\\Scenes\\") + GetParam().NextScene;
    for (int i = 0; i < 900 && !arrived; ++i)
    {
        Step();
        loading = loading || GetSceneName() == "Assets\\Scenes\\loadlevel.scn";
        std::vector<GameObject*> roots;
        GetRootGameObjects(roots);
        arrived = GetSceneName() == next && !engine->Objects.LoadRequest && !roots.empty();
    }
    // The next level's first second, where it takes back what the tank carried.
    Step(50);
    const std::string printed = EndCapture();
    EXPECT_TRUE(loading) << printed;
    EXPECT_TRUE(arrived) << GetSceneName() << "\n" << printed;
    EXPECT_EQ(FaultIn(printed), "") << printed;
}

std::string LevelName(const testing::TestParamInfo<LevelCase>& info)
{
    return fs::path(info.param.Scene).stem().string();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, testing::ValuesIn(kLevels), LevelName);
INSTANTIATE_TEST_SUITE_P(Levels, LevelExit, testing::ValuesIn(WithExitVolume()), LevelName);

} // namespace
