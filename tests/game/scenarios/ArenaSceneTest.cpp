#include "engine/core/events/Event.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/util/ValueStore.h"
#include "game/rules/EnemyEvents.h"
#include "game/rules/StandardGateEvent.h"
#include "game/rules/BasicRocket.h"
#include "game/scenarios/waves/EnemyWaveScenario.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

// A fixed generator for the whole level (fish tanks, explosions and drops draw too).
int ArenaDraw()
{
    static uint32_t state = 777;
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7fff);
}

// Appends a line to a story each time it hears its event.
class StoryLine final : public EventCallback
{
public:
    StoryLine(std::vector<std::string>* story, const char* text) : Story(story), Text(text) {}
    void Invoke(const EventType&) const override { Story->push_back(Text); }
    EventCallback* Clone() const override { return new StoryLine(*this); }
    bool Equals(const EventCallback& other) const override
    {
        const auto* o = dynamic_cast<const StoryLine*>(&other);
        return o && o->Story == Story && o->Text == Text;
    }

private:
    std::vector<std::string>* Story;
    const char* Text;
};

class ArenaScene : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        FirstScene = "Assets\\Scenes\\s6_arena.scn";
        ValueStore::Instance().Erase("NextLevelName");
        ScenarioHarness::SetUp();
        platform::SetGameRandSource(&ArenaDraw);
    }

    // One frame, then what it brought, in the order the level's script runs: new fish tanks
    // with where they stand, then the level events heard.
    void StepAndTell()
    {
        const size_t heard = Log.size();
        Step();
        for (GameObject* tank : Named("FishTank"))
        {
            if (!Seen.insert(tank->Index * 65536 + tank->Generation).second)
                continue;
            const Vec3 p = tank->GetTransform()->Position;
            Story.push_back("spawn " + std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.z)));
        }
        for (size_t i = heard; i < Log.size(); ++i)
            if (Log[i].Name == "A_Wave" || Log[i].Name == "A_AreaClear")
                Story.push_back((Log[i].Code == LEVEL_EVENT_START ? "start " : "end ") + Log[i].Name);
        if (!Won && ValueStore::Instance().Contains("NextLevelName"))
        {
            Won = true;
            std::string next;
            ValueStore::Instance().GetString("NextLevelName", next);
            Story.push_back("win " + next);
        }
    }

    // A player rocket dropped onto every live fish tank from just above its body.
    void FireAtFishTanks()
    {
        for (GameObject* tank : Named("FishTank"))
        {
            if (tank->DestroyPending)
                continue;
            GameObject* rocket = PrefabCache::Instantiate("Proj_PlayerRocket");
            ASSERT_NE(rocket, nullptr);
            const Vec3 at = tank->GetTransform()->GetWorldPosition() + Vec3{0.0f, 3.2f, 0.0f};
            // A quarter turn about x points the rocket's +z straight down.
            rocket->Get<BasicRocket>()->PlaceAt(QuaternionFromEuler(1.5707964f, 0.0f, 0.0f), at);
            // Launchers fire in the update pass, before the transform pass; a rocket placed
            // between frames needs its world matrix now, or the next collision step sees it at
            // the origin, on the floor.
            engine->Transforms.UpdateWorldMatrixNow(rocket->GetTransform());
        }
    }

    std::vector<std::string> Story;
    std::set<int64_t> Seen;
    bool Won = false;
};

// Driven into the volume before the gate, the tank opens it; the wave arrives at the two
// hotspots, the rockets destroy it, the area clears, the wave ends and the level is won.
TEST_F(ArenaScene, DrivingIntoTheVolumeRunsTheWholeScriptToTheWin)
{
    Step();
    GameObject* gate = FindGameObject("Gate_A");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->GetEvent(), nullptr);
    gate->GetEvent()->Subscribe(StandardGateEventType::KeyOf(StandardGateEventCode::Open),
                                StoryLine(&Story, "gate open"));
    engine->Events.Subscribe(EnemyEventType::KeyOf(EnemyEventCode::Destroyed), StoryLine(&Story, "destroyed"));

    SetKey(17, true); // W
    for (int i = 0; i < 600 && !Heard(LEVEL_EVENT_UPDATE, "A_AtGate"); ++i)
        StepAndTell();
    SetKey(17, false);
    ASSERT_TRUE(Heard(LEVEL_EVENT_UPDATE, "A_AtGate")) << LogText();
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "A_Moved"));

    for (int frame = 0; frame < 900 && !Won; ++frame)
    {
        if (frame % 10 == 0)
            FireAtFishTanks();
        StepAndTell();
    }
    std::string all;
    for (const std::string& line : Story)
        all += line + "\n";
    ASSERT_TRUE(Won) << LogText() << all;

    // The story's shape: gate, wave start, 2 or 3 spawns, as many destructions, area, wave, win.
    std::string shape;
    int spawns = 0;
    int destroyed = 0;
    std::set<std::string> spots;
    for (const std::string& line : Story)
    {
        if (line.rfind("spawn", 0) == 0)
        {
            ++spawns;
            spots.insert(line);
            if (shape.empty() || shape.back() != 'S')
                shape += 'S';
            continue;
        }
        if (line == "destroyed")
        {
            ++destroyed;
            if (shape.back() != 'D')
                shape += 'D';
            continue;
        }
        shape += line == "gate open" ? "G" : line == "start A_Wave" ? "W" : line == "end A_AreaClear" ? "A"
                 : line == "end A_Wave"                             ? "E"
                 : line.rfind("win ", 0) == 0                       ? "N"
                                                                    : "?";
    }
    SCOPED_TRACE(all);
    // The wave's start is announced in the frame after its enemies went in, so the spawns are
    // told first; they come from the wave's start handling all the same.
    EXPECT_EQ(shape, "GSWDAEN");
    EXPECT_GE(spawns, 2);
    EXPECT_LE(spawns, 3);
    EXPECT_EQ(destroyed, spawns);
    // The fixed draws send the wave to both hotspots.
    EXPECT_EQ(spots.size(), 2u);
    for (const std::string& spot : spots)
        EXPECT_TRUE(spot == "spawn -12 30" || spot == "spawn 12 30") << spot;
    EXPECT_EQ(Story.back(), "win Assets\\Scenes\\flow_a.scn");
    EXPECT_EQ(Find<EnemyWaveScenario>("Script_Wave")->CurrentSpawnCounter, spawns);
}

} // namespace
