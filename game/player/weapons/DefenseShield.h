#pragma once
// A picked-up defence shield: an enemy attack (layer 2) entering it switches its renderer and
// collider off, and "RegenCD" seconds later both come back. "RotateSpeed" is kept for the
// files and does nothing.

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/graphics/render/Renderer.h"

namespace ComponentNames
{
inline constexpr char DefenseShield[] = "DefenseShield";
}

class DefenseShield : public GameComponent<DefenseShield, ComponentNames::DefenseShield>
{
public:
    static constexpr int32_t AttackLayer = 2;

    // Takes the own Renderer and Collision3D.
    void Init() override;
    // While the collider is off: the regeneration time runs; at RegenCD the shield is back.
    void Update(float dt) override;
    // A layer-2 collider knocks the shield out; other layers do nothing.
    void OnCollisionEnter(Collision3D* other) override;

    // "RegenCD", "RotateSpeed" after "Active".
    static void BuildFields();

    float GetRegenCD() const { return RegenCD; }
    void SetRegenCD(float seconds) { RegenCD = seconds; }
    float GetRotateSpeed() const { return RotateSpeed; }
    void SetRotateSpeed(float speed) { RotateSpeed = speed; }

    float RotateSpeed = 0.0f;
    float RegenCD = 0.0f;
    float RegenTimer = 0.0f;
    CompHandle<Renderer> RendererHandle;
    CompHandle<Collision3D> ColliderHandle;
};
