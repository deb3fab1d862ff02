#pragma once
// Opens or closes a gate as one link of a level script: once triggered (and, with
// "SpawnTriggerId" 0 or more, once after that the trigger volume of that event id reports the
// player's entry) it finds the gate object by name relative to its own place in the object tree,
// sends it the command "GateInstruction" on its Event component and ends at once, without
// waiting for the gate to arrive. Only the gate object itself hears the command.
//
// Where the gate is looked for, by "GateTreeDepth":
//   0 or more: the scenario's own subtree, its own object first, depth first;
//   -k: the direct children of the k-th ancestor; when only the (k-1)-th exists, the whole scene
//       by name (the last alive object of the name); when the climb ends earlier, the roots.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

#include <cstdint>
#include <string>

class GameObject;

namespace ComponentNames
{
inline constexpr char GateScenario[] = "GateScenario";
}

class GateScenario : public Scenario<GateScenario, ComponentNames::GateScenario>
{
public:
    // A player entry of the trigger volume "SpawnTriggerId" sends the command; ignored while
    // inactive. It stays subscribed.
    void OnSpawnTrigger(const EventType& event);
    // Finds the gate, sends the command (when found), then queues the end and clears Active.
    void SendGateInstruction();
    // The gate object for the name and depth, or null.
    GameObject* FindGateObject() const;

    // "IsTriggered", "ScenarioTriggerId", "ScenarioStringId", "SpawnTriggerId",
    // "GateObjectName", "GateTreeDepth", "GateInstruction" after "Active".
    static void BuildFields();

    int32_t GetSpawnTriggerId() const { return SpawnTriggerId; }
    void SetSpawnTriggerId(int32_t id) { SpawnTriggerId = id; }
    const std::string& GetGateObjectName() const { return GateObjectName; }
    void SetGateObjectName(const std::string& name) { GateObjectName = name; }
    int32_t GetGateTreeDepth() const { return GateTreeDepth; }
    void SetGateTreeDepth(int32_t depth) { GateTreeDepth = depth; }
    // "GATE_CLOSE" (1), "GATE_OPEN" (2), "INVALID" for any other value; only the two exact words
    // are read, anything else leaves the value.
    const char* GetGateInstructionText() const;
    void SetGateInstructionText(const char* text);

    int32_t SpawnTriggerId = -1;
    std::string GateObjectName;
    int32_t GateTreeDepth = -1;
    int32_t GateInstruction = 2;
    ScenarioSubscription SpawnTriggerWatch;

protected:
    bool ChecksActive() const override { return true; }
    void OnInit() override;
    void OnTriggered() override;
};
