/*
 * The whole job runs inside the trigger callback: SetUpBossLevel writes to the value store and the
 * level manager and ends the scenario in the same call, so there is no Update.
 */
#include "game/scenarios/handoff/BuyBossScenario.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/util/PathHelpers.h"
#include "engine/core/util/ValueStore.h"
#include "game/levels/StandardLvlMgr.h"

REGISTER_COMPONENT(BuyBossScenario);

void BuyBossScenario::SetUpBossLevel()
{
    Engine* engine = Engine::Instance();
    ValueStore::Instance().SetString(LastSceneKey, PathFileName(engine->Objects.ScenePath));
    GameObject* manager = engine->Objects.FindByName(LevelManagerName);
    // An object of the right name but without a StandardLvlMgr is treated like a missing one: the
    // win settings are skipped and the scenario still ends.
    if (auto* level = manager ? manager->Get<StandardLvlMgr>() : nullptr)
    {
        level->SetWinNextScene(BossLevelName);
        level->DifficultyModifier = 0.0f;
    }
    EndScenario();
}

void BuyBossScenario::BuildFields()
{
    using T = BuyBossScenario;
    AddIsTriggeredField();
    AddTextField("LevelManagerName", &T::GetLevelManagerName, &T::SetLevelManagerName);
    AddTextField("BossLevelName", &T::GetBossLevelName, &T::SetBossLevelName);
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
