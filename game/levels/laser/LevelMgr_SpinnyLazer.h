#pragma once
// The level manager of the laser level. It carries no level flow: at its start it makes the
// level's twenty pairs of collision layers meet, and when it goes it gives the mouse cursor
// back to the system (shown, no longer held in the window). The cursor also comes back when the
// scene unloads, which runs no OnDestroy: a scene change must not leave the player without a
// pointer.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char LevelMgr_SpinnyLazer[] = "LevelMgr_SpinnyLazer";
}

class LevelMgr_SpinnyLazer : public GameComponent<LevelMgr_SpinnyLazer, ComponentNames::LevelMgr_SpinnyLazer>
{
public:
    static constexpr const char* CallbackName = "LevelMgr_SpinnyLazer";
    static constexpr int32_t LayerPairCount = 20;
    // The pairs of the laser level, in call order.
    static const int32_t LayerPairs[LayerPairCount][2];

    // The layer pairs set (none cleared), and the Unload callback that gives the cursor back.
    void Init() override;
    // The cursor shown and unlocked; the Unload callback withdrawn.
    void OnDestroy() override;

    static void RestoreCursor();
};
