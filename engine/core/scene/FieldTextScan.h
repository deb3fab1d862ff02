#pragma once
// The number scanners behind FieldText::ScanFloat and FieldText::ScanInteger, and the
// one-value parsers built on them, inline for the file readers' inner loops; only the rare
// general float conversion is a call.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace FieldText::Scan
{

inline bool IsBlank(char c)
{
    // ' ' and '\t', '\n', '\v', '\f', '\r' (9 to 13) as bits of one mask: one compare and one test.
    constexpr uint64_t Blanks = (uint64_t{1} << ' ') | (uint64_t{0x1F} << '\t');
    const unsigned char u = static_cast<unsigned char>(c);
    return u <= ' ' && ((Blanks >> u) & 1u) != 0;
}

// Skips blanks; a leading '+' is taken as the stream extraction takes it.
inline const char* SkipBlanks(const char* p, const char* end)
{
    while (p != end && IsBlank(*p))
        ++p;
    return p;
}

// Decimals of at most nine digits and a mantissa up to 2^24, the form the writer gives, are
// exact as float operands, so one float multiply or divide rounds them exactly as from_chars
// does. Anything else (exponents, long digit runs) is left to from_chars.
[[gnu::always_inline]] inline bool ScanShortDecimal(const char* q, const char* end, float& value, const char*& next)
{
    static constexpr float Powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    // The counts come from the positions afterwards, so each digit costs only its own step.
    uint32_t mantissa = 0;
    const char* r = q;
    for (uint32_t d; r != end && (d = static_cast<unsigned char>(*r) - uint32_t{'0'}) <= 9; ++r)
        mantissa = mantissa * 10 + d;
    const char* const integerEnd = r;
    // Without a point the fraction loop stops at once, on the byte that ended the integer part:
    // no branch on the number's form.
    r += r != end && *r == '.';
    const char* const fractionStart = r;
    for (uint32_t d; r != end && (d = static_cast<unsigned char>(*r) - uint32_t{'0'}) <= 9; ++r)
        mantissa = mantissa * 10 + d;
    const std::ptrdiff_t places = r - fractionStart;
    const std::ptrdiff_t digits = (integerEnd - q) + places;
    // One to nine digits (so at most nine places) and no exponent, tested in one branch since
    // they seldom fail; 'e' and 'E' are the only bytes that read 'e' with the 0x20 bit set.
    const bool exponent = r != end && (*r | 0x20) == 'e';
    if ((static_cast<size_t>(digits - 1) >= 9) | (mantissa > (1u << 24)) | exponent)
        return false;
    // Dividing by 1 when there are no places is exact and spares a branch that mispredicts.
    value = static_cast<float>(mantissa) / Powers[places];
    next = r;
    return true;
}

// from_chars for the other forms (FieldText.cpp), out of the inline path: the number at q, its
// sign already read, goes to out and p moves past it; false, nothing changed, when none is there.
bool GeneralFloat(const char* q, const char* end, bool negative, float& out, const char*& p);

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
    // The general case keeps its locals out of here, so the usual path needs no stack.
    float value = 0.0f;
    const char* next = nullptr;
    if (!ScanShortDecimal(q, end, value, next))
        return GeneralFloat(q, end, negative, out, p);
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
    // The first eight digits at once where eight bytes are there (field hashes have about ten);
    // the rest one by one.
    static_assert(std::endian::native == std::endian::little);
    if (end - p >= 8)
    {
        uint64_t chunk;
        std::memcpy(&chunk, p, sizeof chunk);
        // Every byte a digit: high nibble 3, and adding 6 keeps it 3.
        if ((((chunk & 0xF0F0F0F0F0F0F0F0ull) | (((chunk + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4))) ==
            0x3333333333333333ull)
        {
            // Little-endian: the first digit is the lowest byte; pairs, then fours, then all eight.
            uint64_t v = ((chunk & 0x0F0F0F0F0F0F0F0Full) * 2561) >> 8;
            v = ((v & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
            v = (((v & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32) & 0xFFFFFFFFull;
            value = v;
            p += 8;
        }
    }
    const char* const limit = end - digits > 18 ? digits + 18 : end;
    for (uint32_t d; p != limit && (d = static_cast<unsigned char>(*p) - uint32_t{'0'}) <= 9; ++p)
        value = value * 10 + d;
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

namespace FieldText
{

// Parsing one value from the start of a text (blanks skipped first). False, with the fallback
// stored, when the text does not begin with that value. Inline: a scene file calls them for
// every field it sets.
inline bool ParseFloat(std::string_view text, float& out)
{
    out = 0.0f;
    const char* p = text.data();
    return Scan::Float(p, text.data() + text.size(), out);
}
inline bool ParseSigned(std::string_view text, int32_t& out)
{
    out = 0;
    const char* p = text.data();
    bool negative = false;
    uint64_t magnitude = 0;
    if (!Scan::Integer(p, text.data() + text.size(), negative, magnitude))
        return false;
    const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}
// A leading minus negates modulo 2^32, so a value written unsigned reads back with its bits.
inline bool ParseUnsigned(std::string_view text, uint32_t& out)
{
    out = 0;
    const char* p = text.data();
    bool negative = false;
    uint64_t magnitude = 0;
    if (!Scan::Integer(p, text.data() + text.size(), negative, magnitude) || magnitude > UINT32_MAX)
        return false;
    const uint32_t value = static_cast<uint32_t>(magnitude);
    out = negative ? 0u - value : value;
    return true;
}

}  // namespace FieldText
