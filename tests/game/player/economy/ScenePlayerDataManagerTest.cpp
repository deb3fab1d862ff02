/*
 * Saves the tank's coins and mounted weapons into the shared ValueStore through level events, and
 * checks what comes back when they are loaded into a tank again. Each test builds a tank tree and
 * its managers from readable source, queues events by name, steps frames so that they arrive, then
 * compares the store, the sockets and the wallet. The store is a singleton that outlives scenes
 * and fixtures, so its keys are erased around each test. Load has to run before Wallet or Mount is
 * used, and again after a scene change.
 */
#include "game/player/economy/ScenePlayerDataManager.h"

#include "engine/core/objects/GameObject.h"
#include "engine/base/HashName.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/util/ValueStore.h"
#include "engine/graphics/gui/GUIText.h"
#include "game/player/economy/CoinInterface.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/presentation/UI_CursorExtendedUI.h"
#include "tests/game/player/economy/EconomyScene.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

const std::string Pod = "Weap_RocketPod";

// The object name is a parameter so that two managers with different event names can stand in one
// scene.
std::string Manager(const std::string& save = "SavePlayer", const std::string& load = "LoadPlayer",
                    const std::string& clear = "ClearPlayerData", const std::string& object = "PlayerData")
{
    return "object " + object +
           "\n"
           "  component ScenePlayerDataManager\n"
           "    SaveDataId = " +
           save + "\n    LoadDataId = " + load + "\n    ClearDataId = " + clear + "\n";
}

class ScenePlayerDataTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        // Keys left by an earlier test in the same process would otherwise break the checks that
        // P_Coins is absent.
        ClearStore();
        ASSERT_TRUE(PrefabCache::Preload(Pod));
    }
    void TearDown() override
    {
        ClearStore();
        ScenarioHarness::TearDown();
    }
    static void ClearStore()
    {
        ValueStore& store = ValueStore::Instance();
        // Googletest allows one stdout capture at a time, so neither ClearStore nor Stored may be
        // called while another capture is open.
        testing::internal::CaptureStdout();
        store.Erase("P_Coins");
        for (int i = 0; i < 8; ++i)
            store.Erase("Gun_" + std::to_string(i));
        testing::internal::GetCapturedStdout();
    }
    // The tank and what extra adds, started.
    void Load(const std::string& extra)
    {
        qwtest::SetEconomyLayerPairs();
        LoadReadable(qwtest::EconomyTankSource("", extra));
        Step();
        Wallet = Find<CoinInterface>("GunEmplacSys");
        Mount = Find<TankWeapPickUp>("GunEmplacSys");
        ASSERT_NE(Wallet, nullptr);
        ASSERT_NE(Mount, nullptr);
    }
    // Installs the pod by slot index, so {0, 3} gives the layout in ZeroAndThree. The prefab has
    // to be preloaded first, which SetUp does.
    void Mount_(const std::vector<int>& slots)
    {
        for (int slot : slots)
            ASSERT_TRUE(Mount->InstallWeaponAt(HashName(std::string_view(Pod)), uint32_t(slot)));
    }
    // The name of each socket's weapon, "" for none.
    std::vector<std::string> Slots() const
    {
        std::vector<std::string> out;
        for (const GameObjectHandle& socket : Mount->Sockets)
        {
            const GameObject* weapon = GetSocketWeapon(socket);
            out.push_back(weapon ? weapon->GetName() : "");
        }
        return out;
    }
    static std::vector<std::string> Stored()
    {
        std::vector<std::string> out;
        testing::internal::CaptureStdout();
        for (int i = 0; i < 8; ++i)
        {
            // GetString leaves the text alone when the key is absent, so "<missing>" tells an
            // erased key from one that holds "" for an empty slot.
            std::string name = "<missing>";
            ValueStore::Instance().GetString("Gun_" + std::to_string(i), name);
            out.push_back(name);
        }
        testing::internal::GetCapturedStdout();
        return out;
    }
    // This count is kept apart from the sockets, so it shows a weapon counted twice even when the
    // slots look right.
    int WeaponsHeld() const { return Find<UI_CursorExtendedUI>("GunEmplacSys")->WeaponsHeld; }

    // Both point into the tree of the latest Load and are stale once that scene is unloaded.
    CoinInterface* Wallet = nullptr;
    TankWeapPickUp* Mount = nullptr;
};

// Serves for the store and for the sockets alike, since an empty slot reads as "" in both.
const std::vector<std::string> ZeroAndThree{Pod, "", "", Pod, "", "", "", ""};

class SceneChangeTest : public ScenePlayerDataTest, public ::testing::WithParamInterface<bool>
{
};

// Coins and weapons survive a scene change, in the same slots, both when the save comes from a
// scenario a few frames before the change and when it is the start of the very scenario that
// changes the scene (whose queued start the unload drops).
TEST_P(SceneChangeTest, CoinsAndWeaponsCrossASceneChange)
{
    const bool saveIsTheChangesOwnStart = GetParam();
    // With "Leaving" the scenario's start matches none of the manager's names, so in that case the
    // stored values can come only from the SavePlayer queued below.
    Load(Manager() +
         "object Script_Next\n  component LoadSceneScenario\n    SceneName = EngineDemo2.scn\n"
         "    ScenarioTriggerId = GoNext\n    ScenarioStringId = " +
         std::string(saveIsTheChangesOwnStart ? "SavePlayer" : "Leaving") + "\n");
    Mount_({0, 3});
    Wallet->Coins = 37;
    if (!saveIsTheChangesOwnStart)
    {
        Queue(LEVEL_EVENT_START, "SavePlayer");
        Step(2);
        EXPECT_EQ(Stored(), ZeroAndThree) << "two names and six empty texts";
    }
    Queue(LEVEL_EVENT_END, "GoNext");
    Step(4);
    ASSERT_NE(FindGameObject("SecondGate"), nullptr) << "the next scene is loaded";
    ASSERT_EQ(FindGameObject("Script_Next"), nullptr);
    if (saveIsTheChangesOwnStart)
    {
        // The store is filled all the same, as the next check shows, so the save cannot depend on
        // this event being delivered.
        EXPECT_FALSE(Heard(LEVEL_EVENT_START, "SavePlayer")) << "the change's own start never arrives";
    }
    EXPECT_EQ(Stored(), ZeroAndThree);

    Load(Manager());
    // The new wallet starts at 0, so the 37 found later can come only from the store.
    EXPECT_EQ(Wallet->Coins, 0);
    Queue(LEVEL_EVENT_END, "LoadPlayer");
    Step(2);
    EXPECT_EQ(Slots(), ZeroAndThree);
    EXPECT_EQ(Wallet->Coins, 37);
    EXPECT_EQ(Wallet->CounterText->Text, "37");
    EXPECT_EQ(WeaponsHeld(), 2);
}

INSTANTIATE_TEST_SUITE_P(SaveEvents, SceneChangeTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "SavedByTheChangeItself" : "SavedBeforeTheChange"; });

// Only the names the fields give act: another name does nothing, a name that is both the load
// and the clear loads, a second load replaces the weapons without counting them twice, a count
// of 0 is carried as 0, and after a clear a load leaves the tank as the scene built it.
TEST_F(ScenePlayerDataTest, EventNamesSaveLoadAndClear)
{
    // The first manager answers "Both" for load and clear, so only the second, Clearer, reacts to
    // ClearPlayerData.
    Load(Manager("SavePlayer", "Both", "Both") + Manager("Keep", "", "ClearPlayerData", "Clearer"));
    Mount_({2});
    Queue(LEVEL_EVENT_START, "SaveSomethingElse");
    Queue(LEVEL_EVENT_END, "SavePlayer");
    Step(2);
    EXPECT_FALSE(ValueStore::Instance().Contains("P_Coins")) << "a START of another name, an END of the save name";

    Queue(LEVEL_EVENT_START, "SavePlayer");
    Step(2);
    EXPECT_TRUE(ValueStore::Instance().Contains("P_Coins"));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"", "", Pod, "", "", "", "", ""}));

    // Slot 2 is filled before the first pass too, so both passes load over a mounted weapon. If
    // the replaced one stayed in the count, WeaponsHeld would read 2 and then 3.
    for (int i = 0; i < 2; ++i)
    {
        Queue(LEVEL_EVENT_END, "Both");
        Step(2);
        EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", Pod, "", "", "", "", ""}));
        EXPECT_EQ(WeaponsHeld(), 1) << "load " << i << " replaces the weapon";
        EXPECT_TRUE(ValueStore::Instance().Contains("P_Coins")) << "load wins over clear";
        EXPECT_EQ(Wallet->Coins, 0);
    }

    Queue(LEVEL_EVENT_END, "ClearPlayerData");
    Step(2);
    EXPECT_FALSE(ValueStore::Instance().Contains("P_Coins"));
    EXPECT_EQ(Stored(), std::vector<std::string>(8, "<missing>"));
    // 4 differs from the 0 stored earlier, so a load that still wrote a count would show.
    Wallet->Coins = 4;
    Queue(LEVEL_EVENT_END, "Both");
    BeginCapture();
    Step(2);
    const std::string printed = EndCapture();
    EXPECT_NE(printed.find("P_Coins cannot be found"), std::string::npos) << printed;
    EXPECT_EQ(Wallet->Coins, 4);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", Pod, "", "", "", "", ""}));
}

// Stored values of the wrong kind, a negative count and names that are no prefab are each
// reported and skipped while the other keys load; the first missing key ends the walk.
TEST_F(ScenePlayerDataTest, BadStoredValuesAreSkippedWithALine)
{
    struct Case
    {
        const char* Name;
        // A plain function pointer, so the lambdas capture nothing; Pod is usable in them because
        // it has namespace scope.
        void (*Fill)(ValueStore&);
        int CoinsAfter;
        std::vector<std::string> SlotsAfter;
        std::vector<std::string> Lines; // parts of what is printed
    } cases[] = {
        {"CountAsText",
         [](ValueStore& s)
         {
             s.SetString("P_Coins", "lots");
             // The pod in slot 1 shows that the walk goes on past the bad count.
             for (int i = 0; i < 8; ++i)
                 s.SetString("Gun_" + std::to_string(i), i == 1 ? Pod : "");
         },
         5,
         {"", Pod, "", "", "", "", "", ""},
         {"P_Coins holds no count"}},
        {"NegativeCount",
         [](ValueStore& s)
         {
             s.SetInt("P_Coins", -3);
             for (int i = 0; i < 8; ++i)
                 s.SetString("Gun_" + std::to_string(i), "");
         },
         5,
         std::vector<std::string>(8, ""),
         {"P_Coins is -3"}},
        {"BadSlots",
         [](ValueStore& s)
         {
             s.SetInt("P_Coins", 12);
             s.SetInt("Gun_0", 7);
             s.SetString("Gun_1", Pod);
             s.SetString("Gun_2", "NoSuchWeapon");
             // A path gets the same report as an unknown name, and the walk continues to Gun_4.
             s.SetString("Gun_3", "..\\Init");
             s.SetString("Gun_4", Pod);
             s.SetString("Gun_5", "");
             // Gun_6 has no key, so the walk ends there and slot 7 stays empty although Gun_7
             // names a good prefab.
             s.SetString("Gun_7", Pod);
         },
         12,
         {"", Pod, "", "", Pod, "", "", ""},
         {"Gun_0 holds no weapon name", "Gun_2 names no prefab", "Gun_3 names no prefab", "Gun_6 cannot be found"}},
    };
    Load(Manager());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // One tank serves all the cases, so weapons mounted by the previous case must go first;
        // the Step below lets their destruction finish before the load.
        for (const GameObjectHandle& socket : Mount->Sockets)
            if (GameObject* weapon = GetSocketWeapon(socket))
                weapon->Destroy();
        // A case that expects 5 afterwards shows that the stored count was refused and the wallet
        // left alone, while BadSlots expects its stored 12.
        Wallet->Coins = 5;
        Step();
        // The earlier cases write all eight Gun keys; without this, BadSlots would find an old
        // Gun_6 and read on to Gun_7.
        ClearStore();
        c.Fill(ValueStore::Instance());
        Queue(LEVEL_EVENT_END, "LoadPlayer");
        BeginCapture();
        Step(2);
        const std::string printed = EndCapture();
        EXPECT_EQ(Wallet->Coins, c.CoinsAfter);
        EXPECT_EQ(Slots(), c.SlotsAfter);
        for (const std::string& line : c.Lines)
            EXPECT_NE(printed.find(line), std::string::npos) << line << " in\n" << printed;
    }
}

} // namespace
