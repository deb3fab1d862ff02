#include "game/levels/SceneTransitionFadeIn.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(SceneTransitionFadeIn);

void SceneTransitionFadeIn::Init()
{
    Alpha = 1.0f;
    Black.Create(Alpha);
}

void SceneTransitionFadeIn::Update(float dt)
{
    Alpha -= FadeSpeed * dt;
    Black.SetAlpha(Alpha);
    if (Alpha > 0.0f)
        return;
    // The engine frees a component that removes itself only once its update has returned.
    if (GameObject* owner = GetOwner())
        owner->RemoveComponent(ClassTypeId);
}
