#pragma once
// A straight-flying projectile: the tank's shells and the rockets of weapons, turrets and enemies
// are prefabs that carry one. It flies along its own +z at "Speed" until "LifeSpan" runs out;
// when its collider first touches a collider of a reacting layer it spawns its explosion, takes
// health from what it hit, lets its trail die off on its own and is destroyed (a penetrative
// rocket only on an enemy body). Whom it hits follows from the level's layer pairs and the layer
// its launcher puts its collider on.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char BasicRocket[] = "BasicRocket";
}

class BasicRocket : public GameComponent<BasicRocket, ComponentNames::BasicRocket>
{
public:
    // Looks for "TrailChildName" in the rocket's subtree (its own object first); the trail is
    // kept only when it carries a TimedDestroy.
    void Init() override;
    // Unless "NoLifeSpan": FlightTime += dt, a step of Speed x dt along the own +z, and at
    // FlightTime >= LifeSpan the rocket's object is destroyed.
    void Update(float dt) override;
    // A hit on layer 1, 3, 7, 10, 11, 12 or 14; other layers and a call without a collider do
    // nothing. Explosion, damage (Damage x DamageFactor to the other object's GenericHealth),
    // trail released, then the rocket destroyed unless "Penetrative" and the layer is not 12.
    void OnCollisionEnter(Collision3D* other) override;

    // Puts a freshly spawned rocket at a world position: Position is the point in its parent's
    // space (the point itself at a root, or when the parent's matrix has no inverse), Rotation
    // the rotation as given. Both mark the transform dirty.
    void PlaceAt(const Quaternion& rotation, const Vec3& worldPosition);
    void SetRotation(const Quaternion& rotation);

    // Whether a collider of the layer makes the rocket react.
    static bool ReactsToLayer(int32_t layer);

    // "LifeSpan", "Speed", "Damage", "Penetrative", "ExplName", "NoLifeSpan", "TrailChildName"
    // after "Active".
    static void BuildFields();

    float GetLifeSpan() const { return LifeSpan; }
    void SetLifeSpan(float seconds) { LifeSpan = seconds; }
    float GetSpeed() const { return Speed; }
    void SetSpeed(float speed) { Speed = speed; }
    int32_t GetDamage() const { return Damage; }
    void SetDamage(int32_t damage) { Damage = damage; }
    bool GetPenetrative() const { return Penetrative; }
    void SetPenetrative(bool penetrative) { Penetrative = penetrative; }
    const std::string& GetExplName() const { return ExplName; }
    void SetExplName(const std::string& name) { ExplName = name; }
    bool GetNoLifeSpan() const { return NoLifeSpan; }
    void SetNoLifeSpan(bool noLifeSpan) { NoLifeSpan = noLifeSpan; }
    const std::string& GetTrailChildName() const { return TrailChildName; }
    void SetTrailChildName(const std::string& name) { TrailChildName = name; }

    float LifeSpan = 10.0f;
    float Speed = 100.0f;
    int32_t Damage = 35;
    bool Penetrative = false;
    std::string ExplName = "Explosion_BigHit";
    bool NoLifeSpan = false;
    std::string TrailChildName = "Trail";

    float FlightTime = 0.0f;
    GameObjectHandle TrailHandle;
    // Set by the launcher that wants more or less damage per hit (the isometric tank's shells).
    float DamageFactor = 1.0f;

private:
    void SpawnExplosion() const;
    void ReleaseTrail();
};
