/*
 * Sets up the laser level's collision pairs and makes sure the cursor is released, whether this
 * component is destroyed or the scene unloads.
 */
#include "game/levels/laser/LevelMgr_SpinnyLazer.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/input/Input.h"
#include "engine/core/objects/GameObjectManager.h"

REGISTER_COMPONENT(LevelMgr_SpinnyLazer);

const int32_t LevelMgr_SpinnyLazer::LayerPairs[LayerPairCount][2] = {
    {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {3, 2},  {3, 6}, {1, 3}, {3, 5},   {4, 7},
    {2, 7}, {3, 8}, {6, 8}, {3, 9}, {3, 13}, {0, 10}, {10, 4}, {2, 14}, {1, 1}, {11, 4},
};

void LevelMgr_SpinnyLazer::Init()
{
    Collision3DSystem& collisions = Engine::Instance()->Collisions;
    for (const auto& pair : LayerPairs)
        collisions.SetLayerPair(pair[0], pair[1]);
    AddSceneCallback(&LevelMgr_SpinnyLazer::RestoreCursor, SceneCallbackKind::Unload, CallbackName);
}

// Static, so the scene callback needs no instance; running it twice does no harm.
void LevelMgr_SpinnyLazer::RestoreCursor()
{
    if (!Input::CursorShown)
        Input::SetCursorShown(true);
    Input::CursorLock = false;
}

void LevelMgr_SpinnyLazer::OnDestroy()
{
    RestoreCursor();
    // Kind and name must match those given in Init for the callback to be found.
    RemoveSceneCallback(SceneCallbackKind::Unload, CallbackName);
}
