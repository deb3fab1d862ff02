// The include lines of every engine and game source obey the layer order, bottom up: engine/base,
// engine/platform, engine/core, engine/graphics, engine/app; then the game's own layers: game/rules,
// game/presentation, game/player, game/enemies (which may use the player), game/levels,
// game/scenarios, game/front; the program (game/main.cpp) on top.
// Only engine/platform includes the operating system's and the libraries' headers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// A path belongs to the layer whose Prefix it starts with. A file may include its own Rank and
// lower ones.
struct Layer
{
    const char* Prefix;
    int Rank;
};

// The folder prefixes end in a slash so that a longer folder name cannot match by accident. No
// prefix begins another, so the order of the rows does not affect the lookup; only the ranks do.
constexpr Layer Layers[] = {
    {"engine/base/", 0},       {"engine/platform/", 1}, {"engine/core/", 2},     {"engine/graphics/", 3},
    {"engine/app/", 4},        {"game/rules/", 5},      {"game/presentation/", 6}, {"game/player/", 7},
    {"game/enemies/", 8},      {"game/levels/", 9},     {"game/scenarios/", 10}, {"game/front/", 11},
    {"game/main.cpp", 12},
};

// -1 for anything outside the layers (tests, tools, benchmarks, system headers, a game folder
// that names no layer).
int RankOf(const std::string& path)
{
    for (const Layer& layer : Layers)
        if (path.starts_with(layer.Prefix))
            return layer.Rank;
    return -1;
}

// Headers of the platform's libraries and of the operating system.
bool IsPlatformHeader(const std::string& header)
{
    // Anchored at the start, so each alternative is a prefix of the header's path: "SDL2?/" takes
    // both SDL/ and SDL2/, and "sys/" takes everything in that folder. The group opens in the
    // first literal and closes in the second.
    static const std::regex platform(
        R"(^(SDL2?/|SDL\.h|epoxy/|GL/|AL/|assimp/|ft2build\.h|freetype/|sndfile|glslang/|spirv|X11/|stb_|)"
        R"(unistd\.h|sys/|pthread\.h|dlfcn\.h|fcntl\.h|signal\.h|poll\.h|dirent\.h))");
    return std::regex_search(header, platform);
}

struct Violation
{
    std::string File;
    int Line;
    std::string Text;
};

// Reads the file as plain lines without preprocessing, so an include in an inactive #if branch is
// checked too. The paths in the result are relative to root.
std::vector<Violation> CheckFile(const fs::path& root, const fs::path& file)
{
    // Group 1 is the opening delimiter, which separates library headers from project ones; group 2
    // is the path between the delimiters. Spaces are allowed before and after the #.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    // The generic form has forward slashes on every platform, as the prefixes in Layers do.
    const std::string relative = fs::relative(file, root).generic_string();
    const int rank = RankOf(relative);
    std::vector<Violation> out;
    // A new game folder must take its place in the order before anything can be checked against it.
    if (rank < 0 && relative.starts_with("game/"))
        out.push_back({relative, 0, "in no layer of game/"});
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        std::smatch m;
        if (!std::regex_search(line, m, include))
            continue;
        const std::string target = m[2];
        if (m[1] == "<")
        {
            // Rank 1 is engine/platform, the one layer that may name these headers. Standard
            // headers such as <cmath> do not match and pass everywhere.
            if (rank != 1 && IsPlatformHeader(target))
                out.push_back({relative, number, line});
            continue;
        }
        const int targetRank = RankOf(target);
        // RankOf gives -1 for these folders, which is never above the file's own rank, so they
        // need a test of their own.
        const bool outside = target.starts_with("tests/") || target.starts_with("tools/") || target.starts_with("bench/");
        if (targetRank > rank || outside)
            out.push_back({relative, number, line});
    }
    return out;
}

// Both engine and game must exist under root, as the directory iterator throws on a missing
// folder. The iteration order is unspecified, so callers should not rely on the order of the
// result.
std::vector<Violation> CheckTree(const fs::path& root)
{
    std::vector<Violation> out;
    for (const char* top : {"engine", "game"})
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
        {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".inl" || ext == ".c"))
                for (Violation& v : CheckFile(root, entry.path()))
                    out.push_back(std::move(v));
        }
    return out;
}

std::string Describe(const std::vector<Violation>& violations)
{
    std::string text;
    for (const Violation& v : violations)
        text += v.File + ":" + std::to_string(v.Line) + ": " + v.Text + "\n";
    return text;
}

class LayerOrder : public ::testing::Test
{
protected:
    // Only a name until Write creates folders below it. A test that writes nothing is fine too,
    // since remove_all accepts a path that does not exist.
    fs::path Scratch = fs::temp_directory_path() / ("qw_layers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));

    void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories((Scratch / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // CheckTree reads it.
        std::ofstream(Scratch / path) << text;
    }
    void TearDown() override { fs::remove_all(Scratch); }
};

TEST_F(LayerOrder, EveryEngineAndGameIncludePointsDownTheLayers)
{
    const std::vector<Violation> violations = CheckTree(QW_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << "includes against the layer order:\n" << Describe(violations);
}

TEST_F(LayerOrder, UpwardIncludesAndLibraryHeadersOutsideThePlatformAreNamedWithTheirLine)
{
    Write("engine/base/math/Ok.h", "#include \"engine/base/HashName.h\"\n#include <cmath>\n");
    Write("engine/platform/window/Ok.cpp", "#include <SDL2/SDL.h>\n#include \"engine/base/math/Vec3.h\"\n");
    Write("engine/core/objects/Up.cpp", "// one\n#include \"engine/core/objects/GameObject.h\"\n#include \"engine/graphics/render/Graphics.h\"\n");
    Write("engine/graphics/gui/Up.cpp", "#include \"engine/app/Engine.h\"\n");
    Write("engine/platform/gpu/Up.h", "#include \"engine/core/scene/SceneReader.h\"\n");
    Write("engine/app/Up.cpp", "  #  include \"game/rules/PlayerEvents.h\"\n");
    Write("engine/core/input/Sys.cpp", "#include <unistd.h>\n");
    Write("game/player/Test.cpp", "#include \"tests/support/EngineFixture.h\"\n#include \"engine/app/Engine.h\"\n");
    Write("game/levels/Main.cpp", "#include \"game/main.cpp\"\n");
    Write("game/rules/Up.h", "#include \"game/rules/Scenario.h\"\n#include \"game/presentation/CameraShake.h\"\n");
    Write("game/player/tank/Up.cpp", "#include \"game/enemies/EnemyAnatomy.h\"\n");
    // Enemies (8) may use the player (7) and the rules (5), while the file above tries the reverse
    // and must be reported.
    Write("game/enemies/Down.cpp", "#include \"game/player/tank/TankController.h\"\n#include \"game/rules/GenericHealth.h\"\n");
    Write("game/scenarios/Up.cpp", "#include \"game/levels/LoadScene.h\"\n#include \"game/front/logos/SceneRequest.h\"\n");
    Write("game/loose/Stray.cpp", "#include \"game/rules/Scenario.h\"\n");

    const std::string text = Describe(CheckTree(Scratch));
    for (const char* expected : {"engine/core/objects/Up.cpp:3:", "engine/graphics/gui/Up.cpp:1:", "engine/platform/gpu/Up.h:1:",
                                 "engine/app/Up.cpp:1:", "engine/core/input/Sys.cpp:1:", "game/player/Test.cpp:1:",
                                 "game/levels/Main.cpp:1:", "game/rules/Up.h:2:", "game/player/tank/Up.cpp:1:",
                                 "game/scenarios/Up.cpp:2:", "game/loose/Stray.cpp:0:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Entries with a line number are permitted includes in files that also hold a violation; those
    // without one must not appear in the report at all.
    for (const char* clean : {"engine/base/math/Ok.h", "engine/platform/window/Ok.cpp", "engine/core/objects/Up.cpp:2:",
                              "game/player/Test.cpp:2:", "game/rules/Up.h:1:", "game/enemies/Down.cpp",
                              "game/scenarios/Up.cpp:1:"})
        EXPECT_EQ(text.find(clean), std::string::npos) << clean << "\n" << text;
}
} // namespace
