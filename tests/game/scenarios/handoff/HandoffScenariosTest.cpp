/*
 * Checks the scenarios that pass control to a gate, a boss level or a player event. The scenes are
 * built from text; a queued level event sets the scenario going, and the tests then look at what
 * it sent, changed or ended. Some events are dispatched on the spot and others are queued and need
 * steps before they arrive, so the order of dispatch, queue and step calls matters. Gate commands
 * are recorded by a callback that writes tagged lines into a vector owned by the test.
 */
#include "engine/core/events/Event.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/util/ValueStore.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/rules/StandardGateEvent.h"
#include "game/rules/TriggerEvent.h"
#include "game/rules/PlayerEvents.h"
#include "game/scenarios/handoff/BuyBossScenario.h"
#include "game/scenarios/handoff/GateScenario.h"
#include "game/scenarios/handoff/PlayerScenario.h"
#include "tests/support/ScenarioHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class HandoffTest : public qwtest::ScenarioHarness
{
};

// Gate objects named "G" all over a small tree; each scenario names the one it reaches.
const char* const kGateTree = R"(object G
  component Event
object Group
  object Seeker
    component GateScenario
      ScenarioTriggerId = Go
      GateObjectName = G
      GateTreeDepth = -1
  object G
    component Event
    object G
      component Event
  object Inner
    object Deep
      component GateScenario
        ScenarioTriggerId = Go
        GateObjectName = G
        GateTreeDepth = -2
object Pair
  object PairSeeker
    component GateScenario
      ScenarioTriggerId = Go
      GateObjectName = G
      GateTreeDepth = -2
object RootSeeker
  component GateScenario
    ScenarioTriggerId = Go
    GateObjectName = G
    GateTreeDepth = -2
object Self
  component Event
  component GateScenario
    ScenarioTriggerId = Go
    GateObjectName = Self
    GateTreeDepth = 5
    GateInstruction = GATE_CLOSE
object Wide
  component GateScenario
    ScenarioTriggerId = Go
    GateObjectName = G
object G
  component Event
)";

// Logs (object, code) for every gate command an object's Event component hears.
class GateLog final : public EventCallback
{
public:
    // The log isn't owned: it is a plain pointer to the test's vector, which has to stay alive as
    // long as commands can reach this callback.
    GateLog(std::vector<std::string>* log, std::string name) : Log(log), Name(std::move(name)) {}
    // Writes the tag and the code as one word, such as "groupG:2" for an open command heard by the
    // group's gate.
    void Invoke(const EventType& event) const override { Log->push_back(Name + ":" + std::to_string(event.GetCode())); }
    // A clone copies the pointer and the name, so it writes to the same vector and compares equal
    // to its source.
    EventCallback* Clone() const override { return new GateLog(*this); }
    // Two callbacks are equal when both log and tag match, so callbacks with different tags stay
    // distinct even on one log.
    bool Equals(const EventCallback& other) const override
    {
        const auto* o = dynamic_cast<const GateLog*>(&other);
        return o && o->Log == Log && o->Name == Name;
    }

private:
    std::vector<std::string>* Log;
    std::string Name;
};

TEST_F(HandoffTest, TheGateIsFoundByDepthAndOnlyItHearsTheCommand)
{
    LoadReadable(kGateTree);
    Step();
    // Tag each gate candidate by slot order: the first root G, the group's G and its child, the
    // second root G, and Self.
    std::vector<std::string> heard;
    const std::vector<GameObject*> gates = Named("G");
    ASSERT_EQ(gates.size(), 4u);
    const char* tags[] = {"rootG", "groupG", "childG", "lastG"};
    // Every candidate listens for both codes, 1 for close and 2 for open, so a command sent to the
    // wrong gate or with the wrong code shows up in the list.
    for (size_t i = 0; i < gates.size(); ++i)
        for (int32_t code : {1, 2})
            gates[i]->GetEvent()->Subscribe(StandardGateEventType::KeyOf(static_cast<StandardGateEventCode>(code)),
                                            GateLog(&heard, tags[i]));
    for (int32_t code : {1, 2})
        FindGameObject("Self")->GetEvent()->Subscribe(
            StandardGateEventType::KeyOf(static_cast<StandardGateEventCode>(code)), GateLog(&heard, "self"));
    Queue(LEVEL_EVENT_END, "Go");
    Step(4);
    // -1 under a group finds the sibling, not the grandchild; -2 from a grandchild the group's
    // children too; -2 under a root searches the scene (the last G), -2 on a root the roots (the
    // first); 5 on itself sends Close to itself; -1 on a root searches the scene.
    std::sort(heard.begin(), heard.end());
    // Seeker and Deep give the two groupG entries, PairSeeker and Wide the two lastG entries,
    // RootSeeker gives rootG, and Self closes itself. The tag childG is absent because no search
    // may reach the nested gate. Sorting leaves the order of delivery out of the comparison.
    EXPECT_EQ(heard, (std::vector<std::string>{"groupG:2", "groupG:2", "lastG:2", "lastG:2", "rootG:2", "self:1"}));
    // The six scenarios set no ScenarioStringId, so their ends are all logged under "default".
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "default"), 6);
}

TEST_F(HandoffTest, TheGateWordsAreExact)
{
    LoadReadable("object S\n  component GateScenario\n    GateInstruction = gate_close\n");
    auto* gate = Find<GateScenario>("S");
    // The lower-case word in the scene is no match, so the instruction keeps its default, 2 for
    // open.
    EXPECT_EQ(gate->GateInstruction, 2);
    // The order of the pairs matters, as each starts from the value before it: GATE_CLOSE sets 1,
    // the word with a trailing space leaves that 1, and the exact GATE_OPEN sets 2.
    for (const auto& [text, value] : {std::pair{"GATE_CLOSE", 1}, {"GATE_OPEN ", 1}, {"GATE_OPEN", 2}})
    {
        gate->SetGateInstructionText(text);
        EXPECT_EQ(gate->GateInstruction, value) << text;
    }
    gate->GateInstruction = 7;
    EXPECT_STREQ(gate->GetGateInstructionText(), "INVALID");
}

// Wait has to be triggered before it listens for volume 0, an id that counts like any other.
// Resumed is loaded already triggered and listens for volume 3 without hearing Go.
TEST_F(HandoffTest, AGateWaitingForItsVolumeHearsOnlyItsEventIdAfterItsTrigger)
{
    LoadReadable(R"(object Gate_A
  component Event
object Wait
  component GateScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Open
    SpawnTriggerId = 0
    GateObjectName = Gate_A
object Resumed
  component GateScenario
    IsTriggered = 1
    ScenarioStringId = Resumed
    SpawnTriggerId = 3
    GateObjectName = Gate_A
)");
    Step();
    std::vector<std::string> heard;
    FindGameObject("Gate_A")->GetEvent()->Subscribe(StandardGateEventType::KeyOf(StandardGateEventCode::Open),
                                                    GateLog(&heard, "gate"));
    DispatchTriggerEvent(TriggerEventCode::PlayerEnter, 0, nullptr); // before the trigger: unheard
    Queue(LEVEL_EVENT_END, "Go");
    Step(3);
    // Neither the right id with an exit nor an enter with another id may open the gate.
    DispatchTriggerEvent(TriggerEventCode::PlayerExit, 0, nullptr);
    DispatchTriggerEvent(TriggerEventCode::PlayerEnter, 1, nullptr);
    EXPECT_TRUE(heard.empty());
    // Dispatch delivers at once, so the gate's command can be counted without a step.
    DispatchTriggerEvent(TriggerEventCode::PlayerEnter, 0, nullptr);
    EXPECT_EQ(heard.size(), 1u);
    // A scene saved while waiting for its volume still waits for it.
    DispatchTriggerEvent(TriggerEventCode::PlayerEnter, 3, nullptr);
    // Volume 0 is entered a second time to show that Wait has finished: the total of 2 is one
    // command from Wait and one from Resumed.
    DispatchTriggerEvent(TriggerEventCode::PlayerEnter, 0, nullptr);
    EXPECT_EQ(heard.size(), 2u);
    Step(3);
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Open"));
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Resumed"));
}

// In the second case no object is called Elsewhere, so no manager changes, yet the scene name is
// still stored. The paths use different separators, and the stored name is the part after the last
// one.
TEST_F(HandoffTest, BuyBossStoresTheSceneAndPointsTheLastLevelManagerAtTheBoss)
{
    const struct
    {
        const char* ScenePath;
        const char* Manager;
        const char* Stored;
        bool Changed;
    } cases[] = {
        {"Assets\\Scenes\\level1.scn", "LevelManager", "level1.scn", true},
        {"Assets/Scenes/level2.scn", "Elsewhere", "level2.scn", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ScenePath);
        engine->Objects.UnloadScene();
        Log.clear();
        LoadReadable(std::string("object LevelManager\n  component StandardLvlMgr\n    WinNextScene = next.scn\n"
                                 "object LevelManager\n  component StandardLvlMgr\n    WinNextScene = next.scn\n"
                                 "object Buy\n  component BuyBossScenario\n    ScenarioTriggerId = Paid\n"
                                 "    ScenarioStringId = Boss\n    BossLevelName = boss.scn\n"
                                 "    LevelManagerName = ") +
                     c.Manager + "\n");
        // Must be set before the scenario runs, since the stored name is taken from this path.
        engine->Objects.ScenePath = c.ScenePath;
        Step();
        Queue(LEVEL_EVENT_END, "Paid");
        Step(3);
        std::string stored;
        // The two cases expect different names, so a value left in the shared store by the first
        // would fail the second.
        EXPECT_TRUE(ValueStore::Instance().GetString("LastSceneName", stored));
        EXPECT_EQ(stored, c.Stored);
        const std::vector<GameObject*> managers = Named("LevelManager");
        ASSERT_EQ(managers.size(), 2u);
        auto* first = managers[0]->Get<StandardLvlMgr>();
        auto* last = managers[1]->Get<StandardLvlMgr>();
        // Two managers share one name and the later one in the scene is changed; the first must
        // keep next.scn.
        EXPECT_EQ(first->WinNextScene, "next.scn");
        EXPECT_EQ(last->WinNextScene, c.Changed ? "boss.scn" : "next.scn");
        // Pointing a manager at the boss level also sets its modifier to 0, and an untouched one
        // keeps 10.
        EXPECT_EQ(last->DifficultyModifier, c.Changed ? 0.0f : 10.0f);
        // The scenario waits for nothing, so its start and end fall in the same frame.
        EXPECT_EQ(FrameOf(LEVEL_EVENT_END, "Boss"), FrameOf(LEVEL_EVENT_START, "Boss"));
    }
}

class PlayerTest : public HandoffTest
{
};

// Move and Buy wait for different codes under the same trigger, so neither may end on the other's
// event. Never names no event and has to stay unfinished whatever is sent.
TEST_F(PlayerTest, ItEndsOnTheFirstEventOfItsCodeAfterItsTrigger)
{
    LoadReadable(R"(object Move
  component PlayerScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Moved
    PlayerEventName = PLAYER_MOVE
object Buy
  component PlayerScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Bought
    PlayerEventName = PLAYER_BUY
object Never
  component PlayerScenario
    ScenarioTriggerId = Go
    ScenarioStringId = Never
)");
    Step();
    DispatchPlayerEvent(PLAYER_MOVE); // before the trigger: unheard
    Queue(LEVEL_EVENT_END, "Go");
    Step(3);
    DispatchPlayerEvent(PLAYER_DEAD); // another code
    EXPECT_TRUE(Find<PlayerScenario>("Move")->Active);
    DispatchPlayerEvent(PLAYER_MOVE);
    // The repeat must not end the scenario twice: the first event drops the subscription, which
    // the last check confirms.
    DispatchPlayerEvent(PLAYER_MOVE);
    QueuePlayerEvent(PLAYER_BUY);
    Step(4);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Moved"), 1);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Bought"), 1);
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "Never"));
    EXPECT_FALSE(Find<PlayerScenario>("Move")->PlayerWatch.IsSubscribed());
}

// The field works as an event code in spite of its name: 2 alone selects PLAYER_MOVE, and 4 agrees
// with PLAYER_DEAD. In C neither the lower-case word nor 7 gives a code, which leaves NONE.
TEST_F(PlayerTest, TheEventCountFieldSetsTheCodeAndMovesARunningSubscription)
{
    LoadReadable(R"(object A
  component PlayerScenario
    SupportedEventCount = 2
object B
  component PlayerScenario
    PlayerEventName = PLAYER_DEAD
    SupportedEventCount = 4
object C
  component PlayerScenario
    PlayerEventName = player_dead
    SupportedEventCount = 7
object Run
  component PlayerScenario
    IsTriggered = 1
    ScenarioStringId = Run
    PlayerEventName = PLAYER_BUY
)");
    EXPECT_EQ(Find<PlayerScenario>("A")->PlayerEventName, PLAYER_MOVE);
    EXPECT_EQ(Find<PlayerScenario>("B")->PlayerEventName, PLAYER_DEAD);
    EXPECT_EQ(Find<PlayerScenario>("C")->PlayerEventName, NONE);
    // One code is written out twice, as a number and then as a word, and the positions 4 and 5 fix
    // that order.
    const auto fields = FieldTexts(Find<PlayerScenario>("B"));
    EXPECT_EQ(fields[4], (std::pair<std::string, std::string>{"SupportedEventCount", "4"}));
    EXPECT_EQ(fields[5], (std::pair<std::string, std::string>{"PlayerEventName", "PLAYER_DEAD"}));
    Step();
    auto* run = Find<PlayerScenario>("Run");
    // Run was loaded as triggered and is already listening for PLAYER_BUY. Changing the code has
    // to move that subscription, so the queued buy goes unheard and PLAYER_DEAD ends it.
    run->SetSupportedEventCount(PLAYER_DEAD);
    QueuePlayerEvent(PLAYER_BUY);
    Step(3);
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "Run"));
    DispatchPlayerEvent(PLAYER_DEAD);
    Step(3);
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Run"));
}

} // namespace
