#pragma once
// Clears an area in one step when triggered: puts "PrefabReplacement" (when set) where each
// object of the area tracker on its own object stands, destroys those objects' whole root
// hierarchies, and raises its start and end together. It has no per-frame work and leaves its
// Active flag set.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

#include <string>

namespace ComponentNames
{
inline constexpr char AreaClearScenario[] = "AreaClearScenario";
}

class AreaClearScenario : public Scenario<AreaClearScenario, ComponentNames::AreaClearScenario>
{
public:
    // "IsTriggered", "PrefabReplacement", "ScenarioTriggerId", "ScenarioStringId" after "Active".
    static void BuildFields();

    const std::string& GetPrefabReplacement() const { return PrefabReplacement; }
    void SetPrefabReplacement(const std::string& name) { PrefabReplacement = name; }

    std::string PrefabReplacement;

protected:
    // The tracker's last completed list: replacements first, then the destruction, then the end.
    // Without a tracker only the start and end are raised; a replacement that cannot be built
    // places nothing, and its object is destroyed all the same.
    void OnTriggered() override;

private:
    void PlaceReplacements(const class AreaTrackerScenario& tracker) const;
};
