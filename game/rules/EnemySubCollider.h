#pragma once
// The sub-colliders of enemies. An object hears only its own collider's contacts, while an
// enemy's behaviour lives on one object and its collider parts on children; a sub-collider on a
// part passes the part's Enter and Stay contacts on to the main component of its direct parent:
//
//     namespace ComponentNames { inline constexpr char FishTankMain[] = "FishTankMain"; }
//     class FishTankSubCollider
//         : public EnemySubCollider<FishTankSubCollider, ComponentNames::FishTankSubCollider,
//                                   ComponentNames::FishTankMain> {};
//
// Every sub-collider class differs only in the main class it looks up. Exits are not passed on.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/HashName.h"

#include <cstdint>
#include <string_view>

class GameObject;

enum class ForwardedContact
{
    Enter,
    Stay,
};

// Calls the target's OnCollisionEnter or OnCollisionStay with the collider unchanged when the
// handle resolves and the target has started; its Active flag is not consulted.
void ForwardContact(const CompHandle<CustomComponent>& target, ForwardedContact kind, Collision3D* other);

// The handle of the newest game component of the type id on the object of the transform parent
// of own (the direct parent only); empty without object, parent or such a component.
CompHandle<CustomComponent> FindOnParentObject(const GameObject* own, uint32_t typeId);

template <typename T, const char* Name, const char* MainName> class EnemySubCollider : public GameComponent<T, Name>
{
public:
    static constexpr uint32_t MainTypeId = HashName(std::string_view(MainName));

    void Init() override { Main = FindOnParentObject(this->GetOwner(), MainTypeId); }
    void OnCollisionEnter(Collision3D* other) override { ForwardContact(Main, ForwardedContact::Enter, other); }
    void OnCollisionStay(Collision3D* other) override { ForwardContact(Main, ForwardedContact::Stay, other); }

    CompHandle<CustomComponent> Main;
};
