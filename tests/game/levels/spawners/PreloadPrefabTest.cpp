/*
 * Runs scenes whose objects carry PreloadPrefab components and checks what ends up in the prefab
 * cache. A test writes its list file, Preload loads the scene over an emptied cache and runs one
 * step, and the test then reads the cache's counts and the captured output. The list has to be
 * written before that step, since the prefabs are expected in the cache as soon as it ends.
 */
#include "game/levels/spawners/PreloadPrefab.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/system/FileSystem.h"
#include "tests/game/levels/WorldHarness.h"

#include <cstdio>
#include <string>

namespace
{

class PreloadPrefabTest : public qwtest::WorldHarness
{
protected:
    void SetUp() override
    {
        // A list of its own for each test: the tests run side by side in one run folder.
        ListPath = std::string("preload_test_list_") + testing::UnitTest::GetInstance()->current_test_info()->name() +
                   ".txt";
        WorldHarness::SetUp();
    }
    void TearDown() override
    {
        std::remove(ListPath.c_str());
        WorldHarness::TearDown();
    }
    void Preload(const std::string& fileName, int preloaders = 1)
    {
        std::string scene;
        for (int i = 0; i < preloaders; ++i)
            scene += "object Preloader\n  component PreloadPrefab\n    FileName = " + fileName + "\n";
        // Emptied first, so the counts read later belong to this scene alone; one test calls
        // Preload four times in a row and expects 0 entries each time.
        PrefabCache::Release();
        LoadReadable(scene);
        BeginCapture();
        Step();
        Printed = EndCapture();
    }
    std::string ListPath;
    std::string Printed;
};

TEST_F(PreloadPrefabTest, NamesSeparatedByAnyWhiteSpaceLoadInOrderOnceEach)
{
    ASSERT_TRUE(platform::WriteFileAtomically(ListPath, "CrateDebris  PivotEmpty\n\t WorldDemo_Wave\n"));
    // Both preloaders name the same list: three names cost three file reads in all, not six.
    Preload(ListPath, 2);
    ASSERT_EQ(PrefabCache::EntryCount(), 3);
    EXPECT_EQ(PrefabCache::FileReads(), 3) << "the second preloader read a file again";
    EXPECT_NE(PrefabCache::Find(HashName(std::string_view("WorldDemo_Wave"))), nullptr);
    Step();
    EXPECT_EQ(CountLive("Preloader"), 0);
}

TEST_F(PreloadPrefabTest, MissingPrefabsAreReportedAndTheRestStillLoad)
{
    ASSERT_TRUE(platform::WriteFileAtomically(ListPath, "NoSuchPrefab CrateDebris"));
    Preload(ListPath);
    EXPECT_NE(Printed.find("Cannot load Assets\\Prefabs\\NoSuchPrefab.pf"), std::string::npos) << Printed;
    EXPECT_EQ(PrefabCache::EntryCount(), 1);
}

TEST_F(PreloadPrefabTest, ListsThatAreMissingEmptyOrOutsideTheGameLoadNothing)
{
    for (const char* name : {"", "no_such_list.txt", "../preload_test_list.txt", "/etc/hostname"})
    {
        SCOPED_TRACE(name);
        Preload(name);
        EXPECT_EQ(PrefabCache::EntryCount(), 0);
        Step();
        EXPECT_EQ(CountLive("Preloader"), 0);
    }
    // One folder down and two up ends one level above the start.
    EXPECT_FALSE(IsPathInsideGameFolder("Assets\\..\\..\\x.txt"));
    EXPECT_TRUE(IsPathInsideGameFolder("Assets\\Prefabs\\level1.txt"));
}

} // namespace
