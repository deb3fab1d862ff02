#pragma once
// From its start until the LEVEL_EVENT_END "ScenarioEndId", hears the trigger reports
// (LEVEL_EVENT_UPDATE) named "TeleportEventName" and moves the object of the reported collider
// to "TeleportPosition" (its local position), or, with "IsTeleportOffset", by that offset along
// the world axes. With a trigger scenario it makes a teleport pad.

#include "engine/base/math/Vec3.h"
#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

#include <string>

namespace ComponentNames
{
inline constexpr char TeleportScenario[] = "TeleportScenario";
}

class TeleportScenario : public Scenario<TeleportScenario, ComponentNames::TeleportScenario>
{
public:
    // A report of the name with a collider that still resolves moves that collider's object;
    // rotation, scale and velocity stay. In offset mode under a parent whose world matrix cannot
    // be inverted the object stays where it is (with a line on standard output).
    void OnTeleportEvent(const EventType& event);
    // The LEVEL_EVENT_END "ScenarioEndId" while running: the end is queued, both handlers
    // withdraw, Active is cleared.
    void OnEndEvent(const EventType& event);

    // "IsTriggered", "ScenarioTriggerId", "ScenarioEndId", "ScenarioStringId",
    // "TeleportPosition", "IsTeleportOffset", "TeleportEventName" after "Active".
    static void BuildFields();

    const std::string& GetScenarioEndId() const { return ScenarioEndId; }
    void SetScenarioEndId(const std::string& name) { ScenarioEndId = name; }
    Vec3 GetTeleportPosition() const { return TeleportPosition; }
    void SetTeleportPosition(Vec3 position) { TeleportPosition = position; }
    bool GetIsTeleportOffset() const { return IsTeleportOffset; }
    void SetIsTeleportOffset(bool offset) { IsTeleportOffset = offset; }
    const std::string& GetTeleportEventName() const { return TeleportEventName; }
    void SetTeleportEventName(const std::string& name) { TeleportEventName = name; }

    std::string ScenarioEndId;
    Vec3 TeleportPosition{0.0f, 0.0f, 0.0f};
    bool IsTeleportOffset = false;
    std::string TeleportEventName;
    ScenarioSubscription TeleportWatch;
    ScenarioSubscription EndWatch;

protected:
    void OnInit() override;
    void OnTriggered() override;
    void OnIsTriggeredChanged(bool value) override;
    void OnDestroyed() override;

private:
    void Listen(bool on);
};
