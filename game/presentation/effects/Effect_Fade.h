#pragma once
// Fades its object's renderer out at "FadeRate" alpha a second; at 0 the renderer goes off and
// the fade is over for good.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/graphics/render/Renderer.h"

namespace ComponentNames
{
inline constexpr char Effect_Fade[] = "Effect_Fade";
}

class Effect_Fade : public GameComponent<Effect_Fade, ComponentNames::Effect_Fade>
{
public:
    void Init() override;
    void Update(float dt) override;

    // "FadeRate" after "Active".
    static void BuildFields();
    float GetFadeRate() const { return FadeRate; }
    void SetFadeRate(float rate) { FadeRate = rate; }

    float FadeRate = 0.25f; // alpha per second
    CompHandle<Renderer> Target;
};
