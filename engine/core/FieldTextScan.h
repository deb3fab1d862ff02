#pragma once
// The number scanners behind FieldText::ScanFloat and FieldText::ScanInteger, inline for the
// file readers' inner loops. Short numbers with enough text after them are read eight bytes at
// a time; everything else (short tails, long digit runs, exponents) takes the general path in
// FieldText.cpp, so both read exactly the same values and stop at the same place.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace FieldText::Scan
{

inline bool IsBlank(char c)
{
    // '\t', '\n', '\v', '\f' and '\r' are 9 to 13.
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

inline const char* SkipBlanks(const char* p, const char* end)
{
    while (p != end && IsBlank(*p))
        ++p;
    return p;
}

inline bool IsDigit(char c)
{
    return static_cast<unsigned char>(c - '0') <= 9;
}

inline uint64_t Load8(const char* p)
{
    static_assert(std::endian::native == std::endian::little);
    uint64_t chunk;
    std::memcpy(&chunk, p, sizeof chunk);
    return chunk;
}

// How many of the eight bytes, from the first, are decimal digits.
inline int DigitRun(uint64_t chunk)
{
    // Digits become 0..9; any other byte has its high nibble set, or sets it when 6 is added.
    // A carry out of a byte only reaches the bytes after it, which no longer count.
    const uint64_t x = chunk ^ 0x3030303030303030ull;
    const uint64_t other = (x | (x + 0x0606060606060606ull)) & 0xF0F0F0F0F0F0F0F0ull;
    return other ? std::countr_zero(other) >> 3 : 8;
}

// The value of the first count (1..8) digits of the chunk.
inline uint32_t DigitsValue(uint64_t chunk, int count)
{
    // The digits moved to the top bytes read as eight digits with leading zeros; then pairs,
    // fours and all eight are combined, the first digit being the lowest byte.
    uint64_t v = (chunk & 0x0F0F0F0F0F0F0F0Full) << (8 * (8 - count));
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
    v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
    return static_cast<uint32_t>(v);
}

inline constexpr uint32_t Pow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
inline constexpr float FloatPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f};

// The general paths (FieldText.cpp).
bool FloatSlow(const char*& p, const char* end, float& out);
bool IntegerSlow(const char*& p, const char* end, bool& negative, uint64_t& magnitude);

// The eight-byte readers need this much text from the number's first byte on.
inline constexpr ptrdiff_t FastSpan = 18;

// The bytes of a number read in place.
struct InPlace
{
    const char* P;
    uint64_t Load8(int at) const { return Scan::Load8(P + at); }
    char At(int at) const { return P[at]; }
};

// A text shorter than FastSpan held in registers with zeros after it: a zero ends a number as
// the end of the text does. Built from loads inside the text only.
class Window
{
public:
    Window(const char* p, ptrdiff_t length)
    {
        if (length >= 8)
        {
            W[0] = Scan::Load8(p);
            if (length >= 16)
            {
                W[1] = Scan::Load8(p + 8);
                W[2] = length > 16 ? Scan::Load8(p + length - 8) >> (8 * (24 - length)) : 0;
            }
            else if (length > 8)
                W[1] = Scan::Load8(p + length - 8) >> (8 * (16 - length));
        }
        else if (length >= 4)
        {
            uint32_t head, tail;
            std::memcpy(&head, p, 4);
            std::memcpy(&tail, p + length - 4, 4);
            W[0] = head | (uint64_t{tail} << (8 * (length - 4)));
        }
        else if (length > 0)
        {
            // The first, middle and last bytes cover every length up to three.
            const auto byte = [p](ptrdiff_t i) { return uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
            W[0] = byte(0) | byte(length / 2) | byte(length - 1);
        }
    }

    uint64_t Load8(int at) const
    {
        const int word = at >> 3, shift = (at & 7) * 8;
        return shift ? (W[word] >> shift) | (W[word + 1] << (64 - shift)) : W[word];
    }
    char At(int at) const { return static_cast<char>(W[at >> 3] >> ((at & 7) * 8)); }

private:
    uint64_t W[4] = {};
};

// Sign, then digits: the length read, or 0 when no digit follows the sign or the number needs
// the general path.
template <typename Bytes>
inline int FastInteger(const Bytes& in, bool& negative, uint64_t& magnitude)
{
    const char sign = in.At(0);
    negative = sign == '-';
    const int start = sign == '-' || sign == '+';
    const uint64_t first = in.Load8(start);
    const int n = DigitRun(first);
    if (n < 8)
    {
        magnitude = n ? DigitsValue(first, n) : 0;
        return n ? start + n : 0;
    }
    const uint64_t second = in.Load8(start + 8);
    const int m = DigitRun(second);
    if (m == 8)
        return 0;
    uint64_t value = DigitsValue(first, 8);
    if (m)
        value = value * Pow10[m] + DigitsValue(second, m);
    constexpr uint64_t Cap = uint64_t{1} << 33;
    magnitude = value > Cap ? Cap : value;
    return start + 8 + m;
}

// At most seven digits before the point and seven after it, fewer than ten in all, no
// exponent: both parts and the power of ten are exact floats, so one division rounds as
// from_chars does. The length read, or 0 for anything else.
template <typename Bytes>
inline int FastFloat(const Bytes& in, float& out)
{
    const char sign = in.At(0);
    int r = sign == '-' || sign == '+';
    const uint64_t whole = in.Load8(r);
    const int n = DigitRun(whole);
    if (n == 8)
        return 0;
    uint32_t mantissa = n ? DigitsValue(whole, n) : 0;
    r += n;
    int places = 0;
    if (in.At(r) == '.')
    {
        const uint64_t fraction = in.Load8(r + 1);
        places = DigitRun(fraction);
        if (places)
            mantissa = mantissa * Pow10[places] + DigitsValue(fraction, places);
        r += 1 + places;
    }
    const char after = in.At(r);
    if (places == 8 || n + places == 0 || n + places > 9 || mantissa > (1u << 24) || after == 'e' || after == 'E')
        return 0;
    const float value = places ? static_cast<float>(mantissa) / FloatPow10[places] : static_cast<float>(mantissa);
    out = sign == '-' ? -value : value;
    return r;
}

// Blanks skipped, then one integer: its sign and its magnitude capped at 2^33.
inline bool Integer(const char*& p, const char* end, bool& negative, uint64_t& magnitude)
{
    const char* q = SkipBlanks(p, end);
    const ptrdiff_t left = end - q;
    const int length =
        left >= FastSpan ? FastInteger(InPlace{q}, negative, magnitude) : FastInteger(Window(q, left), negative, magnitude);
    if (length == 0)
        return IntegerSlow(p, end, negative, magnitude);
    p = q + length;
    return true;
}

// Blanks skipped, then one finite float, read as from_chars reads it.
inline bool Float(const char*& p, const char* end, float& out)
{
    const char* q = SkipBlanks(p, end);
    const ptrdiff_t left = end - q;
    const int length = left >= FastSpan ? FastFloat(InPlace{q}, out) : FastFloat(Window(q, left), out);
    if (length == 0)
        return FloatSlow(p, end, out);
    p = q + length;
    return true;
}

}  // namespace FieldText::Scan
