/*
 * Checks how component fields are read from text and written back, together with the number
 * scanners and the asset name test beneath them. Most cases go through ReadBack, which sets one
 * field of a new FieldProbe from a text and returns what the field then writes. The remaining
 * field tests use a probe directly, where stored values, leftovers on a shared stream or untouched
 * output matter. The scanner test generates digit runs from a fixed seed and compares each result
 * with std::from_chars or with a capped sum.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <locale>
#include <random>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "tests/engine/core/scene/SceneProbes.h"

using scenetest::FieldProbe;

namespace
{

class FieldTextTable : public scenetest::SceneFixture
{
protected:
    // The field's text after reading the input into a fresh component.
    std::string ReadBack(const char* field, const std::string& input)
    {
        // A new probe for each call means that a refused input shows the field's own starting
        // value or its fallback, not the remains of an earlier case.
        auto probe = std::make_unique<FieldProbe>();
        const int32_t i = probe->FieldIndex(field);
        // A negative index means that no field has this name. ASSERT cannot be used here, because
        // it returns without a value and this function returns a string.
        EXPECT_GE(i, 0) << field;
        std::stringstream stream;
        FieldText::PrepareStream(stream);
        probe->SetFieldFromText(i, input, stream);
        std::string out;
        probe->GetFieldText(i, out, stream);
        return out;
    }
};

// Written is the text after the round trip. Where it differs from Input, the row records a
// rounding, a cut or a fallback.
struct Case
{
    const char* Field;
    const char* Input;
    const char* Written;
};

TEST_F(FieldTextTable, EveryKindReadsAndWritesItsTextForm)
{
    // Floats are written with six significant digits, so 1234567 becomes 1.23457e+06. Text that is
    // no number, or is too large for the type, gives 0: 4294967295 does not fit the signed Count
    // but fits Bits, where -1 wraps to that same number. In a vector the first unreadable part
    // ends the reading, so "1 x 3" gives "1 0 0". Enumerations have their own fallbacks:
    // ShaderType 14 becomes 0, LightType 7 becomes 1, while BlendState keeps -3. ReadOnly ignores
    // the input and stays 42.
    const Case cases[] = {
        {"Speed", "0.1", "0.1"},
        {"Speed", "0.25", "0.25"},
        {"Speed", "1234567", "1.23457e+06"},
        {"Speed", "1e7", "1e+07"},
        {"Speed", "10000000", "1e+07"},
        {"Speed", "  -2.5 trailing", "-2.5"},
        {"Speed", ".5", "0.5"},
        {"Speed", "abc", "0"},
        {"Speed", "", "0"},
        {"Speed", "nan", "0"},
        {"Speed", "inf", "0"},
        {"Speed", "1e60", "0"},
        {"Count", "-1", "-1"},
        {"Count", "+12", "12"},
        {"Count", "1.5", "1"},
        {"Count", "4294967295", "0"},
        {"Count", "x", "0"},
        {"Bits", "-1", "4294967295"},
        {"Bits", "4294967295", "4294967295"},
        {"Bits", "4294967296", "0"},
        {"Label", "  a b  ", "  a b  "},
        {"Label", "", ""},
        {"Enabled", "1", "1"},
        {"Enabled", "0", "0"},
        {"Enabled", "2", "0"},
        {"Enabled", "true", "0"},
        {"Uv", "0.25 4", "0.25 4"},
        {"Uv", "3", "3 0"},
        {"Offset", "1 2", "1 2 0"},
        {"Offset", "1 2 3 4", "1 2 3"},
        {"Offset", "1 x 3", "1 0 0"},
        {"Tint", "0.5 0.25 1 1", "0.5 0.25 1 1"},
        {"Tint", "1", "1 0 0 0"},
        {"Letter", "   q rest", "q"},
        {"Letter", "", ""},
        {"ShaderType", "13", "13"},
        {"ShaderType", "14", "0"},
        {"ShaderType", "-1", "0"},
        {"LightType", "2", "2"},
        {"LightType", "7", "1"},
        {"BlendState", "-3", "-3"},
        {"ColliderType", "7", "0"},
        {"ColliderType", "2", "2"},
        {"EmitShape", "4", "4"},
        {"EmitShape", "5", "0"},
        {"Clip", "demo beep.wav", "demo beep.wav"},
        {"Mode", "MODE_B", "MODE_B"},
        {"Mode", "OTHER", ""},
        {"ReadOnly", "7", "42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadBack(c.Field, c.Input), c.Written) << c.Field << " from \"" << c.Input << "\"";
}

TEST_F(FieldTextTable, RoundedFloatsStayPutWhenWrittenAndReadAgain)
{
    // The first pass rounds 1234.56789 to 1234.57. The second must reproduce that text exactly, or
    // values would drift each time a scene is saved and loaded.
    const std::string once = ReadBack("Speed", "1234.56789");
    EXPECT_EQ(once, "1234.57");
    EXPECT_EQ(ReadBack("Speed", once), once);
    FieldProbe probe;
    std::stringstream stream;
    // The table only shows that -1 is written as 4294967295; this looks at the stored signed value
    // itself.
    probe.SetFieldFromText(probe.FieldIndex("Bits"), "-1", stream);
    EXPECT_EQ(probe.Bits, -1) << "the bits survive the unsigned text";
}

TEST_F(FieldTextTable, ClipsReadAsNamesWithBothFlagsClear)
{
    // Both flags are raised first, since a probe that started with them clear would pass even if
    // reading a name left them alone.
    FieldProbe probe;
    probe.Clip.Loop = true;
    probe.Clip.Sound3D = true;
    std::stringstream stream;
    probe.SetFieldFromText(probe.FieldIndex("Clip"), "music.ogg", stream);
    EXPECT_EQ(probe.Clip.Name, "music.ogg");
    EXPECT_FALSE(probe.Clip.Loop);
    EXPECT_FALSE(probe.Clip.Sound3D);
}

// A bad value belongs to its own field: the fields read after it on the same stream are read
// from their own texts.
TEST_F(FieldTextTable, ABadValueNeverReachesTheNextFieldOnTheSameStream)
{
    FieldProbe probe;
    std::stringstream stream;
    FieldText::PrepareStream(stream);
    probe.SetFieldFromText(probe.FieldIndex("Speed"), "abc", stream);
    probe.SetFieldFromText(probe.FieldIndex("Offset"), "4 5 6", stream);
    // The integer takes 1 and stops at the point. If ".5" stayed on the stream, Uv.x would be read
    // as 0.5 instead of 7.
    probe.SetFieldFromText(probe.FieldIndex("Count"), "1.5", stream);
    probe.SetFieldFromText(probe.FieldIndex("Uv"), "7 8", stream);
    probe.SetFieldFromText(probe.FieldIndex("Enabled"), "2", stream);
    probe.SetFieldFromText(probe.FieldIndex("Bits"), "9", stream);
    EXPECT_EQ(probe.Speed, 0.0f);
    EXPECT_EQ(probe.Offset.x, 4.0f);
    EXPECT_EQ(probe.Offset.z, 6.0f);
    EXPECT_EQ(probe.Count, 1);
    EXPECT_EQ(probe.Uv.x, 7.0f) << "the \".5\" left by the integer is not read here";
    EXPECT_FALSE(probe.Enabled);
    EXPECT_EQ(probe.Bits, 9);
}

// A number format that differs from the classic one only in its decimal point, enough to expose
// any conversion that follows the global locale.
struct DecimalComma : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};

TEST_F(FieldTextTable, NumbersIgnoreTheProcessLocale)
{
    // The new locale owns the facet and deletes it with its last reference. A stream takes the
    // global locale when it is constructed, so the streams below must be created after this line.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    std::stringstream plain;
    // This is the control: it proves that the comma is in force, without which the checks below
    // would pass for no reason.
    plain << 0.25f;
    EXPECT_EQ(plain.str(), "0,25") << "the process locale writes a decimal comma";
    EXPECT_EQ(ReadBack("Speed", "0.25"), "0.25");
    EXPECT_EQ(ReadBack("Offset", "1.5 2.5 3.5"), "1.5 2.5 3.5");
    EXPECT_EQ(FormatColorField(Color(0.5f, 1, 0, 1)), "0.5 1 0 1");
    EXPECT_EQ(FormatVec3Field(Vec3(1e7f, 0.1f, -2)), "1e+07 0.1 -2");
    std::stringstream prepared;
    FieldText::PrepareStream(prepared);
    prepared << 0.25f;
    EXPECT_EQ(prepared.str(), "0.25");
    // Only two of the four parts are given; the alpha that is missing reads as 0, not as 1.
    const Color c = TextToColor("0.5 0.25");
    EXPECT_EQ(c.g, 0.25f);
    EXPECT_EQ(c.a, 0.0f);
    // The global locale belongs to the whole process, so later tests would inherit the comma. The
    // checks above are EXPECTs, which let a failing run still reach this line.
    std::locale::global(saved);
}

TEST_F(FieldTextTable, PrefabReferencesPreloadByNameAndWriteOnlyCachedNames)
{
    // The cache is static and may hold prefabs from earlier tests; releasing it makes both counts
    // start at 0.
    PrefabCache::Release();
    EXPECT_EQ(ReadBack("Prefab", ""), "");
    EXPECT_EQ(ReadBack("Prefab", "NoSuchPrefab"), "");
    EXPECT_EQ(PrefabCache::EntryCount(), 0) << "a missing prefab leaves no entry";
    // Names that leave the prefab folder are refused before any file is read. The count checked
    // below also covers NoSuchPrefab, so a file that is not found does not count as a read.
    EXPECT_EQ(ReadBack("Prefab", "..\\Scenes\\Escape"), "");
    EXPECT_EQ(ReadBack("Prefab", "/etc/passwd"), "");
    EXPECT_EQ(PrefabCache::FileReads(), 0);

    FieldProbe probe;
    // The hash is stored directly, bypassing the preload that setting the field from text would
    // do. The output starts as "stale" to show that an unknown hash empties it.
    probe.Prefab = HashName("NotCached");
    std::stringstream stream;
    std::string out = "stale";
    probe.GetFieldText(probe.FieldIndex("Prefab"), out, stream);
    EXPECT_EQ(out, "") << "writing never loads";
    EXPECT_EQ(PrefabCache::EntryCount(), 0);
}

// The scanners take short decimals and long digit runs by quicker paths; whatever the digits,
// they must read what from_chars reads (the same float bits, the same end) and cap integers alike.
TEST(FieldTextScanning, NumbersReadAsTheGeneralConversionReadsThem)
{
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(12345);
    auto digits = [&](int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += static_cast<char>('0' + random() % 10);
        return out;
    };
    for (int i = 0; i < 20000; ++i)
    {
        // Builds 0 to 11 digits, with a point in two of three texts and an exponent in one of
        // five. Having no digits is intended: it yields texts such as "." or "e5" that both
        // readers must refuse.
        std::string text = digits(static_cast<int>(random() % 12));
        if (random() % 3)
            text.insert(random() % (text.size() + 1), ".");
        if (random() % 5 == 0)
            text += "e" + std::string(random() % 2 ? "-" : "") + digits(1 + static_cast<int>(random() % 2));
        // The tail gives the scan something to stop at. After an empty number, " 7" itself becomes
        // a number behind a blank.
        text += random() % 2 ? " 7" : "x";
        // The scanner skips blanks first; from_chars does not.
        const char* start = text.data();
        while (*start == ' ')
            ++start;
        float reference = 0.0f;
        // A two-digit exponent can leave the range of float, as 5e99 does; from_chars then reports
        // an error and ScanFloat must fail as well.
        auto [referenceEnd, error] = std::from_chars(start, text.data() + text.size(), reference);
        const bool expected = error == std::errc();
        const char* p = text.data();
        float value = -1.0f;
        const bool ok = FieldText::ScanFloat(p, text.data() + text.size(), value);
        ASSERT_EQ(ok, expected) << text;
        if (!ok)
            continue;
        // Comparing bits makes a result that is off in the last place fail.
        uint32_t a, b;
        std::memcpy(&a, &value, 4);
        std::memcpy(&b, &reference, 4);
        ASSERT_EQ(a, b) << text;
        ASSERT_EQ(p, referenceEnd) << text;
    }
    for (int i = 0; i < 20000; ++i)
    {
        // Up to three leading zeros, then 1 to 24 digits, and perhaps one more 5 from the tail:
        // long enough to overflow 64 bits if the sum were not capped.
        const std::string text = std::string(random() % 4, '0') + digits(1 + static_cast<int>(random() % 24)) +
                                 (random() % 2 ? "\n" : "5x");
        uint64_t reference = 0;
        size_t length = 0;
        // Capping at each step keeps the product small enough for 64 bits. For 9999999999 the sum
        // passes 2^33 at the tenth digit and stays at 8589934592, while length still counts every
        // digit.
        for (; length < text.size() && text[length] >= '0' && text[length] <= '9'; ++length)
            reference = std::min<uint64_t>(reference * 10 + static_cast<uint64_t>(text[length] - '0'), uint64_t{1} << 33);
        const char* p = text.data();
        // Starts as true so that the scan has to clear it for an unsigned number.
        bool negative = true;
        uint64_t magnitude = 0;
        ASSERT_TRUE(FieldText::ScanInteger(p, text.data() + text.size(), negative, magnitude)) << text;
        EXPECT_FALSE(negative);
        ASSERT_EQ(magnitude, reference) << text;
        ASSERT_EQ(p, text.data() + length) << text;
    }
}

// Two dots are refused only as a whole path part, so "Level..1" passes while "a/../b" fails even
// though it would stay inside the folder. Both slashes separate parts, and an empty name, a
// leading slash, a drive letter or a leading "./" is refused.
TEST(AssetNames, OnlyNamesInsideTheAssetsFolderAreSafe)
{
    EXPECT_TRUE(FieldText::IsSafeAssetName("DemoProjectile"));
    EXPECT_TRUE(FieldText::IsSafeAssetName("Assets\\Scenes\\EngineDemo.scn"));
    EXPECT_TRUE(FieldText::IsSafeAssetName("Levels/Level..1"));
    for (const char* bad : {"", "..", "..\\x", "a\\..\\..\\b", "a/../b", "/abs", "\\abs", "C:\\x", "c:x", "./x"})
        EXPECT_FALSE(FieldText::IsSafeAssetName(bad)) << bad;
}

}  // namespace
