#pragma once
// Readable source of the player tree the economy tests need: "TankPlayer" with its Audio and,
// seven levels below it, "GunEmplacSys" with the mount and its eight sockets, the wallet, the
// wheel, the warning notice, the cursor panel and a layer-3 collider (1 x 1 x 1 at the origin).
// tankComponents go on "TankPlayer" after its Audio; extra follows the tree.

#include "engine/app/Engine.h"
#include "engine/core/scene/PrefabCache.h"

#include <string>

namespace qwtest
{

inline std::string EconomyTankSource(const std::string& tankComponents = "", const std::string& extra = "",
                                     const std::string& wheelFields = "")
{
    std::string s = "object TankPlayer\n"
                    "  component Audio\n" +
                    tankComponents;
    const char* const levels[] = {"PlayerTankHullXPivot", "PlayerTankHull", "PlayerTankTurret",
                                  "EmplacRing",           "EmplacPivot",    "EmplacBase"};
    std::string indent = "  ";
    for (const char* level : levels)
    {
        s += indent + "object " + level + "\n";
        indent += "  ";
    }
    s += indent + "object GunEmplacSys\n";
    const std::string c = indent + "  ";
    s += c + "component Collision3D\n" + c + "  Type = 2\n" + c + "  Dimensions = 1 1 1\n" + c + "  MaskLayer = 3\n" +
         c + "component TankWeapPickUp\n" + c + "component CoinInterface\n" + c + "  SndCoin = demo_beep.wav\n" + c +
         "component TankPickUpInterface\n" + c + "  OnHitId = PlayerHit\n" + wheelFields + c +
         "component UI_CursorExtendedUI\n" + c + "component UI_Warning_Notification\n";
    for (int i = 0; i < 8; ++i)
        s += c + "object WeapSocket" + std::to_string(i) + "\n";
    return s + extra;
}

// A box collider of the layer at the origin, with the components given.
inline std::string TouchingObject(const std::string& name, int layer, const std::string& components = "")
{
    return "object " + name +
           "\n"
           "  component Collision3D\n"
           "    Type = 2\n"
           "    Dimensions = 0.5 0.5 0.5\n"
           "    MaskLayer = " +
           std::to_string(layer) + "\n" + components;
}

// The pairs the tank's economy needs: coins (9), stands (13), magnet triggers (6).
inline void SetEconomyLayerPairs()
{
    Engine::Instance()->Collisions.SetLayerPair(3, 9);
    Engine::Instance()->Collisions.SetLayerPair(3, 13);
    Engine::Instance()->Collisions.SetLayerPair(3, 6);
}

} // namespace qwtest
