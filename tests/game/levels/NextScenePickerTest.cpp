// The components that choose a level's next scenes by writing the level manager's scene fields
// when they start: the random pick of LevelPicker and BossLevel's way back from the boss level.

#include "engine/core/util/ValueStore.h"
#include "game/levels/BossLevel.h"
#include "game/levels/LevelPicker.h"
#include "tests/game/levels/LevelFlowHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Builds small scenes from text in which a picker component sits on the same object as a level
// manager, steps them, and reads back the manager field the picker wrote. The random draws are
// queued beforehand, so each expected scene follows from plain arithmetic. Picker and Manager
// supply the component text, and the manager's field starts with a preset name so that an
// overwrite, even with an empty value, shows. LastSceneName lives in a shared value store, so its
// tests set or erase it themselves before loading.
class NextScenePicker : public qwtest::LevelFlowHarness
{
protected:
    static std::string Picker(const char* pickCount, const std::string& emptyField = "")
    {
        static const char* const fields[] = {"One", "Two",   "Three", "Four", "Five",
                                             "Six", "Seven", "Eight", "Nine", "Ten"};
        std::string text = std::string("  component LevelPicker\n    PickCount = ") + pickCount + "\n";
        // The field named by emptyField gets no line at all and keeps its default; the default
        // argument matches no name, so all ten are written.
        for (const char* f : fields)
            if (emptyField != f)
                text += std::string("    LevelScene") + f + " = " + f + ".scn\n";
        return text;
    }
    static std::string Manager(const char* field, const char* preset)
    {
        return std::string("  component StandardLvlMgr\n    ") + field + " = " + preset + "\n";
    }
};

TEST_F(NextScenePicker, PickCountStaysFromOneToTen)
{
    struct Case
    {
        const char* Text;
        int32_t Stored;
    };
    // Negative values end at the upper bound, not the lower: -1 is stored as 10, and only 0 is
    // raised to 1.
    const Case cases[] = {{"1", 1},   {"5", 5}, {"10", 10},         {"12", 10},
                          {"-1", 10}, {"0", 1}, {"2147483647", 10}, {"-2147483648", 10}};
    LoadReadable("object Picker\n  component LevelPicker\n");
    LevelPicker* picker = Find<LevelPicker>("Picker");
    ASSERT_NE(picker, nullptr);
    for (const Case& c : cases)
    {
        qwtest::SetField(picker, "PickCount", c.Text);
        EXPECT_EQ(picker->PickCount, c.Stored) << c.Text;
    }
}

// The draw modulo PickCount picks the field, LevelSceneOne being 0; an empty field picked
// empties WinNextScene (a win then replays the level).
TEST_F(NextScenePicker, TheLevelPickerWritesItsDrawToTheManagersWinNextScene)
{
    struct Case
    {
        const char* PickCount;
        int Draw;
        const char* EmptyField;
        const char* Picked;
    };
    // The bound applies before the modulo: 12 is stored as 10, so draw 25 gives 25 % 10 = 5,
    // LevelSceneSix. Likewise 32767 % 3 = 1 gives LevelSceneTwo.
    const Case cases[] = {
        {"1", 12345, "", "One.scn"}, {"10", 7, "", "Eight.scn"}, {"3", 32767, "", "Two.scn"}, {"12", 25, "", "Six.scn"},
        {"-1", 19, "", "Ten.scn"},   {"0", 999, "", "One.scn"},  {"4", 2, "Three", ""},
    };
    int i = 0;
    for (const Case& c : cases)
    {
        // Earlier objects are not destroyed between cases, so each needs its own name. The counter
        // also serves as the expected running total of draws, which would be exceeded if an older
        // picker drew again.
        const std::string name = "LevelManager" + std::to_string(i++);
        QueueDraws({c.Draw});
        LoadReadable("object " + name + "\n" + Manager("WinNextScene", "Preset.scn") +
                     Picker(c.PickCount, c.EmptyField));
        Step();
        EXPECT_EQ(TakenDraws(), i) << "one draw per picker";
        EXPECT_EQ(ManagerField(name.c_str(), "WinNextScene"), c.Picked) << c.PickCount << " " << c.Draw;
    }
}

TEST_F(NextScenePicker, WithoutALevelManagerNothingIsDrawnOrWritten)
{
    // With the key present BossLevel has a scene to return to, so the manager is all that is
    // lacking.
    ValueStore::Instance().SetString("LastSceneName", "level2.scn");
    LoadReadable("object Alone\n" + Picker("10") + "  component BossLevel\n");
    BeginCapture();
    Step(2);
    EXPECT_EQ(EndCapture(), "");
    EXPECT_EQ(TakenDraws(), 0);
    EXPECT_TRUE(ValueStore::Instance().Contains("LastSceneName"));
}

TEST_F(NextScenePicker, BossLevelReturnsARetryToTheSceneTheBossLevelWasEnteredFrom)
{
    ValueStore::Instance().SetString("LastSceneName", "level2.scn");
    LoadReadable("object LevelManager\n" + Manager("ResetNextScene", "bosslevel.scn") + "  component BossLevel\n");
    BeginCapture();
    Step();
    EXPECT_EQ(EndCapture().find("cannot be found"), std::string::npos);
    EXPECT_EQ(ManagerField("LevelManager", "ResetNextScene"), "level2.scn") << "the scene file's value replaced";
    EXPECT_TRUE(ValueStore::Instance().Contains("LastSceneName")) << "the key stays";

    // The first half leaves the key in place, so it has to go before the second BossLevel starts.
    ValueStore::Instance().Erase("LastSceneName");
    LoadReadable("object BossManager\n" + Manager("ResetNextScene", "bosslevel.scn") + "  component BossLevel\n");
    BeginCapture();
    Step();
    EXPECT_NE(EndCapture().find("LastSceneName cannot be found\n\n"), std::string::npos);
    EXPECT_EQ(ManagerField("BossManager", "ResetNextScene"), "") << "a retry replays the boss level";
}

} // namespace
