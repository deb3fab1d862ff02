#include "tools/scene_source/SceneSource.h"

#include "engine/core/components/ComponentRegistry.h"
#include "engine/base/HashName.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using scenesource::Compile;
using scenesource::Decompile;

class SceneSource : public ::testing::Test
{
protected:
    // The converter looks up classes and fields by name and by hash, so the tables must be built
    // before the first test. Once is enough for the whole suite.
    static void SetUpTestSuite() { ComponentRegistry::BuildFieldTables(); }
};

std::string Read(const fs::path& path)
{
    // Binary mode keeps the CR LF line ends as they are. Text mode could translate them on Windows
    // and spoil the byte comparison.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every scene and prefab the game ships comes back from its readable form byte for byte.
TEST_F(SceneSource, EveryShippedSceneAndPrefabRoundTrips)
{
    int files = 0;
    for (const char* folder : {"Assets/Scenes", "Assets/Prefabs"})
    {
        // With an error code a missing folder gives an empty listing instead of an exception. The
        // count at the end then catches a run from the wrong working directory.
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".scn" && ext != ".pf"))
                continue;
            // Other tests write and remove scenes of their own in the same folder.
            const std::string text = Read(entry.path());
            // A file that is removed between the listing and this read comes back as empty text
            // and is passed over.
            if (text.empty())
                continue;
            SCOPED_TRACE(entry.path().string());
            const auto readable = Decompile(text, entry.path().string());
            ASSERT_TRUE(readable.Ok) << readable.Error;
            const auto back = Compile(readable.Text, entry.path().string());
            ASSERT_TRUE(back.Ok) << back.Error;
            EXPECT_EQ(back.Text, text);
            ++files;
        }
    }
    EXPECT_GE(files, 6) << "the demo scenes, the loading scene, the script scene and the prefabs";
}

TEST_F(SceneSource, NamesBecomeHashesDepthsAndCrLf)
{
    // Covers what is easy to lose: a field with no value, a nested object, omitted transforms, and
    // a class and field known only by number. The value of #5 has two blanks inside and one at its
    // end, and all of them must be kept.
    const auto r = Compile(R"(// a comment
render RS
  ambient 0.5 0.5 0.5
  background 0 0 0
  sky Sky.dds
  shadowarea 50
  shadowmap 512
object Script
  position 1 2 3
  component TimerScenario
    Duration = 2
    ScenarioStringId =
  object Child
    rotation 0 1 0 0
    component #77 Unregistered Thing
      #5 = a  b 
)");
    ASSERT_TRUE(r.Ok) << r.Error;
    const std::string timer = std::to_string(HashName("TimerScenario"));
    // Script gets the default scale 1 1 1 and rotation 1 0 0 0, and Child gets position 0 0 0.
    // Child has depth 1, so its lines begin with one tab and its record with the number 1. A
    // component line holds the class id, the number of fields and the name. The empty
    // ScenarioStringId is its hash followed by a single blank.
    EXPECT_EQ(r.Text, "RS\r\n0.5 0.5 0.5\r\n0 0 0\r\nSky.dds\r\n50\r\n512\r\n/RS\r\n"
                      "GO\r\n0 Script\r\n1 2 3\r\n1 1 1\r\n1 0 0 0\r\n"
                      "COM\r\n" +
                          timer +
                          " 2 TimerScenario\r\n3569830189 2\r\n2897138519 \r\n"
                          "\tGO\r\n\t1 Child\r\n\t0 0 0\r\n\t1 1 1\r\n\t0 1 0 0\r\n"
                          "\tCOM\r\n\t77 1 Unregistered Thing\r\n\t5 a  b \r\n");
    const auto readable = Decompile(r.Text);
    ASSERT_TRUE(readable.Ok) << readable.Error;
    // The compiled texts are compared, not the sources, because the comment in the source has no
    // place in the compiled form.
    EXPECT_EQ(Compile(readable.Text).Text, r.Text);
}

TEST_F(SceneSource, RefusesWhatTheGameWouldNotRead)
{
    // Names and numbers may not be mixed. 3569830189 is the hash of Duration, yet it is refused
    // under TimerScenario because a class given by name takes its fields by name. A class given as
    // #12 in turn takes its fields only by hash.
    const struct
    {
        const char* Source;
        const char* Error;
    } cases[] = {
        {"object A\n  component TimerScenario\n    Durration = 2\n",
         "source:3: TimerScenario has no field \"Durration\""},
        {"object A\n  component NoSuchClass\n", "source:2: no component class \"NoSuchClass\""},
        {"object A\n  component TimerScenario\n    #3569830189 = 2\n",
         "source:3: TimerScenario has no field \"#3569830189\""},
        {"object A\n  component #12 X\n    Duration = 2\n",
         "source:3: fields of a class given by id are given by hash"},
        {"object A\n\tposition 1 2 3\n", "source:2: indent with blanks, not tabs"},
        {"object A\n   position 1 2 3\n", "source:2: indentation must be two blanks per level"},
        {"object A\n    object B\n", "source:2: object indented more than one level below"},
        {"object A\n  component TimerScenario\n  position 1 2 3\n",
         "source:3: \"position\" must come before the components"},
        {"object A\n  scale 1 1 1\n  scale 2 2 2\n", "source:3: \"scale\" given twice"},
        {"position 1 2 3\n", "source:1: \"position\" outside an object"},
        {"object A\nrender VRS\n", "source:2: \"render\" must be the first line"},
        {"render VRS\n  ambient 1 1 1\nobject A\n", "source:3: the render header needs its 9 lines"},
        {"render RS\n  background 1 1 1\n", "source:2: expected \"ambient\""},
        {"object A\n  component TimerScenario\n    Duration=2\n", "source:3: expected \"field = value\""},
        {"object A\n  wobble 3\n", "source:2: unknown line \"wobble 3\""},
    };
    for (const auto& c : cases)
    {
        const auto r = Compile(c.Source);
        EXPECT_FALSE(r.Ok) << c.Source;
        // Only the beginning of the message is compared, so it may go on with further detail.
        // "source" is the name used when the caller passes none.
        EXPECT_EQ(r.Error.rfind(c.Error, 0), 0u) << c.Source << "\n  got: " << r.Error;
    }
}

TEST_F(SceneSource, RefusesSceneTextItCouldNotGiveBackExactly)
{
    const std::string timer = std::to_string(HashName("TimerScenario"));
    // The first text is complete except that its lines end in LF alone. Accepting it would lose
    // that difference, since the compiler writes CR LF.
    const struct
    {
        std::string Text;
        const char* Error;
    } cases[] = {
        {"GO\n0 A\n0 0 0\n1 1 1\n1 0 0 0\n", "scene:1: not in the layout"},
        {"GO\r\n0 A\r\n0 0 0\r\n1 1 1\r\n1 0 0 0\r\nCOM\r\n" + timer + " 1 TimerScenario\r\n12345 1\r\n",
         "scene:8: TimerScenario has no field of hash \"12345\""},
        {"GO\r\n\t0 A\r\n0 0 0\r\n1 1 1\r\n1 0 0 0\r\n", "scene:2: not in the layout"},
        {"COM\r\n1 0 X\r\n", "scene:1: a component before any object"},
        {"GO\r\n0 A\r\n0 0 0\r\n", "scene:4: the file ends inside a record"},
        {"HELLO\r\n", "scene:1: unexpected line"},
    };
    for (const auto& c : cases)
    {
        const auto r = Decompile(c.Text);
        EXPECT_FALSE(r.Ok) << c.Text;
        EXPECT_EQ(r.Error.rfind(c.Error, 0), 0u) << c.Text << "\n  got: " << r.Error;
    }
}

} // namespace
