#pragma once
// A checkpoint: writes the running scene to "Assets\Scenes\checkpoint.scn". The first
// checkpoint that starts in a run saves at its start; every checkpoint saves once more, on the
// first contact of any collider with its object (the level's layer pairs and the checkpoint's
// own collider layer decide what can touch it).

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char CheckPointSystem[] = "CheckPointSystem";
}

class CheckPointSystem : public GameComponent<CheckPointSystem, ComponentNames::CheckPointSystem>
{
public:
    void Init() override;
    void OnCollisionEnter(Collision3D* other) override;

    bool IsSaved() const { return Saved; }

    // Process-wide: true until the first checkpoint of the run has started.
    static inline bool FirstStart = true;

private:
    // A failed save still counts: the line is printed and the old file stays.
    bool Saved = false;
};
