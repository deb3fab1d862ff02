#pragma once
// Fades a scene in from black as it starts: a full-screen black picture whose opacity falls
// from 1 by 0.75 a second of game time. When it reaches 0 the component removes itself from
// its object; the invisible picture stays until the scene unloads.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "game/levels/BlackScreen.h"

namespace ComponentNames
{
inline constexpr char SceneTransitionFadeIn[] = "SceneTransitionFadeIn";
}

class SceneTransitionFadeIn : public GameComponent<SceneTransitionFadeIn, ComponentNames::SceneTransitionFadeIn>
{
public:
    static constexpr float FadeSpeed = 0.75f;

    void Init() override;
    void Update(float dt) override;

    float GetAlpha() const { return Alpha; }
    const BlackScreen& Screen() const { return Black; }

private:
    BlackScreen Black;
    float Alpha = 1.0f;
};
