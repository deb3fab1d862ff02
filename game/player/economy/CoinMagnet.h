#pragma once
// The pull of a coin toward the player's tank, on a child of the coin that carries a wider
// trigger collider (layer 6). The first player collider (layer 3) to enter arms it; from then on
// every update moves the coin (the magnet's parent) a fixed step toward the object that entered
// last, in world space, whatever moves the coin's own parent.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

class Collision3D;

namespace ComponentNames
{
inline constexpr char CoinMagnet[] = "CoinMagnet";
}

class CoinMagnet : public GameComponent<CoinMagnet, ComponentNames::CoinMagnet>
{
public:
    // Takes the parent's Transform as the coin; none at a root, and then nothing ever moves.
    void Init() override;
    // While armed: the coin steps Speed * dt toward the target's world position (a step longer
    // than the distance passes it; the next one comes back). Nothing when either transform is
    // gone or the two already coincide.
    void Update(float dt) override;
    // Layer 3 arms the magnet and makes the collider's object the target; null and other
    // layers are ignored.
    void OnCollisionEnter(Collision3D* other) override;

    // "Speed" after "Active".
    static void BuildFields();

    float GetSpeed() const { return Speed; }
    void SetSpeed(float v) { Speed = v; }

    float Speed = 10.0f;
    bool Armed = false;
    CompHandle<Transform> Coin;
    CompHandle<Transform> Target;
};
