/*
 * Pins the text that the store prints as well as the values it keeps. Setting a new key prints
 * Destroying0, while replacing, erasing or destroying an entry prints Destroying1, and a failed
 * read names the key. Tests on the shared Instance erase the keys they set, since an entry left
 * behind would turn a later Destroying0 into Destroying1. The last test uses a local store, to
 * catch what its destructor prints.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/util/ValueStore.h"

namespace
{
// Runs f with standard output captured and returns what it printed.
template <typename F>
std::string Printed(F&& f)
{
    // GoogleTest allows one capture of standard output at a time, so f must not call Printed
    // itself.
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}
} // namespace

TEST(ValueStore, SetGetAndEraseWriteTheirExactLines)
{
    ValueStore& store = ValueStore::Instance();
    EXPECT_EQ(Printed([&] { store.SetString("NextLevelName", "Level1.scn"); }), "Destroying0\n");
    EXPECT_EQ(Printed([&] { store.SetString("NextLevelName", "Level2.scn"); }), "Destroying1\n");

    std::string text = "unchanged";
    EXPECT_EQ(Printed([&] { EXPECT_TRUE(store.GetString("NextLevelName", text)); }), "");
    EXPECT_EQ(text, "Level2.scn");

    EXPECT_EQ(Printed([&] { store.Erase("NextLevelName"); }), "Destroying1\n");
    // A marker value, so that a failed read that cleared or overwrote the output would show.
    text = "unchanged";
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(store.GetString("NextLevelName", text)); }),
              "NextLevelName cannot be found\n\n");
    EXPECT_EQ(text, "unchanged");
    // Erasing a missing key prints nothing.
    EXPECT_EQ(Printed([&] { store.Erase("NextLevelName"); }), "");
}

TEST(ValueStore, IntegersAndCaseSensitiveKeys)
{
    ValueStore& store = ValueStore::Instance();
    // The first two keys differ only in case and count as two new entries; only the third write
    // meets an old one.
    EXPECT_EQ(Printed([&] {
                  store.SetInt("P_Coins", 120);
                  store.SetInt("p_coins", -7);
                  store.SetInt("P_Coins", 125);
              }),
              "Destroying0\nDestroying0\nDestroying1\n");
    int32_t value = 0;
    EXPECT_TRUE(store.GetInt("P_Coins", value));
    EXPECT_EQ(value, 125);
    EXPECT_TRUE(store.GetInt("p_coins", value));
    EXPECT_EQ(value, -7);
    EXPECT_EQ(Printed([&] {
                  store.Erase("P_Coins");
                  store.Erase("p_coins");
              }),
              "Destroying1\nDestroying1\n");
}

TEST(ValueStore, ReadingTheOtherKindFailsWithoutTouchingTheOutput)
{
    ValueStore& store = ValueStore::Instance();
    // Set up inside Printed just to keep these lines out of the test output; the returned text is
    // dropped.
    Printed([&] {
        store.SetInt("Gun_3", 42);
        store.SetString("LastSceneName", "Level2.scn");
    });
    std::string text = "kept";
    int32_t value = 99;
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(store.GetString("Gun_3", text)); }), "Gun_3 cannot be found\n\n");
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(store.GetInt("LastSceneName", value)); }),
              "LastSceneName cannot be found\n\n");
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(value, 99);

    // Setting the other kind replaces the value; the old one is destroyed.
    EXPECT_EQ(Printed([&] { store.SetString("Gun_3", "Weap_Rocket"); }), "Destroying1\n");
    EXPECT_TRUE(store.GetString("Gun_3", text));
    EXPECT_EQ(text, "Weap_Rocket");
    Printed([&] {
        store.Erase("Gun_3");
        store.Erase("LastSceneName");
    });
}

TEST(ValueStore, DestroyingTheStorePrintsALineForEveryEntry)
{
    // The store dies at the end of the lambda, while the capture still runs. The two zeros come
    // from the two sets and the two ones from the destructor.
    const std::string out = Printed([] {
        ValueStore store;
        store.SetInt("a", 1);
        store.SetString("b", "x");
    });
    EXPECT_EQ(out, "Destroying0\nDestroying0\nDestroying1\nDestroying1\n");
}
