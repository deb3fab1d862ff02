/*
 * Passes one stored string on to the level manager; it starts empty, so a lookup that writes
 * nothing passes on an empty name.
 */
#include "game/levels/BossLevel.h"

#include "engine/core/components/Registration.h"
#include "engine/core/util/ValueStore.h"
#include "game/levels/LevelManagerLink.h"

#include <string>

REGISTER_COMPONENT(BossLevel);

void BossLevel::Init()
{
    std::string scene;
    ValueStore::Instance().GetString("LastSceneName", scene);
    SetLevelManagerScene(GetOwner(), "ResetNextScene", scene);
}
