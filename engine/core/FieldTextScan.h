#pragma once
// The number scanners behind FieldText::ScanFloat and FieldText::ScanInteger, inline for the
// file readers' inner loops; only the rare general float conversion is a call.

#include <bit>
#include <cstdint>
#include <cstring>

namespace FieldText::Scan
{

inline bool IsBlank(char c)
{
    // '\t', '\n', '\v', '\f' and '\r' are 9 to 13.
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

// Skips blanks; a leading '+' is taken as the stream extraction takes it.
inline const char* SkipBlanks(const char* p, const char* end)
{
    while (p != end && IsBlank(*p))
        ++p;
    return p;
}

// Decimals of at most seven significant digits and ten places, the form the writer gives, are
// exact as float operands, so one float multiply or divide rounds them exactly as from_chars
// does. Anything else (exponents, long digit runs) is left to from_chars.
[[gnu::always_inline]] inline bool ScanShortDecimal(const char* q, const char* end, float& value, const char*& next)
{
    static constexpr float Powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    uint32_t mantissa = 0;
    int digits = 0;
    int places = 0;
    const char* r = q;
    for (; r != end && *r >= '0' && *r <= '9'; ++r, ++digits)
        mantissa = mantissa * 10 + static_cast<uint32_t>(*r - '0');
    if (r != end && *r == '.')
    {
        ++r;
        for (; r != end && *r >= '0' && *r <= '9'; ++r, ++digits, ++places)
            mantissa = mantissa * 10 + static_cast<uint32_t>(*r - '0');
    }
    if (digits == 0 || digits > 9 || places > 10 || mantissa > (1u << 24) ||
        (r != end && (*r == 'e' || *r == 'E')))
        return false;
    value = places ? static_cast<float>(mantissa) / Powers[places] : static_cast<float>(mantissa);
    next = r;
    return true;
}

// from_chars for the other forms (FieldText.cpp), out of the inline path.
bool GeneralFloat(const char* q, const char* end, float& value, const char*& next);

// FieldText::ScanFloat.
[[gnu::always_inline]] inline bool Float(const char*& p, const char* end, float& out)
{
    const char* q = SkipBlanks(p, end);
    bool negative = false;
    if (q != end && (*q == '+' || *q == '-'))
    {
        negative = *q == '-';
        ++q;
        // "+-1" and "--1" are not numbers.
        if (q != end && (*q == '+' || *q == '-'))
            return false;
    }
    // Only decimal digits or a point start a number; "inf" and "nan" are not field values.
    if (q == end || !((*q >= '0' && *q <= '9') || *q == '.'))
        return false;
    float value = 0.0f;
    const char* next = nullptr;
    if (!ScanShortDecimal(q, end, value, next) && !GeneralFloat(q, end, value, next))
        return false;
    out = negative ? -value : value;
    p = next;
    return true;
}

// FieldText::ScanInteger.
[[gnu::always_inline]] inline bool Integer(const char*& start, const char* end, bool& negative, uint64_t& magnitude)
{
    const char* p = SkipBlanks(start, end);
    negative = false;
    if (p != end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    if (p == end || *p < '0' || *p > '9')
        return false;
    // Leading zeros add nothing, and eighteen digits cannot overflow 64 bits: the cap applies
    // once at the end.
    while (p != end && *p == '0')
        ++p;
    uint64_t value = 0;
    const char* const digits = p;
    // Eight digits at a time where eight bytes are there (field hashes have about ten).
    static_assert(std::endian::native == std::endian::little);
    while (end - p >= 8 && p - digits <= 10)
    {
        uint64_t chunk;
        std::memcpy(&chunk, p, sizeof chunk);
        // Every byte a digit: high nibble 3, and adding 6 keeps it 3.
        if ((((chunk & 0xF0F0F0F0F0F0F0F0ull) | (((chunk + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4))) !=
            0x3333333333333333ull)
            break;
        // Little-endian: the first digit is the lowest byte; pairs, then fours, then all eight.
        uint64_t v = ((chunk & 0x0F0F0F0F0F0F0F0Full) * 2561) >> 8;
        v = ((v & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
        v = (((v & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32) & 0xFFFFFFFFull;
        value = value * 100000000ull + v;
        p += 8;
    }
    while (p != end && *p >= '0' && *p <= '9' && p - digits < 18)
        value = value * 10 + static_cast<uint64_t>(*p++ - '0');
    bool longer = false;
    while (p != end && *p >= '0' && *p <= '9')
    {
        longer = true;
        ++p;
    }
    constexpr uint64_t Cap = uint64_t{1} << 33;
    magnitude = longer || value > Cap ? Cap : value;
    start = p;
    return true;
}

}  // namespace FieldText::Scan
