/*
 * Checks a trigger volume that reacts to one chosen layer: it raises enter and exit events
 * carrying its id, switches its children on and hands them to a starter function. Load builds a
 * volume with children and one collider for each layer, and the tests then hand in contacts by
 * name. Events are collected in Heard and the children handed over in Started, so the order and
 * number of both can be compared. The starter is shared by all volumes, so it is replaced in SetUp
 * and put back in TearDown.
 */
#include "game/levels/triggers/SpawnTrigger.h"
#include "game/rules/TriggerEvent.h"
#include "tests/game/levels/WorldHarness.h"

#include <string>

namespace
{

// Stored as Note with each heard event, so a test can match it with the volume's EventId; -1 when
// the event carries no trigger data.
int32_t EventIdNote(const EventType& event)
{
    const TriggerEventData* data = TriggerDataOf(event);
    return data ? data->EventId : -1;
}

// Records which child objects the starter was handed.
std::vector<std::string>& Started()
{
    // Static, so that the starter lambda can reach the list without capturing anything. It
    // outlives a test, which is why SetUp clears it.
    static std::vector<std::string> names;
    return names;
}

class SpawnTriggerTest : public qwtest::WorldHarness
{
protected:
    void SetUp() override
    {
        WorldHarness::SetUp();
        Started().clear();
        // Fetched before the replacement below, or the game's own starter would be lost and
        // TearDown would put the recorder back.
        GameStarter = SpawnTrigger::GetChildStarter();
        SpawnTrigger::SetChildStarter([](GameObject& child) { Started().push_back(child.GetName()); });
        // Listens to all five codes, not just the expected one, so an event with a wrong code
        // shows up in the size of Heard.
        for (int code = 1; code <= 5; ++code)
            ListenGlobal(TriggerEventType::KeyOf(static_cast<TriggerEventCode>(code)), &EventIdNote);
    }
    void TearDown() override
    {
        SpawnTrigger::SetChildStarter(GameStarter);
        WorldHarness::TearDown();
    }
    SpawnTrigger::ChildStarter GameStarter = nullptr;
    // A volume (switched-off children, a nested volume, a grandchild) and colliders of layers
    // 1, 3, 5 and 8 to touch it.
    void Load(int32_t layer, bool recursive = false, bool persist = false)
    {
        // The number in a Hit object's name is its layer. The flags are written as 1 or 0, which
        // is what to_string makes of a bool.
        LoadReadable("object Volume\n"
                     "  component Collision3D\n"
                     "    Type = 2\n"
                     "    Dimensions = 5 5 5\n"
                     "    MaskLayer = 6\n"
                     "  component SpawnTrigger\n"
                     "    EventId = 42\n"
                     "    Persist = " + std::to_string(persist) + "\n"
                     "    IsRecursive = " + std::to_string(recursive) + "\n"
                     "    TriggerObjectID = " + std::to_string(layer) + "\n"
                     "  object Spawner\n"
                     "    component Collision3D\n"
                     "      Active = 0\n"
                     "      MaskLayer = 0\n"
                     "    object Deep\n"
                     "      component Collision3D\n"
                     "        Active = 0\n"
                     "        MaskLayer = 0\n"
                     "  object Inner\n"
                     "    component SpawnTrigger\n"
                     "      Active = 0\n"
                     "object Hit1\n  component Collision3D\n    MaskLayer = 1\n"
                     "object Hit3\n  component Collision3D\n    MaskLayer = 3\n"
                     "object Hit5\n  component Collision3D\n    MaskLayer = 5\n"
                     "object Hit8\n  component Collision3D\n    MaskLayer = 8\n");
        Step();
    }
    bool On(const char* name) const { return ColliderOf(name)->IsActive(); }
};

TEST_F(SpawnTriggerTest, EachLayerRaisesItsCodesWithTheVolumesId)
{
    // Layer 3 raises 1 on entry and 2 on exit, layer 1 raises 3 and 4, and layer 8 raises 5 on
    // entry only. Layer 5 raises nothing, yet its contact still switches the children on.
    const struct
    {
        int32_t Layer;
        const char* Hitter;
        int32_t EnterCode, ExitCode; // 0: none
    } cases[] = {{3, "Hit3", 1, 2}, {1, "Hit1", 3, 4}, {8, "Hit8", 5, 0}, {5, "Hit5", 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Layer);
        // Only the volume is removed between passes. Hit objects of earlier passes stay, but those
        // of one name are alike, so it does not matter which one is found.
        if (GameObject* old = FindGameObject("Volume"))
            old->Destroy();
        Step();
        Heard.clear();
        Load(c.Layer);
        Enter("Volume", c.Hitter);
        EXPECT_TRUE(On("Spawner")) << "the children come on for every layer";
        ASSERT_EQ(Heard.size(), c.EnterCode ? 1u : 0u);
        if (c.EnterCode)
        {
            EXPECT_EQ(Heard[0].Code, c.EnterCode);
            EXPECT_EQ(Heard[0].Note, 42);
        }
        Exit("Volume", c.Hitter);
        // Heard is not cleared between entry and exit, so the sizes add up: 2 for layer 3, 1 for
        // layer 8 and 0 for layer 5.
        ASSERT_EQ(Heard.size(), (c.EnterCode ? 1u : 0u) + (c.ExitCode ? 1u : 0u));
        if (c.ExitCode)
        {
            EXPECT_EQ(Heard.back().Code, c.ExitCode);
        }
        // Another layer is not this volume's business.
        Heard.clear();
        // Any layer but the volume's own will do: Hit1 for the layer 3 volume, Hit3 for the
        // others.
        Enter("Volume", c.Layer == 3 ? "Hit1" : "Hit3");
        EXPECT_TRUE(Heard.empty());
    }
}

TEST_F(SpawnTriggerTest, OtherIsTheEnteringColliderForLayersOneAndEight)
{
    // The listener below captures nothing and so needs a static to write to. The initialiser runs
    // only once, hence the separate reset.
    static Collision3D* seen = nullptr;
    seen = nullptr;
    Load(8);
    ListenGlobal(TriggerEventType::KeyOf(TriggerEventCode::Layer8Enter),
                 [](const EventType& e) -> int32_t
                 {
                     seen = TriggerDataOf(e)->Other;
                     return 0;
                 });
    Enter("Volume", "Hit8");
    EXPECT_EQ(seen, ColliderOf("Hit8"));
}

TEST_F(SpawnTriggerTest, DirectChildrenComeOnOnceAndStartTheirSpawners)
{
    Load(3);
    Enter("Volume", "Hit3");
    EXPECT_TRUE(On("Spawner"));
    EXPECT_FALSE(On("Deep")) << "grandchildren keep their state";
    EXPECT_FALSE(Find<SpawnTrigger>("Inner")->IsActive()) << "a child volume is switched off without Persist";
    // Both are handed over in scene order, Inner too, although its own trigger is off.
    EXPECT_EQ(Started(), (std::vector<std::string>{"Spawner", "Inner"}));
    // Switched off again in between: a second entry raises the event but changes no child.
    FindGameObject("Spawner")->SetActive(false);
    Heard.clear();
    Enter("Volume", "Hit3");
    EXPECT_EQ(CountHeard(1), 1);
    EXPECT_FALSE(On("Spawner"));
    // Still the two from the first entry: the starter is not called again either.
    EXPECT_EQ(Started().size(), 2u);
}

TEST_F(SpawnTriggerTest, PersistKeepsChildVolumes)
{
    // The scene gives Inner Active = 0, so finding it active shows that the entry switched it on
    // and left it so.
    Load(3, false, true);
    Enter("Volume", "Hit3");
    EXPECT_TRUE(Find<SpawnTrigger>("Inner")->IsActive());
}

TEST_F(SpawnTriggerTest, RecursiveVolumeSwitchesTheWholeTreeOnAtEveryContact)
{
    Load(3, true);
    Enter("Volume", "Hit3");
    EXPECT_TRUE(On("Deep"));
    // Switched off by hand between contacts. Unlike the plain volume, which changes its children
    // once, a recursive one must bring it back at the second entry.
    FindGameObject("Deep")->SetActive(false);
    Enter("Volume", "Hit3");
    EXPECT_TRUE(On("Deep"));
}

TEST_F(SpawnTriggerTest, StaleChildrenAreSkipped)
{
    Load(3);
    // Destroyed before the first entry, while its start is still due; the volume must pass over it
    // and still reach Inner.
    FindGameObject("Spawner")->Destroy();
    Step();
    Enter("Volume", "Hit3");
    EXPECT_EQ(Started(), (std::vector<std::string>{"Inner"}));
}

} // namespace
