#pragma once
// Makes a retry on the boss level go back where the boss level was entered from: at its start
// it copies the store's "LastSceneName" into the ResetNextScene of the level manager on its own
// object. Without the key the store prints its line and ResetNextScene becomes empty (a retry
// replays the boss level). The key stays in the store.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char BossLevel[] = "BossLevel";
}

class BossLevel : public GameComponent<BossLevel, ComponentNames::BossLevel>
{
public:
    void Init() override;
};
