/*
 * Checks that scene text turns into the right objects, components and render settings, and that
 * what the writer produces reads back to the same text. Each test makes a World, feeds text to the
 * reader and looks at the outcome through free functions such as Names(), ProbeOf() and
 * CurrentRenderSettings(). None of these calls names a world, so a World has to exist before the
 * first read and stay alive until the last check. The SceneFiles tests take the same route through
 * real files under Assets/Scenes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/scene/PrefabCache.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/core/scene/SceneWriter.h"
#include "engine/core/objects/Transform.h"
#include "tests/engine/core/scene/SceneProbes.h"

using scenetest::FieldProbe;
using scenetest::LinkProbe;

namespace
{

namespace fs = std::filesystem;

// A scene world of its own; while it lives it is the one the reader builds into.
struct World
{
    // Members are destroyed in reverse order, so Objects goes first, while the two systems above
    // it still exist.
    TransformSystem Transforms;
    CustomSystem Custom;
    GameObjectManager Objects;
    // Building the tables here lets a test run on its own, without relying on an earlier one to
    // have built them.
    World() { ComponentRegistry::BuildFieldTables(); }
};

std::string Id(uint32_t id)
{
    return std::to_string(id);
}

// Makes one field line of a component block: the decimal hash of the name, one blank, the value
// and a line feed. Only that first blank separates, so the value " padded  text " keeps its own
// leading blank.
std::string Field(const char* name, const std::string& value)
{
    return std::to_string(HashName(name)) + " " + value + "\n";
}

const std::string ProbeId = Id(FieldProbe::ClassTypeId);
const std::string LinkId = Id(LinkProbe::ClassTypeId);

// Depths 0, 1, 2, 1, 0 with a header, a probe with fields in shuffled order and an unknown field.
std::string FixtureText()
{
    // The header runs from VRS to /RS; the first test reads its 0.3 back as Ambient.g, 1024 as
    // ShadowMapSize and "2 0.5" as TileSize. An object is GO, then depth and name, position, scale
    // and four rotation numbers. The second number of a COM block is its count of field lines: the
    // root probe says 5, which includes the unknown field and the repeated Speed. Change the lines
    // and the count together.
    return "VRS\n0.2 0.3 0.4\n0.1 0.1 0.2\nsky tex.dds\n100\n1024\nscroll.dds\n2 0.5\n0.25 0\n1 0.5 1\n/RS\n"
           "GO\n0 Root Object\n1 2 3\n1 1 1\n1 0 0 0\n"
           "COM\n" + ProbeId + " 5 SceneFieldProbe\n" +
           Field("Offset", "4 5 6") + Field("Speed", "2.5") + Field("NoSuchField", "9") +
           Field("Label", " padded  text ") + Field("Speed", "99") +
           "\tGO\n\t1 ChildA\n\t0 1 0\n\t2 2 2\n\t0.707107 0.707107 0 0\n"
           "\t\tGO\n\t\t2 GrandChild\n\t\t0 0 1\n\t\t1 1 1\n\t\t1 0 0 0\n"
           "\t\tCOM\n\t\t" + ProbeId + " 2 SceneFieldProbe\n\t\t" + Field("Active", "0") + "\t\t" + Field("Count", "-4") +
           "\tGO\n\t1 ChildB\n\t5 0 0\n\t1 1 1\n\t1 0 0 0\n"
           "GO\n0 Second Root\n0 0 0\n1 1 1\n1 0 0 0\n"
           "COM\n" + LinkId + " 0 SceneLinkProbe\n";
}

// Puts a carriage return before each line feed. Pass text with bare line feeds, since a CRLF
// already there would end up with two carriage returns.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Flattens the current tree into "depth:name" strings, such as "2:GrandChild", in the order
// CollectObjectTree gives. One vector comparison then checks names, nesting and order together.
std::vector<std::string> Names()
{
    std::vector<ObjectTreeEntry> tree;
    CollectObjectTree(tree);
    std::vector<std::string> names;
    for (const auto& e : tree)
        names.push_back(std::to_string(e.Depth) + ":" + e.Object->GetName());
    return names;
}

// Gives null when no object has the name. The cast is right because the component is looked up by
// FieldProbe's own type id, and a null from that lookup stays null through it.
FieldProbe* ProbeOf(const char* name)
{
    GameObject* o = FindGameObject(name);
    return o ? static_cast<FieldProbe*>(o->GetComponent(FieldProbe::ClassTypeId)) : nullptr;
}

TEST(SceneFile, ReadsTheTreeTransformsHeaderAndFieldsInTableOrder)
{
    World world;
    ReadSceneText(FixtureText());
    EXPECT_EQ(Names(), (std::vector<std::string>{"0:Root Object", "1:ChildA", "2:GrandChild", "1:ChildB", "0:Second Root"}));

    GameObject* child = FindGameObject("ChildA");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTransform()->GetParent()->GetOwner()->GetName(), "Root Object");
    EXPECT_EQ(FindGameObject("GrandChild")->GetTransform()->GetParent()->GetOwner(), child);
    EXPECT_EQ(FindGameObject("ChildB")->GetTransform()->GetParent()->GetOwner()->GetName(), "Root Object");
    // A null parent is what marks a root. Second Root follows two children of depth 1, so the
    // return to depth 0 must drop the earlier parent.
    EXPECT_EQ(FindGameObject("Second Root")->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(child->GetTransform()->Position.y, 1.0f);
    EXPECT_EQ(child->GetTransform()->Scale.x, 2.0f);
    EXPECT_FLOAT_EQ(child->GetTransform()->Rotation.x, 0.707107f);

    FieldProbe* root = ProbeOf("Root Object");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Speed, 2.5f) << "the first line of a hash counts";
    EXPECT_EQ(root->Label, " padded  text ");
    EXPECT_EQ(root->Offset.y, 5.0f);
    EXPECT_EQ(root->Count, 7) << "a field without a line keeps its constructed value";
    FieldProbe* grand = ProbeOf("GrandChild");
    ASSERT_NE(grand, nullptr);
    // Active is not among the fields FieldProbe::BuildFields adds, yet its line has to reach the
    // component as well.
    EXPECT_FALSE(grand->IsActive());
    EXPECT_EQ(grand->Count, -4);
    EXPECT_NE(FindGameObject("Second Root")->GetComponent(LinkProbe::ClassTypeId), nullptr)
        << "a block of no lines still creates the component";

    // The header gives three numbers for the ambient colour, so the alpha of 1 checked below does
    // not come from the text.
    const SceneRenderSettings& s = CurrentRenderSettings();
    EXPECT_EQ(s.Ambient.g, 0.3f);
    EXPECT_EQ(s.Ambient.a, 1.0f);
    EXPECT_EQ(s.SkyTexture, "sky tex.dds");
    EXPECT_EQ(s.ShadowMapSize, 1024);
    EXPECT_EQ(s.ScrollTexture, "scroll.dds");
    EXPECT_EQ(s.TileSize.x, 2.0f);
    EXPECT_EQ(s.TileSize.y, 1.0f) << "tile sizes not above 1 become 1";
    EXPECT_EQ(s.ScrollColor.g, 0.5f);
}

// Compares saved text with saved text, not with the fixture: the fixture holds shuffled, repeated
// and unknown fields and bare line feeds, which a save does not reproduce.
TEST(SceneFile, SavedSceneReadsBackToTheSameTextLfAndCrLfAlike)
{
    std::string first, second, third;
    std::vector<std::string> names;
    {
        // Each of these blocks ends its World before the next one starts, so no objects carry over
        // between the reads.
        World world;
        ReadSceneText(FixtureText());
        first = WriteScene();
        names = Names();
    }
    {
        World world;
        ReadSceneText(first);
        second = WriteScene();
        EXPECT_EQ(Names(), names);
    }
    {
        World world;
        std::string lf;
        for (char c : first)
            if (c != '\r')
                lf += c;
        ReadSceneText(lf);
        third = WriteScene();
    }
    EXPECT_EQ(second, first);
    EXPECT_EQ(third, first);
    // Saved text uses CRLF and indents by depth, so GrandChild at depth 2 has two tabs before both
    // its GO and its name line.
    EXPECT_NE(first.find("\r\n\t\tGO\r\n\t\t2 GrandChild\r\n"), std::string::npos) << first;
    // FieldProbe::BuildFields adds 18 fields, and the count written is one higher; the fixture
    // also sets Active, which is not among those 18. Adding a field to the probe changes this
    // number.
    EXPECT_NE(first.find("\r\n" + ProbeId + " 19 SceneFieldProbe\r\n"), std::string::npos) << first;

    World lfWorld;
    ReadSceneText(FixtureText());
    const std::string fromLf = WriteScene();
    // This World takes over as the current one while lfWorld is still alive, so fromLf has to be
    // taken before this line.
    World crlfWorld;
    ReadSceneText(WithCrLf(FixtureText()));
    EXPECT_EQ(WriteScene(), fromLf);
    // The trailing blank must survive while the carriage return after it must not become part of
    // the value.
    EXPECT_EQ(ProbeOf("Root Object")->Label, " padded  text ");
}

// Both entry points have to cope without VRS: ReadGameObjects hands back the object it built, and
// ReadSceneText must not use up the opening GO while looking for a header.
TEST(SceneFile, AFileWithoutHeaderStartsWithItsFirstObject)
{
    World world;
    GameObject* first = ReadGameObjects("GO\n0 Only\n1 1 1\n1 1 1\n1 0 0 0\n");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Only");
    ReadSceneText("GO\n0 Again\n0 0 0\n1 1 1\n1 0 0 0\n");
    EXPECT_NE(FindGameObject("Again"), nullptr);
}

// One row of the table below: Text goes to ReadGameObjects, Tree is what Names() must then give,
// and Printed is the exact standard output, empty when nothing may be reported. What only labels a
// failure.
struct BadInput
{
    const char* What;
    std::string Text;
    std::vector<std::string> Tree;
    std::string Printed;
};

TEST(SceneFile, BadInputAffectsOnlyWhatItTouches)
{
    const std::string go = "GO\n0 A\n0 0 0\n1 1 1\n1 0 0 0\n";
    // The three lines of this block look like keywords on purpose of the count: a reader that
    // searched for the next GO or COM instead of skipping 3 lines would stop inside it.
    const std::string unknown = "COM\n12345 3 Nothing\n1 GO\n2 COM\n3 x\n";
    std::string manyLines = "COM\n" + ProbeId + " 100 SceneFieldProbe\n";
    for (int i = 0; i < 99; ++i)
        manyLines += "77 filler\n";
    // The 99 fillers and this line make up the 100 the block declares, so the GO that follows is
    // found only if the count is kept exactly.
    manyLines += Field("Label", "last");
    // Some rows need their numbers traced. Depths 2, 3 and -4 come out as 0, 1 and 0: the first
    // has nothing to hang under, the second goes under A, the third is a root. Type id -5 is
    // reported as 4294967291, which is 2^32 - 5. The count 4000000000 fits 32 unsigned bits but
    // not signed ones. An object with a bad position is dropped, while one cut off in its scale
    // stays. The binary row passes its length of 7 because its first byte is zero.
    const BadInput cases[] = {
        {"an unknown id skips exactly its lines", go + unknown + "GO\n0 B\n0 0 0\n1 1 1\n1 0 0 0\n", {"0:A", "0:B"},
         "Unknown ComponentID: 12345 attached to A\n"},
        {"a second component of one class", go + "COM\n" + ProbeId + " 0 P\nCOM\n" + ProbeId + " 1 P\n" + Field("Label", "GO") +
             "GO\n0 B\n0 0 0\n1 1 1\n1 0 0 0\n",
         {"0:A", "0:B"}, "Unknown ComponentID: " + ProbeId + " attached to A\n"},
        {"a depth jump hangs under the previous object",
         "GO\n2 A\n0 0 0\n1 1 1\n1 0 0 0\nGO\n3 B\n0 0 0\n1 1 1\n1 0 0 0\nGO\n-4 C\n0 0 0\n1 1 1\n1 0 0 0\n",
         {"0:A", "1:B", "0:C"}, ""},
        {"a negative type id wraps as unsigned and the read goes on",
         go + "COM\n-5 2 Thing\n1 GO\n2 x\nGO\n0 B\n0 0 0\n1 1 1\n1 0 0 0\n", {"0:A", "0:B"},
         "Unknown ComponentID: 4294967291 attached to A\n"},
        {"a block before any object", unknown + "COM\n" + ProbeId + " 1 P\nGO\n" + go, {"0:A"}, ""},
        {"a name past 255 characters ends the read", go + "GO\n0 " + std::string(300, 'n') + "\n0 0 0\n1 1 1\n1 0 0 0\n" + go,
         {"0:A"}, ""},
        {"a name of 255 characters is kept", "GO\n0 " + std::string(255, 'n') + "\n0 0 0\n1 1 1\n1 0 0 0\n",
         {"0:" + std::string(255, 'n')}, ""},
        {"a word where a number belongs ends the read", go + "GO\n0 B\n0 x 0\n1 1 1\n1 0 0 0\n" + go, {"0:A"}, ""},
        {"a truncated record keeps what was built", go + "GO\n0 B\n0 0 0\n1 1", {"0:A", "0:B"}, ""},
        {"a block longer than its lines are", go + "COM\n" + ProbeId + " 4000000000 P\n1 2\n", {"0:A"}, ""},
        {"a hundred field lines", go + manyLines + "GO\n0 B\n0 0 0\n1 1 1\n1 0 0 0\n", {"0:A", "0:B"}, ""},
        {"stray words are skipped", "junk /RS 12\n" + go, {"0:A"}, ""},
        {"an empty text", "", {}, ""},
        {"binary bytes", std::string("\0\xff\x01GO\n\x80", 7), {}, ""},
    };
    for (const BadInput& c : cases)
    {
        // A new World for each row keeps objects of one bad text out of the tree expected for the
        // next.
        World world;
        testing::internal::CaptureStdout();
        ReadGameObjects(c.Text);
        // Fetching the output also ends the capture, which must happen before the next row starts
        // another.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.Printed) << c.What;
        EXPECT_EQ(Names(), c.Tree) << c.What;
    }
}

// R1 and R2 are both at depth 0 when C arrives at depth 1, so the parent must be R2, the later
// one.
TEST(SceneFile, AChildHangsUnderTheLatestObjectOfTheDepthAboveIt)
{
    World world;
    ReadGameObjects("GO\n0 R1\n0 0 0\n1 1 1\n1 0 0 0\nGO\n0 R2\n0 0 0\n1 1 1\n1 0 0 0\n"
                    "GO\n1 C\n0 0 0\n1 1 1\n1 0 0 0\n");
    ASSERT_NE(FindGameObject("C"), nullptr);
    const Transform* parent = FindGameObject("C")->GetTransform()->GetParent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetOwner()->GetName(), "R2");
    EXPECT_EQ(FindGameObject("R2")->GetTransform()->GetParent(), nullptr);
}

// One blank ends the depth number and the rest is the name: "0  Lead" gives " Lead" and "0 \t
// Tabbed" gives "\t Tabbed". The second read shows that the writer keeps this too.
TEST(SceneFile, ANameKeepsTheBlanksItBeginsWith)
{
    std::string saved;
    {
        World world;
        ReadGameObjects("GO\n0  Lead\n0 0 0\n1 1 1\n1 0 0 0\nGO\n0 \t Tabbed\n0 0 0\n1 1 1\n1 0 0 0\n");
        EXPECT_EQ(Names(), (std::vector<std::string>{"0: Lead", "0:\t Tabbed"}));
        saved = WriteScene();
    }
    World world;
    ReadSceneText(saved);
    EXPECT_EQ(Names(), (std::vector<std::string>{"0: Lead", "0:\t Tabbed"}));
}

TEST(SceneFile, AByteOrderMarkAtTheStartIsSkipped)
{
    const std::string mark = "\xEF\xBB\xBF";
    {
        World world;
        // A value the fixture does not contain, so the 1024 below can only come from this read and
        // not from settings left by an earlier one.
        CurrentRenderSettings().ShadowMapSize = 1;
        ReadSceneText(mark + FixtureText());
        EXPECT_EQ(CurrentRenderSettings().ShadowMapSize, 1024) << "the header is still the first word";
        EXPECT_EQ(Names().size(), 5u);
    }
    World world;
    GameObject* first = ReadGameObjects(mark + "GO\n0 A\n0 0 0\n1 1 1\n1 0 0 0\n");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "A");
    // Only at the start: elsewhere the bytes are part of a word.
    ReadGameObjects("GO\n0 B\n0 0 0\n1 1 1\n1 0 0 0\n" + mark + "GO\n0 C\n0 0 0\n1 1 1\n1 0 0 0\n");
    // With the mark in front, the word is no longer GO, so no object starts there.
    EXPECT_EQ(FindGameObject("C"), nullptr);
}

// The probe is constructed with the label "label", so an empty one proves the line was applied.
// The two reads differ only in the blank after the hash, and in both the Count line must still be
// taken as the second of the 2 lines.
TEST(SceneFile, AHashWithNothingAfterItGivesAnEmptyText)
{
    World world;
    const std::string hash = std::to_string(HashName("Label"));
    ReadGameObjects("GO\n0 A\n0 0 0\n1 1 1\n1 0 0 0\nCOM\n" + ProbeId + " 2 P\n" + hash + " \n" + Field("Count", "3"));
    ASSERT_NE(ProbeOf("A"), nullptr);
    EXPECT_EQ(ProbeOf("A")->Label, "");
    EXPECT_EQ(ProbeOf("A")->Count, 3);
    ReadGameObjects("GO\n0 B\n0 0 0\n1 1 1\n1 0 0 0\nCOM\n" + ProbeId + " 2 P\n" + hash + "\n" + Field("Count", "5"));
    EXPECT_EQ(ProbeOf("B")->Label, "");
    EXPECT_EQ(ProbeOf("B")->Count, 5) << "a bare hash does not swallow the next line";
}

// The name of 300 characters is cut to 255, the longest the reader accepts; uncut, it would end
// the read and After would be lost. In the label each line break character becomes one blank, so
// "\r\n" turns into two and the GO stays inside the value instead of starting an object.
TEST(SceneFile, TheWriterKeepsEveryLineOneLine)
{
    World world;
    GameObject* o = world.Objects.Create(std::string(300, 'n'));
    auto* probe = static_cast<FieldProbe*>(o->AddComponent(FieldProbe::ClassTypeId));
    probe->Label = "two\nlines\r\nGO";
    world.Objects.Create("After");
    const std::string text = WriteScene();
    // The text is already taken, so the new World can become the current one and start without
    // objects.
    World again;
    ReadSceneText(text);
    EXPECT_EQ(Names(), (std::vector<std::string>{"0:" + std::string(255, 'n'), "0:After"}));
    EXPECT_EQ(ProbeOf(std::string(255, 'n').c_str())->Label, "two lines  GO");
}

// Tests run side by side in separate processes, so each uses a file of its own.
class SceneFiles : public testing::Test
{
protected:
    // Comes before the paths because members are initialised in declaration order and all three
    // are built from it. The fixture is constructed while its test is running, so there is a
    // current test to name.
    const std::string Stem = std::string("scenetest_") + testing::UnitTest::GetInstance()->current_test_info()->name();
    // The path in the form the scene functions are given, with backslashes; Disk is the same file
    // for the standard library.
    const std::string Path = "Assets\\Scenes\\" + Stem + ".scn";
    const fs::path Disk = "Assets/Scenes/" + Stem + ".scn";
    // The name a save needs free beside the target; the failed save test blocks it.
    const fs::path Temporary = "Assets/Scenes/" + Stem + ".scn.tmp";
    SceneFiles() { fs::create_directories("Assets/Scenes"); }
    ~SceneFiles() override
    {
        // With an error code these calls report failure instead of throwing, which matters in a
        // destructor, and a file that was never made is no error. Temporary may be a directory.
        std::error_code ec;
        fs::remove(Disk, ec);
        fs::remove_all(Temporary, ec);
    }
};

TEST_F(SceneFiles, SaveSceneWritesAFileThatReadsBack)
{
    std::string saved;
    {
        World world;
        ReadSceneText(FixtureText());
        ASSERT_TRUE(SaveScene(Path));
        saved = WriteScene();
    }
    World world;
    ASSERT_TRUE(ReadScene(Path));
    EXPECT_EQ(WriteScene(), saved);
    EXPECT_EQ(CheckpointScenePath, "Assets\\Scenes\\checkpoint.scn");
}

// Covers two ways to fail: a blocked temporary file and a folder that does not exist. Both must
// return false and print the path just as it was passed.
TEST_F(SceneFiles, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    { std::ofstream(Disk) << "old checkpoint"; }
    // A directory under the temporary name keeps the save from writing there, so the old file must
    // not have been touched by then.
    fs::create_directory(Temporary);
    World world;
    world.Objects.Create("New");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SaveScene(Path));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot save scene to " + Path + "\n");
    std::ifstream in(Disk);
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(old, "old checkpoint");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(SaveScene("no_such_folder\\x.scn"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot save scene to no_such_folder\\x.scn\n");
}

TEST_F(SceneFiles, SavingANewFileFindsItsFoldersWhateverTheirCase)
{
    // Were the file already there, the save would overwrite it instead of having to place a new
    // name in existing folders.
    ASSERT_FALSE(fs::exists(Disk));
    std::string saved;
    {
        World world;
        world.Objects.Create("Saved");
        ASSERT_TRUE(SaveScene("assets\\SCENES\\" + Stem + ".scn"));
        saved = WriteScene();
    }
    EXPECT_TRUE(fs::exists(Disk)) << "the new file keeps its name in the folders that exist";
    World world;
    ASSERT_TRUE(ReadScene(Path));
    EXPECT_EQ(WriteScene(), saved);
}

TEST_F(SceneFiles, ScenePathsThatLeaveTheGameFoldersAreNotRead)
{
    World world;
    EXPECT_FALSE(ReadScene("Assets\\Scenes\\NoSuchScene.scn"));
    { std::ofstream(Disk) << "GO\n0 A\n0 0 0\n1 1 1\n1 0 0 0\n"; }
    // A well-formed scene is on disk by now, so the absolute path below is refused for its form
    // and not for want of a file.
    EXPECT_FALSE(ReadScene("..\\run\\" + Path));
    EXPECT_FALSE(ReadScene(fs::absolute(Disk).string()));
    EXPECT_FALSE(ReadScene(""));
    EXPECT_EQ(world.Objects.Count(), 0);
}

}  // namespace
