#pragma once
// Switches a named object (and optionally its children) on or off when the level says so:
// once triggered, a LEVEL_EVENT_END named "ActivationId" applies "ActivityState" to the target
// and one named "DeactivationId" ends without a change; either is passed on again to its other
// listeners. The target is found by name in the whole scene, or among the children of an
// ancestor of the own object; its children may be moved to the scene root.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

#include <string>

class GameObject;

namespace ComponentNames
{
inline constexpr char ToggleObjectScenario[] = "ToggleObjectScenario";
}

class ToggleObjectScenario : public Scenario<ToggleObjectScenario, ComponentNames::ToggleObjectScenario>
{
public:
    void OnIdEvent(const EventType& event);

    // "IsTriggered" ... "DeactivationId" after "Active".
    static void BuildFields();

    std::string TargetObjectName;
    bool GlobalObject = false;
    bool ActivityState = false;
    bool TargetChildren = false;
    bool AllChildren = false;
    bool ShiftChildrenToRoot = false;
    int32_t HierarchyPosition = -1;
    std::string ActivationId;
    std::string DeactivationId;

    ScenarioSubscription Id;

protected:
    bool ChecksActive() const override { return true; }
    void OnInit() override;
    void OnTriggered() override { Id.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END)); }
    void OnIsTriggeredChanged(bool value) override;
    void OnDestroyed() override { Id.Unsubscribe(); }

private:
    void Toggle();
    void Apply(GameObject& target);
    static void ShiftChildren(GameObject& target);
};
