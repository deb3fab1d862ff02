#pragma once
// Companion of a Weap_PickUp: shows the rocket model "sharkrocketmodel" on the weapon while
// the gun is loaded and hides it at the shot. Its timer runs like the gun's, from the same
// start and reset by the same trigger pull.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/graphics/render/Renderer.h"

namespace ComponentNames
{
inline constexpr char Weap_PickUp_HRocketAddOn[] = "Weap_PickUp_HRocketAddOn";
}

class Weap_PickUp_HRocketAddOn
    : public GameComponent<Weap_PickUp_HRocketAddOn, ComponentNames::Weap_PickUp_HRocketAddOn>
{
public:
    // The gun on the same object, the rocket model's Renderer, the gun's CoolDown as the reload
    // time. Without a gun the reload time is 0 and the model always shows.
    void Init() override;
    // Counts up to the reload time; once there, shows the model.
    void Update(float dt) override;
    // A trigger pull while loaded hides the model and starts the reload.
    void OnCollisionEnter(Collision3D* other) override;

    CompHandle<CustomComponent> Gun; // Weap_PickUp
    CompHandle<Renderer> RocketModel;
    float ReloadTimer = 0.0f;
    float ReloadTime = 0.0f;
};
