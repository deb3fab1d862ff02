#pragma once
// Sends the player to a boss level on the level's next win: once triggered it stores the current
// scene's file name under "LastSceneName" in the value store (the boss level's retry goes back
// there), points the named level manager's "WinNextScene" at "BossLevelName" with a
// "DifficultyModifier" of 0, so this win raises no difficulty, and ends at once.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

#include <string>

namespace ComponentNames
{
inline constexpr char BuyBossScenario[] = "BuyBossScenario";
}

class BuyBossScenario : public Scenario<BuyBossScenario, ComponentNames::BuyBossScenario>
{
public:
    // The key the current scene's file name is stored under.
    static constexpr const char* LastSceneKey = "LastSceneName";

    // The work and the end. Without a level manager of that name the value is still stored.
    void SetUpBossLevel();

    // "IsTriggered", "LevelManagerName", "BossLevelName", "ScenarioTriggerId",
    // "ScenarioStringId" after "Active".
    static void BuildFields();

    const std::string& GetLevelManagerName() const { return LevelManagerName; }
    void SetLevelManagerName(const std::string& name) { LevelManagerName = name; }
    const std::string& GetBossLevelName() const { return BossLevelName; }
    void SetBossLevelName(const std::string& name) { BossLevelName = name; }

    std::string LevelManagerName = "LevelManager";
    std::string BossLevelName;

protected:
    bool ChecksActive() const override { return true; }
    void OnTriggered() override { SetUpBossLevel(); }
};
