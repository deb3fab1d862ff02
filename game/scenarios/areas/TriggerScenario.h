#pragma once
// Turns its own object's collision volume into a reporting trigger: from its start until the
// LEVEL_EVENT_END "ScenarioEndId", every collider entering or leaving the volume is reported as a
// LEVEL_EVENT_UPDATE named "EnterEventName" or "ExitEventName" whose data owns the other
// collider's handle (a TriggerReport). There is no layer test: every collider is reported, under
// an empty name too.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "game/rules/VolumeScenario.h"

#include <string>

class Collision3D;

namespace ComponentNames
{
inline constexpr char TriggerScenario[] = "TriggerScenario";
}

// The payload of a trigger report: the collider that entered or left.
using TriggerReport = CompHandle<Collision3D>;

// The collider handle a level event carries, or null for an event without one.
const TriggerReport* TriggerReportOf(const EventType& event);

class TriggerScenario : public VolumeScenario<TriggerScenario, ComponentNames::TriggerScenario>
{
public:
    void OnCollisionEnter(Collision3D* other) override;
    void OnCollisionExit(Collision3D* other) override;

    // "IsTriggered", "ScenarioTriggerId", "ScenarioEndId", "ScenarioStringId",
    // "EnterEventName", "ExitEventName" after "Active".
    static void BuildFields();

    const std::string& GetEnterEventName() const { return EnterEventName; }
    void SetEnterEventName(const std::string& name) { EnterEventName = name; }
    const std::string& GetExitEventName() const { return ExitEventName; }
    void SetExitEventName(const std::string& name) { ExitEventName = name; }

    std::string EnterEventName;
    std::string ExitEventName;

private:
    void Report(const std::string& name, Collision3D* other) const;
};
