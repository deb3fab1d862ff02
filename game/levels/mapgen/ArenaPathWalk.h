#pragma once
// The random walk behind an arena map: on an integer grid, a chain of tiles from a start tile
// through ordinary pieces (and at most one shop piece) to an end tile, mainly along one direction
// D, stepping aside to the left or right of D with corner pieces and coming back with others.
//
// Directions are numbered as the tile setters take them: 0 +X, 1 -X, 2 +Y, 3 -Y. A piece list
// piece(a -> b) holds the tiles entered through side a and left through side b.

#include <cstdint>
#include <string>
#include <vector>

struct ArenaTileEntry
{
    std::string Name; // the prefab to place
    uint32_t Size = 1; // cells along each side, 1 or 3
};

// The tile kinds sorted by role, rebuilt for every generation.
struct ArenaTileLists
{
    using List = std::vector<ArenaTileEntry>;
    List Start[4]; // by EntryPointOne: the side the path leaves by
    List End[4];   // by EntryPointOne: the direction the path arrives in
    List Piece[4][4]; // [entered through][left through]
    List Shop[4][4];  // both orders hold the same tiles

    // Sorts one tile in: type as ArenaTileType (0 ONE_WAY .. 4 SHOP_POINT), sides 0..3.
    void Add(const ArenaTileEntry& entry, int32_t type, int32_t one, int32_t two);
};

struct StartOption
{
    int32_t Direction = 2;
    bool Usable = false;
    bool TurnLeft = false;
    bool TurnRight = false;
};

// The four start options, in the order +Y, -Y, -X, +X.
void EvaluateStartOptions(const ArenaTileLists& lists, StartOption out[4]);

struct ArenaPlacement
{
    int32_t X = 0; // the tile's centre cell
    int32_t Y = 0;
    const ArenaTileEntry* Tile = nullptr;
};

struct ArenaWalkInput
{
    StartOption Option;
    int32_t ArenaCount = -1;
    int32_t GridCount = -1;
    int32_t IterationLimit = 1;
    int32_t ShopTileIndex = 0;
};

struct ArenaWalkResult
{
    std::vector<ArenaPlacement> Placements; // start tile first, end tile last
    int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    // False when the walk could not finish a connected map; Placements is then empty and
    // Failure says why.
    bool Complete = false;
    std::string Failure;
};

// The most walk steps a generation makes, whatever the scene asks for.
inline constexpr int32_t MaxArenaWalkSteps = 4096;
// The most tiles the completion after the steps may add.
inline constexpr int32_t MaxArenaCompletionTiles = 16;

// The walk, drawing from platform::GameRand. Prints "case 5" to "case 9" when the chain needs a
// closing corner before its end tile.
ArenaWalkResult WalkArenaPath(const ArenaTileLists& lists, const ArenaWalkInput& input);

// The direction 90 degrees counter-clockwise (+Y, -X, -Y, +X, +Y) and clockwise of d.
int32_t TurnLeft(int32_t d);
int32_t TurnRight(int32_t d);
int32_t Opposite(int32_t d);
