/*
 * Packs a tile's two open sides, role and size into one word and converts them to and from text
 * for the component's fields. Text setters turn words into numbers and pass them to the
 * ArenaTileFlags setters, which ignore what is out of range, so bad text leaves the tile as it
 * was. Sides are 0 to 3 going in but 1 to 4 coming out, so a value read back must be lowered by
 * one before it is set again.
 */
#include "game/levels/mapgen/ArenaTile.h"

#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"

#include <cctype>

REGISTER_COMPONENT(ArenaTile);

namespace
{
// Indexed by the ArenaTileType value, so the order must match the enum.
constexpr const char* TypeWords[] = {"ONE_WAY", "TWO_WAY", "START_POINT", "END_POINT", "SHOP_POINT"};
} // namespace

uint32_t ArenaTileFlags::Encode(int32_t direction)
{
    // axis in bit 0, sign (1 plus) in bit 1
    switch (direction)
    {
    case 0: return 0b10; // +X
    case 1: return 0b00; // -X
    case 2: return 0b11; // +Y
    default: return 0b01; // -Y
    }
}

TileEntryPoint ArenaTileFlags::Decode(uint32_t bits)
{
    // The inverse of Encode: 0b11 has both bits set and gives PlusY.
    const bool y = bits & 1u;
    const bool plus = bits & 2u;
    if (y)
        return plus ? TileEntryPoint::PlusY : TileEntryPoint::MinusY;
    return plus ? TileEntryPoint::PlusX : TileEntryPoint::MinusX;
}

void ArenaTileFlags::SetEntryPointOne(int32_t direction)
{
    if (direction < 0 || direction > 3)
        return;
    Word = (Word & ~3u) | Encode(direction);
    // On a clash the other side gives way and becomes the opposite one. From 0x18 (-X and +X),
    // setting side one to +X gives 0x1a with both equal, and the flip gives 0x12, +X and -X.
    if ((Word & 3u) == ((Word >> 2) & 3u))
        Word ^= 0b1000; // the other's sign
}

void ArenaTileFlags::SetEntryPointTwo(int32_t direction)
{
    if (direction < 0 || direction > 3)
        return;
    Word = (Word & ~0xcu) | (Encode(direction) << 2);
    // Here side one gives way. Setting two different sides, in either order, still ends with
    // exactly that pair, because the second call overwrites any flip made by the first.
    if ((Word & 3u) == ((Word >> 2) & 3u))
        Word ^= 0b10;
}

void ArenaTileFlags::SetTileType(int32_t type)
{
    if (type < 0 || type > 4)
        return;
    Word = (Word & ~0x70u) | (static_cast<uint32_t>(type) << 4);
}

ArenaTileType ArenaTileFlags::GetTileType() const
{
    // Tested from the highest bit down, so even a Word written directly gives a type from 0 to 4
    // and a valid index into TypeWords.
    if (Word & 0x40u)
        return ArenaTileType::SHOP_POINT;
    if (Word & 0x20u)
        return (Word & 0x10u) ? ArenaTileType::END_POINT : ArenaTileType::START_POINT;
    return (Word & 0x10u) ? ArenaTileType::TWO_WAY : ArenaTileType::ONE_WAY;
}

void ArenaTileFlags::SetTileSize(uint32_t size)
{
    // A negative size from ArenaTile::SetTileSize arrives as a huge number and matches neither
    // case.
    if (size == 3)
        Word |= 0x80u;
    else if (size == 1)
        Word &= ~0x80u;
}

const char* TileEntryPointText(TileEntryPoint side)
{
    switch (side)
    {
    case TileEntryPoint::PlusX: return "+X";
    case TileEntryPoint::MinusX: return "-X";
    case TileEntryPoint::PlusY: return "+Y";
    default: return "-Y";
    }
}

int32_t TileEntryPointFromText(std::string_view text)
{
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-'))
        return -1;
    // toupper needs an unsigned char value, as a negative char would be undefined behaviour. "+y"
    // gives 2 and "-X2" gives 1.
    const char axis = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    if (axis != 'X' && axis != 'Y')
        return -1;
    const bool plus = text[0] == '+';
    if (axis == 'X')
        return plus ? 0 : 1;
    return plus ? 2 : 3;
}

void ArenaTile::SetEntryPointOneText(const std::string& text)
{
    Flags.SetEntryPointOne(TileEntryPointFromText(text));
}

void ArenaTile::SetEntryPointTwoText(const std::string& text)
{
    Flags.SetEntryPointTwo(TileEntryPointFromText(text));
}

std::string ArenaTile::GetTileTypeText() const
{
    return TypeWords[static_cast<int32_t>(Flags.GetTileType())];
}

void ArenaTile::SetTileTypeText(const std::string& text)
{
    std::string upper = text;
    // Changes ASCII letters only, so the locale has no effect: "shop_point" matches index 4 and
    // sets 0x40.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (int32_t i = 0; i < 5; ++i)
        if (upper == TypeWords[i])
            Flags.SetTileType(i);
}

void ArenaTile::BuildFields()
{
    using namespace FieldText;
    using T = ArenaTile;
    using Get = std::string (T::*)() const;
    // The fields go through getters and setters because the values are bits of one shared word and
    // have no address of their own.
    AddField(MakeFieldDescriptor<T>("EntryPointOne", FieldKind::Plain, &StringToText<T, Get>, &StringFromText<T>,
                                    &T::GetEntryPointOneText, &T::SetEntryPointOneText));
    AddField(MakeFieldDescriptor<T>("EntryPointTwo", FieldKind::Plain, &StringToText<T, Get>, &StringFromText<T>,
                                    &T::GetEntryPointTwoText, &T::SetEntryPointTwoText));
    AddField(MakeFieldDescriptor<T>("TileType", FieldKind::Plain, &StringToText<T, Get>, &StringFromText<T>,
                                    &T::GetTileTypeText, &T::SetTileTypeText));
    AddField(MakeFieldDescriptor<T>("TileSize", FieldKind::Plain, &UIntToText<T>, &UIntByValueFromText<T>,
                                    &T::GetTileSize, &T::SetTileSize));
}
