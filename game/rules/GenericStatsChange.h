#pragma once
// The movement front of an actor. Its behaviour hands the velocity it wants (in the body's own
// axes, z forward) to SetVelocity; this keeps it as the stored velocity and writes it to the
// main object's RigidBody, scaled down while the actor is slowed. The GenericEffectStatus of the
// same object drives the rest: ApplySlow when the slows change, Halt when a stun starts,
// RestoreVelocity when a stun or the last slow ends, and the burning flag, under which Update
// drains the own object's GenericHealth.
//
// The main object: the own object when "Main Object Name" is empty; otherwise the parent object
// when the own object is named exactly "CBody" or "Body", and none for any other name (the text
// itself is never compared). Every step that needs a part that is missing or gone does nothing.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/base/math/Vec3.h"

#include <string>

namespace ComponentNames
{
inline constexpr char GenericStatsChange[] = "GenericStatsChange";
}

class GenericEffectStatus;
class GenericHealth;

class GenericStatsChange : public GameComponent<GenericStatsChange, ComponentNames::GenericStatsChange>
{
public:
    // Finds the main object and its RigidBody, the own GenericHealth and GenericEffectStatus, and
    // clears the burning flag.
    void Init() override;
    // While burning: Health -= the burn's DamagePerSecond x dt, never below 0.
    void Update(float dt) override;

    // Stores v; the body gets it scaled by the slows while the Slow bit is set, else unchanged
    // (also when the object has no GenericEffectStatus). The Stun bit is not consulted.
    void SetVelocity(const Vec3& v);
    // Body velocity = stored velocity x (100 - percent) x 0.01; the stored velocity stays.
    void ApplySlow(float percent);
    // Body and stored velocity both zero.
    void Halt();
    // Body velocity = stored velocity.
    void RestoreVelocity();

    // The parts as found at Init; null when missing or gone.
    GameObject* MainObject() const { return Main.Get(); }
    RigidBody* Body() const { return BodyHandle.Get(); }
    GenericHealth* Health() const;
    GenericEffectStatus* Effects() const;

    // "Main Object Name" after "Active".
    static void BuildFields();

    const std::string& GetMainObjectName() const { return MainObjectName; }
    void SetMainObjectName(const std::string& name) { MainObjectName = name; }

    std::string MainObjectName;
    bool Burning = false;
    Vec3 StoredVelocity;
    GameObjectHandle Main;
    CompHandle<RigidBody> BodyHandle;
    CompHandle<CustomComponent> HealthHandle;
    CompHandle<CustomComponent> EffectsHandle;

private:
    void SetBodyVelocity(const Vec3& v);
};
