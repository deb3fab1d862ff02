#pragma once
// The arena's route. Its map is laid afresh at every start, so the route is read off the pieces
// as placed: each piece under the map's root, where it stands and which of its sides have no wall,
// then the way from the piece the tank stands on to the piece with the exit arch, by way of the
// shop piece when there is one. The tank keeps to the middle lines: from a piece's centre to the
// middle of the side it shares with the next piece, then on to that piece's centre. It fights on
// the move: a tank that stops to clear each ambush is where the packs' shells land.

#include "engine/app/Engine.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/platform/system/Random.h"
#include "tests/playthrough/PlaythroughBot.h"

#include <cmath>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace playthrough
{

inline constexpr const char* kArenaMapName = "ArenaMap";

// One placed piece, as the tank would find it.
struct ArenaPiece
{
    std::string Name;
    float X = 0.0f;
    float Z = 0.0f;
    float Size = 0.0f;
    bool Open[4] = {}; // +X, -X, +Z, -Z: no wall on that side
    bool Exit = false; // holds the exit arch's trigger, there
    float ExitX = 0.0f;
    float ExitZ = 0.0f;
    bool Shop = false; // holds shop stands
};

// Side order as the walls are named, and the step to the neighbour through each.
inline constexpr const char* kArenaWalls[4] = {"WallPX", "WallMX", "WallPY", "WallMY"};
inline constexpr int kArenaStepX[4] = {1, -1, 0, 0};
inline constexpr int kArenaStepZ[4] = {0, 0, 1, -1};

inline int ArenaOpposite(int side)
{
    return side ^ 1;
}

// The pieces under the map's root, in the order they were placed; empty before the map is made.
inline std::vector<ArenaPiece> ArenaPieces(const char* mapName = kArenaMapName)
{
    std::vector<ArenaPiece> pieces;
    GameObject* root = FindGameObject(mapName);
    const Transform* rootTransform = root ? root->GetTransform() : nullptr;
    if (!rootTransform)
        return pieces;
    TransformSystem& transforms = Engine::Instance()->Transforms;
    for (int32_t i = 0; i < int32_t(rootTransform->GetChildren().size()); ++i)
    {
        const Transform* t = rootTransform->GetChild(i);
        const GameObject* object = t ? t->GetOwner() : nullptr;
        if (!object || object->DestroyPending)
            continue;
        ArenaPiece piece;
        piece.Name = object->Name;
        const Vec3 at = t->GetWorldPosition();
        piece.X = at.x;
        piece.Z = at.z;
        // The floor's collider spans the piece.
        if (const Transform* floor = transforms.FindInSubtree(t, "Floor"))
            if (const Collision3D* c = floor->GetOwner() ? floor->GetOwner()->GetCollision3D() : nullptr)
                piece.Size = 2.0f * c->GetDimensions().x;
        for (int side = 0; side < 4; ++side)
            piece.Open[side] = transforms.FindInSubtree(t, kArenaWalls[side]) == nullptr;
        if (const Transform* exit = transforms.FindInSubtree(t, "Exit_Arena"))
        {
            piece.Exit = true;
            piece.ExitX = exit->GetWorldPosition().x;
            piece.ExitZ = exit->GetWorldPosition().z;
        }
        piece.Shop = transforms.FindInSubtree(t, "ShopStand_Weap") != nullptr ||
                     transforms.FindInSubtree(t, "ShopStand_Item") != nullptr;
        pieces.push_back(piece);
    }
    return pieces;
}

// The piece whose floor holds the point, or -1.
inline int ArenaPieceAt(const std::vector<ArenaPiece>& pieces, float x, float z)
{
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const float half = pieces[i].Size * 0.5f;
        if (std::fabs(x - pieces[i].X) <= half && std::fabs(z - pieces[i].Z) <= half)
            return int(i);
    }
    return -1;
}

// The neighbour through the side when both pieces are open towards each other, or -1.
inline int ArenaNeighbour(const std::vector<ArenaPiece>& pieces, int from, int side)
{
    const ArenaPiece& a = pieces[size_t(from)];
    if (!a.Open[side])
        return -1;
    const float x = a.X + float(kArenaStepX[side]) * a.Size;
    const float z = a.Z + float(kArenaStepZ[side]) * a.Size;
    const int to = ArenaPieceAt(pieces, x, z);
    if (to < 0 || to == from || !pieces[size_t(to)].Open[ArenaOpposite(side)])
        return -1;
    return to;
}

// The fewest pieces from one to the other through open sides, both ends included; empty when
// no way joins them.
inline std::vector<int> ArenaWay(const std::vector<ArenaPiece>& pieces, int from, int to)
{
    std::vector<int> before(pieces.size(), -2);
    std::deque<int> open{from};
    before[size_t(from)] = -1;
    while (!open.empty() && before[size_t(to)] == -2)
    {
        const int at = open.front();
        open.pop_front();
        for (int side = 0; side < 4; ++side)
        {
            const int next = ArenaNeighbour(pieces, at, side);
            if (next >= 0 && before[size_t(next)] == -2)
            {
                before[size_t(next)] = at;
                open.push_back(next);
            }
        }
    }
    std::vector<int> way;
    if (before[size_t(to)] == -2)
        return way;
    for (int at = to; at >= 0; at = before[size_t(at)])
        way.insert(way.begin(), at);
    return way;
}

// The route over the pieces from the point (the tank) to the exit piece's trigger, through the
// shop when there is one; empty when the map has no such way.
inline std::vector<Waypoint> ArenaPlan(const std::vector<ArenaPiece>& pieces, float x, float z)
{
    std::vector<Waypoint> path;
    const int start = ArenaPieceAt(pieces, x, z);
    int exit = -1;
    int shop = -1;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        if (pieces[i].Exit)
            exit = int(i);
        if (pieces[i].Shop)
            shop = int(i);
    }
    if (start < 0 || exit < 0)
        return path;
    std::vector<int> way;
    if (shop >= 0 && shop != start && shop != exit)
    {
        way = ArenaWay(pieces, start, shop);
        const std::vector<int> on = ArenaWay(pieces, shop, exit);
        if (way.empty() || on.empty())
            return path;
        way.insert(way.end(), on.begin() + 1, on.end());
    }
    else
        way = ArenaWay(pieces, start, exit);
    if (way.empty())
        return path;
    path.push_back({pieces[size_t(start)].X, pieces[size_t(start)].Z});
    for (size_t i = 1; i < way.size(); ++i)
    {
        const ArenaPiece& a = pieces[size_t(way[i - 1])];
        const ArenaPiece& b = pieces[size_t(way[i])];
        path.push_back({(a.X + b.X) * 0.5f, (a.Z + b.Z) * 0.5f});
        path.push_back({b.X, b.Z});
    }
    // Through the arch to its trigger.
    const ArenaPiece& end = pieces[size_t(exit)];
    if (std::fabs(end.ExitX - end.X) + std::fabs(end.ExitZ - end.Z) > 0.5f)
        path.push_back({end.ExitX, end.ExitZ});
    return path;
}

// The route of the map as the level has laid it, from where the tank stands.
inline std::vector<Waypoint> PlanArenaRoute()
{
    GameObject* tank = FindGameObject("TankPlayer");
    const Transform* t = tank ? tank->GetTransform() : nullptr;
    if (!t)
        return {};
    const Vec3 at = t->GetWorldPosition();
    return ArenaPlan(ArenaPieces(), at.x, at.z);
}

// The generator seeds the game's random source from the clock; a run that must lay the same map
// every time draws from this sequence instead (the platform generator's formula, with its own
// state, which the clock's reseeding does not touch).
inline unsigned& ArenaDrawState()
{
    static unsigned state = 1;
    return state;
}

inline int ArenaDraw()
{
    unsigned& state = ArenaDrawState();
    state = state * 214013u + 2531011u;
    return int((state >> 16) & 0x7fffu);
}

inline void DrawArenaFrom(unsigned seed)
{
    ArenaDrawState() = seed;
    platform::SetGameRandSource(&ArenaDraw);
}

// The proving ground: the generated chain of pieces, through the shop, out through the red arch.
inline const LevelRoute kArena{"arena.scn", "laserlevel.scn", {}, &PlanArenaRoute};

} // namespace playthrough
