/*
 * Checks path lookup, text reading and atomic writing against real files. Each test gets a new
 * folder under the system's temporary one and makes it the current directory, so the relative
 * paths given to the platform calls resolve inside it. Files are laid down with plain streams and
 * then reached through the platform functions, which keeps the set-up independent of the code
 * being tested. The current directory belongs to the whole process, so these tests can't share a
 * process with others running at the same time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/platform/system/FileSystem.h"

namespace fs = std::filesystem;

namespace
{

class FileSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("qw_fs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same name can come up again in a later run, so leftovers are cleared before the
        // folders are made.
        fs::remove_all(root);
        fs::create_directories(root / "Assets" / "Textures");
        old = fs::current_path();
        fs::current_path(root);
    }
    void TearDown() override
    {
        // Step out first: the folder about to be deleted is still the current directory.
        fs::current_path(old);
        fs::remove_all(root);
    }
    static void Write(const fs::path& p, const std::string& bytes)
    {
        // Binary keeps CR and LF bytes as given. The temporary stream closes at the end of the
        // statement, so the file is complete when a test reads it.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    fs::path root, old;
};

}  // namespace

TEST_F(FileSystem, WindowsPathsResolveWithSlashesAndCaseInsensitiveFallback)
{
    Write(root / "Assets" / "Textures" / "UI_Warning_Coins.png", "x");
    EXPECT_EQ(platform::ResolvePath("Assets\\Textures\\UI_Warning_Coins.png"), "Assets/Textures/UI_Warning_Coins.png");
    // The result carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(platform::ResolvePath("assets\\textures\\ui_warning_coins.PNG"), "Assets/Textures/UI_Warning_Coins.png");
    EXPECT_TRUE(platform::FileExists("ASSETS/TEXTURES/ui_warning_coins.png"));
    EXPECT_FALSE(platform::FileExists("Assets\\Textures\\missing.png"));
    std::FILE* f = platform::OpenDataFile("assets\\Textures\\UI_WARNING_COINS.png", "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(platform::OpenDataFile("", "rb"), nullptr);
}

TEST_F(FileSystem, ANewFileResolvesInsideItsFoldersWhateverTheirCase)
{
    // The file doesn't exist, so its own name keeps the case given while its folders take theirs
    // from disk.
    EXPECT_EQ(platform::ResolvePath("assets\\TEXTURES\\New File.png"), "Assets/Textures/New File.png");
    EXPECT_EQ(platform::ResolvePath("assets\\nowhere\\new.png"), "assets/nowhere/new.png")
        << "a missing folder is left as written";
    ASSERT_TRUE(platform::WriteFileAtomically("ASSETS\\textures\\made.txt", "x"));
    EXPECT_TRUE(fs::exists(root / "Assets" / "Textures" / "made.txt"));
}

TEST_F(FileSystem, TextFilesReadTheSameWithCrLfOrLf)
{
    Write("crlf.txt", "GO Root\r\nCOM 1\r\n\r\nlast");
    Write("lf.txt", "GO Root\nCOM 1\n\nlast");
    Write("lone_cr.txt", "a\rb");
    std::string a, b, c;
    ASSERT_TRUE(platform::ReadTextFile("crlf.txt", a));
    ASSERT_TRUE(platform::ReadTextFile("lf.txt", b));
    ASSERT_TRUE(platform::ReadTextFile("lone_cr.txt", c));
    EXPECT_EQ(a, b);
    EXPECT_EQ(c, "a\rb");  // only CR LF pairs are line ends
    Write("mixed.txt", "\r\r\n\r\n\na\r");
    std::string d;
    ASSERT_TRUE(platform::ReadTextFile("mixed.txt", d));
    // The first CR isn't followed by LF and stays, each of the two CR LF pairs becomes one LF, the
    // bare LF stays, and so does the CR at the very end.
    EXPECT_EQ(d, "\r\n\n\na\r");
    std::string missing = "untouched";
    EXPECT_FALSE(platform::ReadTextFile("nope.txt", missing));
    // A failed read empties the output instead of leaving the old text in it.
    EXPECT_TRUE(missing.empty());
}

TEST_F(FileSystem, AtomicWriteReplacesOnlyOnSuccess)
{
    Write("checkpoint.scn", "old");
    ASSERT_TRUE(platform::WriteFileAtomically("checkpoint.scn", "new contents"));
    std::string text;
    ASSERT_TRUE(platform::ReadTextFile("checkpoint.scn", text));
    EXPECT_EQ(text, "new contents");
    EXPECT_FALSE(fs::exists("checkpoint.scn.tmp"));
    // A folder that does not exist cannot be written; nothing is left behind.
    EXPECT_FALSE(platform::WriteFileAtomically("no_such_dir\\checkpoint.scn", "x"));
    EXPECT_FALSE(fs::exists("no_such_dir"));
}
