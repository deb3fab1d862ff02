#pragma once
// Switches one named object near it on or off, once per activation: the search starts
// |HierarchyPosition| levels above the toggle's own object (0: its own children; -1 and 1: its
// siblings) and looks only at the direct children there (the scene's root objects when a parent
// is missing on the way); the first of that name is switched, with its direct children when
// TargetChildren is set. The switch happens with ActivationPercentage percent chance; the toggle
// then switches itself off, found or not.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char ToggleGameObject[] = "ToggleGameObject";
}

class ToggleGameObject : public GameComponent<ToggleGameObject, ComponentNames::ToggleGameObject>
{
public:
    void Update(float dt) override;

    const std::string& GetTargetObjectName() const { return TargetObjectName; }
    void SetTargetObjectName(const std::string& name) { TargetObjectName = name; }
    bool GetActivityState() const { return ActivityState; }
    void SetActivityState(bool state) { ActivityState = state; }
    bool GetTargetChildren() const { return TargetChildren; }
    void SetTargetChildren(bool children) { TargetChildren = children; }
    int32_t GetHierarchyPosition() const { return HierarchyPosition; }
    void SetHierarchyPosition(int32_t levels) { HierarchyPosition = levels; }
    float GetActivationPercentage() const { return ActivationPercentage; }
    // Kept within 0 to 100.
    void SetActivationPercentage(float percent);

    // "TargetObjectName", "ActivityState", "TargetChildren", "HierarchyPosition",
    // "ActivationPercentage" after "Active".
    static void BuildFields();

    std::string TargetObjectName;
    bool ActivityState = false;
    bool TargetChildren = false;
    int32_t HierarchyPosition = -1;
    float ActivationPercentage = 100.0f;
};
