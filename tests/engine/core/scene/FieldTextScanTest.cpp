// The scanners read long digit runs eight bytes at a time and short decimals by a quicker path
// than the general conversion: a number must read the same (value bits, sign, end, success)
// at the very end of a text, before a separator and among a long tail of other fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "engine/core/scene/FieldText.h"

namespace
{

struct Scanned
{
    bool Ok = false;
    uint32_t Bits = 0;
    bool Negative = false;
    uint64_t Magnitude = 0;
    size_t Length = 0;

    bool operator==(const Scanned&) const = default;
};

Scanned ScanFloatIn(const std::string& text)
{
    Scanned s;
    const char* p = text.data();
    float value = -7.0f;
    s.Ok = FieldText::ScanFloat(p, text.data() + text.size(), value);
    if (s.Ok)
        std::memcpy(&s.Bits, &value, sizeof value);
    s.Length = static_cast<size_t>(p - text.data());
    return s;
}

Scanned ScanIntegerIn(const std::string& text)
{
    Scanned s;
    const char* p = text.data();
    s.Ok = FieldText::ScanInteger(p, text.data() + text.size(), s.Negative, s.Magnitude);
    if (!s.Ok)
        s.Negative = false, s.Magnitude = 0;
    s.Length = static_cast<size_t>(p - text.data());
    return s;
}

// Numbers as files hold them and as they go wrong: signs, blanks before, points, exponents,
// runs of digits across the eight-byte steps, and whatever may follow.
std::string RandomNumberText(std::mt19937& random)
{
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const char* const Before[] = {"", "", "", " ", "\t", "\r\n ", "-", "+", "--", "+-", "- "};
    static const char* const After[] = {"", " ", "\r\n", "x", ".", "e", "e5", "E-3", "e+", "-", ".5", "0"};
    std::string text = Before[pick(11)];
    const int digits = pick(20);
    for (int i = 0; i < digits; ++i)
        text += static_cast<char>('0' + (i < 3 && pick(4) == 0 ? 0 : pick(10)));
    if (pick(3))
        text.insert(text.size() - static_cast<size_t>(pick(digits + 1)), ".");
    text += After[pick(12)];
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// What a scan must give: blanks skipped, one sign, then what from_chars reads (finite only).
Scanned ReferenceFloat(const std::string& text)
{
    Scanned s;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end && IsBlank(*p))
        ++p;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.'))
        return s;
    float value = 0.0f;
    auto [last, error] = std::from_chars(p, end, value, std::chars_format::general);
    if (error != std::errc() || !std::isfinite(value))
        return s;
    value = negative ? -value : value;
    s.Ok = true;
    std::memcpy(&s.Bits, &value, sizeof value);
    s.Length = static_cast<size_t>(last - text.data());
    return s;
}

// Blanks skipped, one sign, digits; the magnitude stops growing just above 2^33.
Scanned ReferenceInteger(const std::string& text)
{
    Scanned s;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    if (i == text.size() || text[i] < '0' || text[i] > '9')
        return s;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        s.Magnitude = std::min<uint64_t>(s.Magnitude * 10 + static_cast<uint64_t>(text[i] - '0'), uint64_t{1} << 33);
    s.Ok = true;
    s.Negative = negative;
    s.Length = i;
    return s;
}

TEST(FieldTextScanning, ANumberReadsAloneAndAmongOtherTextAsTheGeneralConversionReadsIt)
{
    std::mt19937 random(2024);
    // At the very end of the text, before a separator, and before tails long enough for the
    // eight-byte steps.
    const std::string tails[] = {"", ";", "; 0.5 0.5 0.5 1 1 1 1", ";\r\n4036425624 1\r\n3021394874 0 0 0\r\n"};
    int numbers = 0;
    for (int i = 0; i < 40000; ++i)
    {
        const std::string number = RandomNumberText(random);
        const Scanned expectedFloat = ReferenceFloat(number);
        const Scanned expectedInteger = ReferenceInteger(number);
        for (const std::string& tail : tails)
        {
            const std::string text = number + tail;
            ASSERT_EQ(ScanFloatIn(text), expectedFloat) << text;
            ASSERT_EQ(ScanIntegerIn(text), expectedInteger) << text;
        }
        numbers += expectedFloat.Ok;
    }
    EXPECT_GT(numbers, 10000) << "the table reads numbers, not only failures";
}

// Texts as short as the value itself, and the same bytes with blanks after them.
TEST(FieldTextScanning, NumbersAtTheVeryEndOfTheTextReadWhole)
{
    struct Case
    {
        std::string Text;
        float Value;
        size_t Length;
    };
    const Case cases[] = {
        {"7", 7.0f, 1},
        {"-0.25", -0.25f, 5},
        {"123456789012345678", 123456789012345678.0f, 18},
        {"  1234567.1234567", 1234567.1234567f, 17},
        {"+12345678.5", 12345678.5f, 11},
        {"0.707107 0 0.707107 0", 0.707107f, 8},
    };
    for (const Case& c : cases)
    {
        // The same bytes at the end of a buffer and in the middle of a longer one.
        for (const std::string& text : {c.Text, c.Text + std::string(24, ' ')})
        {
            const char* p = text.data();
            float value = 0.0f;
            ASSERT_TRUE(FieldText::ScanFloat(p, text.data() + text.size(), value)) << text;
            EXPECT_EQ(value, c.Value) << text;
            EXPECT_EQ(static_cast<size_t>(p - text.data()), c.Length) << text;
        }
    }
}

}  // namespace
