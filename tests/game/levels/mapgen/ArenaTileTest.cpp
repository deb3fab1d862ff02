/*
 * Pins down how ArenaTile packs two entry sides, a tile type and a size into one flag word, and
 * how its text setters treat odd input. Most tests begin with a default tile, call one or two
 * setters and read the result back through the getters, so a refused value shows up as an
 * unchanged one. The two sides depend on each other: they may never be equal, so setting one can
 * rewrite the other, and the order of the two setter calls matters.
 */
#include "game/levels/mapgen/ArenaTile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct TileText
{
    std::string One, Two, Type, Size;
};

TileText Read(ArenaTile& tile)
{
    return {tile.GetEntryPointOneText(), tile.GetEntryPointTwoText(), tile.GetTileTypeText(),
            std::to_string(tile.GetTileSize())};
}

TEST(ArenaTile, ANewTileIsATwoWayPieceFromMinusXToPlusX)
{
    ArenaTile tile;
    // Of 0x18, bit 0x10 is the TWO_WAY type, as the word table further down shows; the rest
    // encodes the default sides and size.
    EXPECT_EQ(tile.Flags.Word, 0x18u);
    const TileText t = Read(tile);
    EXPECT_EQ(t.One, "-X");
    EXPECT_EQ(t.Two, "+X");
    EXPECT_EQ(t.Type, "TWO_WAY");
    EXPECT_EQ(t.Size, "1");
}

TEST(ArenaTile, EntryPointTextsAreReadByTheirFirstTwoCharacters)
{
    struct Case
    {
        const char* Text;
        const char* One; // EntryPointOne after reading the text into it on a new tile
    };
    const Case cases[] = {
        {"+X", "+X"},  {"-y", "-Y"}, {"+xylophone", "+X"}, {"+Y", "+Y"},
        // refused: EntryPointOne stays "-X"
        {"", "-X"},    {"+Z", "-X"}, {"X+", "-X"},         {"+", "-X"},  {"Y", "-X"},
    };
    for (const Case& c : cases)
    {
        ArenaTile tile;
        tile.SetEntryPointOneText(c.Text);
        EXPECT_EQ(tile.GetEntryPointOneText(), c.One) << c.Text;
    }
}

TEST(ArenaTile, SettingOneSideToTheOthersFlipsTheOther)
{
    ArenaTile a;
    a.SetEntryPointTwoText("-x"); // One held -X: it becomes +X
    EXPECT_EQ(a.GetEntryPointOneText(), "+X");
    EXPECT_EQ(a.GetEntryPointTwoText(), "-X");

    ArenaTile b;
    b.SetEntryPointOneText("+X"); // Two held +X: it becomes -X
    EXPECT_EQ(b.GetEntryPointOneText(), "+X");
    EXPECT_EQ(b.GetEntryPointTwoText(), "-X");

    ArenaTile c;
    // The new tile's Two is still +X here, so -Y goes into One without a clash; only the next call
    // makes the sides equal and flips One to +Y.
    c.SetEntryPointOneText("-Y");
    c.SetEntryPointTwoText("-Y");
    EXPECT_EQ(c.GetEntryPointOneText(), "+Y");
    EXPECT_EQ(c.GetEntryPointTwoText(), "-Y");

    // Different sides on the same axis or across are both kept.
    ArenaTile d;
    d.SetEntryPointOneText("+Y");
    d.SetEntryPointTwoText("+X");
    EXPECT_EQ(d.GetEntryPointOneText(), "+Y");
    EXPECT_EQ(d.GetEntryPointTwoText(), "+X");
}

TEST(ArenaTile, TypeIsReadWholeInAnyCaseAndDecodedByPriority)
{
    ArenaTile tile;
    tile.SetTileTypeText("shop_point");
    EXPECT_EQ(tile.GetTileTypeText(), "SHOP_POINT");
    // A partial word is refused. The tile already holds SHOP_POINT, so the old type must survive.
    tile.SetTileTypeText("shop");
    EXPECT_EQ(tile.GetTileTypeText(), "SHOP_POINT");
    tile.SetTileTypeText("End_Point");
    EXPECT_EQ(tile.GetTileTypeText(), "END_POINT");
    tile.SetTileTypeText("");
    EXPECT_EQ(tile.GetTileTypeText(), "END_POINT");

    struct Word
    {
        uint32_t Bits;
        ArenaTileType Type;
    };
    // The type is not a plain number in these bits: 0x40 wins whatever 0x10 and 0x20 hold, so 0x50
    // and 0x70 are still shops, while below it 0x30 is the end and not a mix of two-way and start.
    for (const Word w : {Word{0x00, ArenaTileType::ONE_WAY}, Word{0x10, ArenaTileType::TWO_WAY},
                         Word{0x20, ArenaTileType::START_POINT}, Word{0x30, ArenaTileType::END_POINT},
                         Word{0x40, ArenaTileType::SHOP_POINT}, Word{0x50, ArenaTileType::SHOP_POINT},
                         Word{0x70, ArenaTileType::SHOP_POINT}})
    {
        ArenaTileFlags f;
        f.Word = w.Bits;
        EXPECT_EQ(f.GetTileType(), w.Type) << std::hex << w.Bits;
    }
}

TEST(ArenaTile, SizeTakesOnlyOneOrThree)
{
    ArenaTile tile;
    for (int32_t ignored : {2, 0, -3, 4})
    {
        tile.SetTileSize(ignored);
        EXPECT_EQ(tile.GetTileSize(), 1) << ignored;
    }
    tile.SetTileSize(3);
    EXPECT_EQ(tile.GetTileSize(), 3);
    // A refused size keeps the last accepted one, 3, and does not fall back to the default of 1.
    tile.SetTileSize(2);
    EXPECT_EQ(tile.GetTileSize(), 3);
    tile.SetTileSize(1);
    EXPECT_EQ(tile.GetTileSize(), 1);
    // After all these calls nothing may have spilled above the low byte, where the sides, type and
    // size live.
    EXPECT_EQ(tile.Flags.Word & ~0xffu, 0u);
}

} // namespace
