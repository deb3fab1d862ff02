/*
 * Exercises the static prefab cache: what is read from disk, what stays cached and what each
 * instantiation builds. The tests watch FileReads and EntryCount to tell a fresh load from a
 * cached one, and the object count to see what reached the scene. Some use prefabs from the
 * assets, while others write small files through the fixture, which removes them afterwards.
 * Because the cache outlives scenes and tests, the fixture empties it on both sides of each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/scene/PrefabCache.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/core/objects/Transform.h"
#include "tests/engine/core/scene/SceneProbes.h"

using scenetest::LinkProbe;

namespace
{

namespace fs = std::filesystem;

class Prefabs : public scenetest::SceneFixture
{
protected:
    // Without this, prefabs cached by an earlier test would make the expected counts wrong.
    Prefabs() { PrefabCache::Release(); }
    ~Prefabs() override
    {
        PrefabCache::Release();
        std::error_code ec;
        // Many tests never create the folder. The error_code overload also keeps a failed removal
        // from throwing out of the destructor.
        fs::remove_all(Folder, ec);
    }

    // Prefab files of the test's own, in a folder of its own under Assets/Prefabs.
    std::string Write(const std::string& name, const std::string& text)
    {
        fs::create_directories(Folder);
        // Binary mode keeps the line ends exactly as the test spells them. The temporary stream
        // closes at the end of this statement, so the file is complete before anything loads it.
        std::ofstream(Folder / (name + ".pf"), std::ios::binary) << text;
        return FolderName + "\\" + name;
    }

    // The running test's name keeps the folders of different tests apart. This member must stay
    // declared before Folder, which is built from it.
    const std::string FolderName =
        std::string("scenetest_") + testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path Folder = fs::path("Assets/Prefabs") / FolderName;
};

TEST_F(Prefabs, EachInstantiationBuildsItsOwnObjectsFromOneRead)
{
    GameObject* a = PrefabCache::Instantiate("DemoProjectile");
    GameObject* b = PrefabCache::Instantiate("DemoProjectile");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetName(), "DemoProjectile");
    EXPECT_EQ(PrefabCache::FileReads(), 1);
    EXPECT_EQ(PrefabCache::EntryCount(), 1);
    ASSERT_EQ(a->GetTransform()->GetChildren().size(), 1u);
    EXPECT_NE(a->GetTransform()->GetChild(0), b->GetTransform()->GetChild(0));
    EXPECT_EQ(a->GetTransform()->GetChild(0)->GetOwner()->GetName(), "DemoProjectileTrail");
    // Two instances, each a root with one child, make four objects.
    EXPECT_EQ(Objects.Count(), 4);
}

TEST_F(Prefabs, ReleasingTheCacheResetsItsReadCount)
{
    ASSERT_NE(PrefabCache::Instantiate("DemoProjectile"), nullptr);
    EXPECT_EQ(PrefabCache::FileReads(), 1);
    // Release drops the text and the count together, so the next instantiation reports 1 read, not
    // 2.
    PrefabCache::Release();
    EXPECT_EQ(PrefabCache::FileReads(), 0);
    EXPECT_EQ(PrefabCache::EntryCount(), 0);
    ASSERT_NE(PrefabCache::Instantiate("DemoProjectile"), nullptr);
    EXPECT_EQ(PrefabCache::FileReads(), 1) << "the released prefab is read again";
}

TEST_F(Prefabs, APrefabFileMayStartWithAByteOrderMark)
{
    // The three marker bytes stand directly before GO and must be skipped for the first object to
    // be recognised. The last hex escape ends at G because G is no hex digit; a letter from A to F
    // there would be taken into it.
    const std::string name = Write("marked", "\xEF\xBB\xBFGO\r\n0 Marked\r\n0 0 0\r\n1 1 1\r\n1 0 0 0\r\n");
    GameObject* first = PrefabCache::Instantiate(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Marked");
}

TEST_F(Prefabs, ByHashUsesOnlyTheCacheAndTheCacheOutlivesTheScene)
{
    // Asked before anything is cached, so a known prefab's hash fails just as 0 does.
    EXPECT_EQ(PrefabCache::InstantiateByHash(HashName("DemoProjectile")), nullptr);
    EXPECT_EQ(PrefabCache::InstantiateByHash(0), nullptr);
    EXPECT_EQ(PrefabCache::FileReads(), 0) << "by hash nothing is loaded";
    ASSERT_NE(PrefabCache::Instantiate("DemoProjectile"), nullptr);
    // Unloading removes the scene's objects but leaves the cached text, which is why the count
    // below is still 1.
    Objects.UnloadScene();
    GameObject* again = PrefabCache::InstantiateByHash(HashName("DemoProjectile"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetName(), "DemoProjectile");
    EXPECT_EQ(PrefabCache::FileReads(), 1);
    ASSERT_NE(PrefabCache::FindNameByHash(HashName("DemoProjectile")), nullptr);
    EXPECT_EQ(*PrefabCache::FindNameByHash(HashName("DemoProjectile")), "DemoProjectile");
}

TEST_F(Prefabs, AReferenceFieldPreloadsTheNestedPrefab)
{
    GameObject* nested = PrefabCache::Instantiate("DemoNested");
    ASSERT_NE(nested, nullptr);
    auto* link = static_cast<LinkProbe*>(nested->GetComponent(LinkProbe::ClassTypeId));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Target, HashName("DemoProjectile"));
    // One entry is the prefab asked for, the other the one its field names. The field holds only a
    // hash, so the spawn below depends on that preload.
    EXPECT_EQ(PrefabCache::EntryCount(), 2);
    GameObject* spawned = PrefabCache::InstantiateByHash(link->Target);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetName(), "DemoProjectile");
}

// The prefab being read preloads enough others to grow the entry list past its first 256.
TEST_F(Prefabs, GrowingTheCacheDuringAnInstantiationKeepsItsText)
{
    // Each of the 300 objects carries a link to a different prefab, so reading this one text adds
    // 300 entries while it is still in use. Together with the holder that makes 301.
    std::string big;
    for (int i = 0; i < 300; ++i)
    {
        const std::string name = Write("p" + std::to_string(i), "GO\n0 P" + std::to_string(i) + "\n0 0 0\n1 1 1\n1 0 0 0\n");
        big += "GO\n0 Holder" + std::to_string(i) + "\n0 0 0\n1 1 1\n1 0 0 0\nCOM\n" +
               std::to_string(LinkProbe::ClassTypeId) + " 1 SceneLinkProbe\n" + std::to_string(HashName("Target")) +
               " " + name + "\n";
    }
    const std::string holder = Write("holder", big);
    GameObject* first = PrefabCache::Instantiate(holder);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PrefabCache::EntryCount(), 301);
    // The last object comes from the end of the text, long after the list has grown; its correct
    // link shows that the text stayed readable throughout.
    GameObject* last = FindGameObject("Holder299");
    ASSERT_NE(last, nullptr);
    auto* link = static_cast<LinkProbe*>(last->GetComponent(LinkProbe::ClassTypeId));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Target, HashName(FolderName + "\\p299"));
}

TEST_F(Prefabs, PrefabsWithoutObjectsOrOutsideTheFolderGiveNothing)
{
    // A file that exists but holds no object is remembered, so three attempts cost one read.
    // Missing and refused names leave no entry.
    const std::string empty = Write("empty", "nothing here\n");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PrefabCache::Instantiate(empty), nullptr);
    EXPECT_EQ(PrefabCache::EntryCount(), 1) << "an empty prefab stays one entry";
    EXPECT_EQ(PrefabCache::FileReads(), 1);
    EXPECT_EQ(PrefabCache::Instantiate("NoSuchPrefab"), nullptr);
    EXPECT_EQ(PrefabCache::Instantiate(""), nullptr);
    EXPECT_EQ(PrefabCache::Instantiate(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(PrefabCache::Instantiate("..\\Scenes\\EngineDemo"), nullptr);
    // The path leads back to a prefab that exists, yet it is refused for its ".." part.
    EXPECT_FALSE(PrefabCache::Preload("..\\Prefabs\\DemoProjectile"));
    EXPECT_EQ(PrefabCache::EntryCount(), 1);
    EXPECT_EQ(Objects.Count(), 0);
}

}  // namespace
