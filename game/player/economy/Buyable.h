#pragma once
// The data of the two kinds of shop stand, read by the wallet when the tank stands at one (its
// collider on layer 13) and Space is released. A Buyable sells a weapon prefab; a ShopItem
// sells something level scripting grants, announced as PLAYER_BUY. Neither does anything itself.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char Buyable[] = "Buyable";
inline constexpr char ShopItem[] = "ShopItem";
} // namespace ComponentNames

class Buyable : public GameComponent<Buyable, ComponentNames::Buyable>
{
public:
    // "Weap" (a prefab reference: written and read as the prefab's name) and "Cost".
    static void BuildFields();

    uint32_t GetWeap() const { return Weap; }
    void SetWeap(uint32_t hash) { Weap = hash; }
    int32_t GetCost() const { return Cost; }
    void SetCost(int32_t v) { Cost = v; }

    uint32_t Weap = 0; // name hash of the weapon prefab, 0 for none
    int32_t Cost = 0;
};

class ShopItem : public GameComponent<ShopItem, ComponentNames::ShopItem>
{
public:
    // "Cost".
    static void BuildFields();

    int32_t GetCost() const { return Cost; }
    void SetCost(int32_t v) { Cost = v; }

    int32_t Cost = 0;
};
