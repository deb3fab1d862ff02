/*
 * Checks the level's difficulty, the enemy tuning table derived from it, the drop chances and the
 * life of the single instance that holds them. That instance is shared by the whole process, so
 * the fixture destroys it around each test. Writing Difficulty directly leaves the table as it was
 * until Recompute, while RaiseForWin and Reset bring it up to date themselves. The last tests
 * cover deletion by the exit callbacks, run in a child process, and a singleton whose constructor
 * throws.
 */
#include <gtest/gtest.h>

#include <array>
#include <new>
#include <string>

#include "engine/core/process/AppGuards.h"
#include "game/rules/LevelGameData.h"
#include "tests/support/ChildProcess.h"

namespace
{

// Every test starts from the first use of the run.
class LevelGameDataTest : public ::testing::Test
{
protected:
    // Destroying here as well as in TearDown covers an instance left by code that ran outside this
    // fixture.
    void SetUp() override { LevelGameData::DestroyInstance(); }
    void TearDown() override { LevelGameData::DestroyInstance(); }

    static LevelGameData& Data()
    {
        LevelGameData* data = LevelGameData::Instance();
        // An ASSERT cannot be used in a function that returns a value, so a null instance is only
        // reported here before it is dereferenced.
        EXPECT_NE(data, nullptr);
        return *data;
    }
};

// The table at difficulty s: 'g' grows with s, 'h' is 2 - s, then 18, 19 and 20.
std::array<float, LevelGameData::TuningCount> Expected(float s)
{
    // At s = 1.5 a 'g' entry is 1.5 and an 'h' entry 0.5; at the base of 1 both are 1 and scale
    // nothing.
    const char pattern[] = "ghhghhghhghhghhghg";
    std::array<float, LevelGameData::TuningCount> out{};
    for (size_t i = 0; i < 18; ++i)
        out[i] = pattern[i] == 'g' ? s : 2.0f - s;
    out[18] = 0.1f;
    out[19] = 0.9f;
    // The distance from the base: 0 at s = 1, 0.5 at s = 1.5 and negative below the base.
    out[20] = s - 1.0f;
    return out;
}

}  // namespace

TEST_F(LevelGameDataTest, FirstUseStartsAtTheBaseAndKeepsOneInstance)
{
    LevelGameData* first = LevelGameData::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Difficulty, 1.0f);
    ASSERT_EQ(first->EnemyTuning.size(), LevelGameData::TuningCount);
    const auto expected = Expected(1.0f);
    for (size_t i = 0; i < LevelGameData::TuningCount; ++i)
        EXPECT_EQ(first->EnemyTuning[i], expected[i]) << "entry " << i;
    EXPECT_EQ(LevelGameData::Instance(), first);

    // Moves the difficulty off the base first, so that an old instance surviving the destruction
    // would show 1.1 and not 1.
    first->RaiseForWin(10.0f);
    LevelGameData::DestroyInstance();
    EXPECT_FALSE(LevelGameData::HasInstance());
    EXPECT_EQ(Data().Difficulty, 1.0f);  // a fresh one after destruction
}

TEST_F(LevelGameDataTest, TableFollowsTheDifficultyAndLeavesTheDropBaseAlone)
{
    // The loop keeps using one instance, so entries 18 and 19 have to come through each Recompute
    // unchanged. The 0.5 covers the range below the base, where entry 20 is negative.
    for (float s : {1.0f, 1.1f, 1.5f, 1.9f, 0.5f})
    {
        LevelGameData& data = Data();
        data.Difficulty = s;
        data.Recompute();
        ASSERT_EQ(data.EnemyTuning.size(), LevelGameData::TuningCount);
        const auto expected = Expected(s);
        for (size_t i = 0; i < LevelGameData::TuningCount; ++i)
        {
            EXPECT_FLOAT_EQ(data.EnemyTuning[i], expected[i]) << "s " << s << " entry " << i;
            // TuningFor takes the difficulty as an argument and must agree with the stored table.
            EXPECT_FLOAT_EQ(LevelGameData::TuningFor(i, s), expected[i]) << "s " << s << " entry " << i;
        }
    }
    // Entries 18 and 19 are set once: a reader that overwrote them keeps its value.
    LevelGameData& data = Data();
    data.EnemyTuning[18] = 0.3f;
    data.EnemyTuning[19] = 0.7f;
    data.Recompute();
    EXPECT_EQ(data.EnemyTuning[18], 0.3f);
    EXPECT_EQ(data.EnemyTuning[19], 0.7f);
}

TEST_F(LevelGameDataTest, WinsRaiseByTheModifierWithinTheBounds)
{
    struct Case
    {
        float Start;
        float Modifier;
        float Expected;
    };
    const Case cases[] = {
        {1.0f, 10.0f, 1.1f},    // the default modifier
        {1.5f, 0.0f, 1.5f},     // a boss purchase: no raise
        {1.85f, 10.0f, 1.9f},   // capped
        {1.9f, 10.0f, 1.9f},    // stays capped
        {1.0f, 500.0f, 1.9f},   // one large raise is capped too
        {1.0f, -20.0f, 0.8f},   // a negative modifier lowers
        {1.0f, -500.0f, 0.1f},  // but never to no health or to doubled intervals
        {0.1f, -10.0f, 0.1f},
    };
    for (const Case& c : cases)
    {
        LevelGameData& data = Data();
        data.Difficulty = c.Start;
        // Brings the table to the starting value, so the checks on entries 0 and 1 below show that
        // the raise itself recomputed it.
        data.Recompute();
        data.RaiseForWin(c.Modifier);
        // The modifier counts hundredths: 1.0 + 10 * 0.01 = 1.1. A start of 1.85 would give 1.95
        // and is held at 1.9, and 1.0 - 5.0 is held at 0.1.
        EXPECT_FLOAT_EQ(data.Difficulty, c.Expected) << c.Start << " + " << c.Modifier;
        EXPECT_FLOAT_EQ(data.EnemyTuning[0], c.Expected) << "recomputed after the raise";
        EXPECT_FLOAT_EQ(data.EnemyTuning[1], 2.0f - c.Expected);
        // With the difficulty kept from 0.1 to 1.9, the growing entry stays above 0 and the
        // falling one, 2 - s, below 2.
        EXPECT_GT(data.EnemyTuning[0], 0.0f);
        EXPECT_LT(data.EnemyTuning[1], 2.0f);
    }
}

TEST_F(LevelGameDataTest, TenWinsReachTheCeilingAndResetReturnsToTheBase)
{
    LevelGameData& data = Data();
    for (int win = 1; win <= 9; ++win)
        data.RaiseForWin(10.0f);
    // Nine separate additions of 0.1 gather rounding error, so this comparison needs a tolerance.
    EXPECT_NEAR(data.Difficulty, 1.9f, 1e-5f);
    data.RaiseForWin(10.0f);
    data.RaiseForWin(10.0f);
    // Past the ceiling the value is the bound itself, so equality is exact. It is written as the
    // product because that may round differently from the literal 1.9f.
    EXPECT_EQ(data.Difficulty, 190.0f * 0.01f);

    data.Reset();
    EXPECT_EQ(data.Difficulty, 1.0f);
    const auto expected = Expected(1.0f);
    for (size_t i = 0; i < LevelGameData::TuningCount; ++i)
        EXPECT_EQ(data.EnemyTuning[i], expected[i]) << "entry " << i;
}

TEST_F(LevelGameDataTest, DropChancesGrowWithTheDifficulty)
{
    LevelGameData& data = Data();
    EXPECT_FLOAT_EQ(data.WeaponDropChance(), 0.1f);
    EXPECT_FLOAT_EQ(data.CoinMagnetThreshold(), 0.9f);
    data.RaiseForWin(10.0f);
    // The chance grows by the distance from the base: 0.1 + (1.1 - 1.0) = 0.2.
    EXPECT_NEAR(data.WeaponDropChance(), 0.2f, 1e-5f);
    // Ten more raises run into the ceiling of 1.9, which limits the chance to 0.1 + 0.9 = 1.
    for (int win = 0; win < 10; ++win)
        data.RaiseForWin(10.0f);
    EXPECT_NEAR(data.WeaponDropChance(), 1.0f, 1e-5f);  // every drop draw gives a weapon
    EXPECT_FLOAT_EQ(data.CoinMagnetThreshold(), 0.9f);
}

TEST_F(LevelGameDataTest, StrongerEnemiesOnlyAboveTheBase)
{
    struct Case
    {
        float Difficulty;
        bool Above;
    };
    for (const Case& c : {Case{1.0f, false}, Case{0.9f, false}, Case{0.1f, false}, Case{1.1f, true},
                          Case{1.9f, true}})
    {
        LevelGameData& data = Data();
        data.Difficulty = c.Difficulty;
        // Reads Difficulty and not the table, so no Recompute is needed. The base itself does not
        // count as above.
        EXPECT_EQ(data.IsAboveBase(), c.Above) << c.Difficulty;
    }
    LevelGameData& data = Data();
    data.Reset();
    data.RaiseForWin(10.0f);
    data.RaiseForWin(-10.0f);  // back to the base through a raise and a lowering
    // Rounding on the way up and down must not leave a value just over 1 that counts as above the
    // base.
    EXPECT_FALSE(data.IsAboveBase());
}

TEST_F(LevelGameDataTest, ReadersGetTheInstanceEntriesOrNoScaling)
{
    LevelGameData& data = Data();
    data.Difficulty = 1.5f;
    data.Recompute();
    EXPECT_FLOAT_EQ(EnemyTuningFactor(0), 1.5f);
    EXPECT_FLOAT_EQ(EnemyTuningFactor(1), 0.5f);
    EXPECT_FLOAT_EQ(EnemyTuningFactor(20), 0.5f);
    // TuningCount is the first index past the table. From there on a reader gets 1, which leaves
    // whatever it multiplies unchanged.
    EXPECT_FLOAT_EQ(EnemyTuningFactor(LevelGameData::TuningCount), 1.0f);
    EXPECT_FLOAT_EQ(EnemyTuningFactor(1000), 1.0f);
}

TEST(LevelGameDataExit, ExitCallbacksDeleteTheInstanceOnce)
{
    // Runs in a child process because the exit callbacks act on the whole process and would affect
    // the tests that follow.
    auto r = qwtest::RunInChild([] {
        InstallExitGuards();
        // The raise marks this instance with 1.1, so a later difficulty of 1 proves that a new one
        // was made.
        LevelGameData::Instance()->RaiseForWin(10.0f);
        RunExitCallbacks();
        qwtest::ChildWrite(LevelGameData::HasInstance() ? "kept" : "gone");
        // A use after the callbacks ran makes a fresh one, which registers no callback.
        qwtest::ChildWrite(LevelGameData::Instance()->Difficulty == 1.0f ? "+fresh" : "+old");
        // No callback is registered for this second instance, so it is deleted by hand.
        LevelGameData::DestroyInstance();
    });
    EXPECT_TRUE(r.Exited);
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Channel, "gone+fresh");
}

namespace
{

// How many of the next FlakyRecord constructions fail. It is a global because Instance() takes no
// arguments to pass on to the constructor.
int gThrowsLeft = 0;

struct FlakyRecord : Singleton<FlakyRecord>
{
    FlakyRecord()
    {
        if (gThrowsLeft > 0)
        {
            --gThrowsLeft;
            throw std::bad_alloc();
        }
    }
};

}  // namespace

TEST(Singleton, FailedCreationPrintsTheReasonAndTheNextCallTriesAgain)
{
    FlakyRecord::DestroyInstance();
    gThrowsLeft = 1;
    testing::internal::CaptureStdout();
    // The exception must not leave Instance(): the caller gets null, and no half-made instance is
    // kept.
    FlakyRecord* failed = FlakyRecord::Instance();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(failed, nullptr);
    EXPECT_FALSE(FlakyRecord::HasInstance());
    // The second printed line is the exception's own text, taken from what() here because it
    // differs between standard libraries.
    EXPECT_EQ(printed, std::string("Singleton instantiation error!\n") + std::bad_alloc().what() + "\n");

    // The counter is back at 0, so this attempt succeeds; the earlier failure must not be
    // remembered.
    FlakyRecord* made = FlakyRecord::Instance();
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(FlakyRecord::Instance(), made);
    FlakyRecord::DestroyInstance();
}
