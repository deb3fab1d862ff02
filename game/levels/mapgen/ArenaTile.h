#pragma once
// One tile kind of an arena map: a tag on a template child of the map generator, whose object
// name is the tile's prefab. Its two open sides, its role and its size live in one packed word.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char ArenaTile[] = "ArenaTile";
}

// A side of a tile on the map grid, numbered as the getters return it. Grid X is world X, grid Y
// is world Z.
enum class TileEntryPoint : int32_t
{
    PlusX = 1,
    MinusX = 2,
    PlusY = 3,
    MinusY = 4,
};

enum class ArenaTileType : int32_t
{
    ONE_WAY = 0,
    TWO_WAY = 1,
    START_POINT = 2,
    END_POINT = 3,
    SHOP_POINT = 4,
};

// Bits 0-1 EntryPointOne (bit 0 axis: 0 X, 1 Y; bit 1 sign: 1 plus), bits 2-3 EntryPointTwo the
// same way, bits 4-6 the type (0x00 .. 0x40), bit 7 size 3. The two entry points never hold the
// same side: setting one to the other's side flips the other's sign.
class ArenaTileFlags
{
public:
    // direction 0 +X, 1 -X, 2 +Y, 3 -Y; anything else changes nothing.
    void SetEntryPointOne(int32_t direction);
    void SetEntryPointTwo(int32_t direction);
    // 1 +X, 2 -X, 3 +Y, 4 -Y.
    TileEntryPoint GetEntryPointOne() const { return Decode(Word & 3u); }
    TileEntryPoint GetEntryPointTwo() const { return Decode((Word >> 2) & 3u); }

    // 0 to 4 as ArenaTileType; anything else changes nothing.
    void SetTileType(int32_t type);
    ArenaTileType GetTileType() const;

    // 1 or 3; any other number changes nothing.
    void SetTileSize(uint32_t size);
    uint32_t GetTileSize() const { return (Word & 0x80u) ? 3u : 1u; }

    uint32_t Word = 0x18;

private:
    static TileEntryPoint Decode(uint32_t bits);
    static uint32_t Encode(int32_t direction);
};

// The text of a side, "+X", "-X", "+Y" or "-Y".
const char* TileEntryPointText(TileEntryPoint side);
// The side a text names: '+' or '-', then 'X' or 'Y' (either case), the rest ignored; -1 for any
// other text. The result is the setter's 0..3.
int32_t TileEntryPointFromText(std::string_view text);

class ArenaTile : public GameComponent<ArenaTile, ComponentNames::ArenaTile>
{
public:
    // "EntryPointOne", "EntryPointTwo", "TileType", "TileSize" after "Active".
    static void BuildFields();

    std::string GetEntryPointOneText() const { return TileEntryPointText(Flags.GetEntryPointOne()); }
    std::string GetEntryPointTwoText() const { return TileEntryPointText(Flags.GetEntryPointTwo()); }
    void SetEntryPointOneText(const std::string& text);
    void SetEntryPointTwoText(const std::string& text);
    std::string GetTileTypeText() const;
    // The five words in any letter case; any other text changes nothing.
    void SetTileTypeText(const std::string& text);
    int32_t GetTileSize() const { return static_cast<int32_t>(Flags.GetTileSize()); }
    void SetTileSize(int32_t size) { Flags.SetTileSize(static_cast<uint32_t>(size)); }

    ArenaTileFlags Flags;
};
