/*
 * Exercises components that switch things in a scene: colliders found by name, the cursor, a
 * subtree chosen by chance, and an object that goes away once it has no children. Each test builds
 * a scene from text, runs steps and reads the outcome, mostly from whether a collider is active.
 * Tests of chance queue their random draws before the step that uses them, which fixes the
 * outcome. Passes of a loop share one world, so objects of the last pass are destroyed before the
 * next scene is loaded.
 */
#include "game/levels/switches/ChanceSubCompActivator.h"
#include "game/levels/switches/ToggleGUICursor.h"
#include "game/levels/switches/ToggleGameObject.h"
#include "game/levels/switches/WaitChildren.h"
#include "engine/core/input/Input.h"
#include "engine/graphics/gui/GUIImage.h"
#include "tests/game/levels/WorldHarness.h"

#include <string>

namespace
{

class ObjectSwitchesTest : public qwtest::WorldHarness
{
protected:
    bool On(const char* name) const { return ColliderOf(name)->IsActive(); }
};

// The indent sets the nesting: two spaces more than the parent's line makes the object its child.
// The collider is there as the switch whose state the tests read.
std::string Box(const std::string& indent, const std::string& name)
{
    return indent + "object " + name + "\n" + indent + "  component Collision3D\n" + indent + "    MaskLayer = 0\n";
}

TEST_F(ObjectSwitchesTest, ToggleSearchesOneLevelAtTheChosenHeight)
{
    // 0 searches the holder's own children, 1 its parent's, 2 its grandparent's and 3 the root
    // objects; -1 gives the same result as 1.
    const struct
    {
        int Levels;
        const char* Switched;
    } cases[] = {{0, "OwnChild"}, {-1, "Sibling"}, {1, "Sibling"}, {2, "Uncle"}, {3, "RootTarget"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Levels);
        if (GameObject* old = FindGameObject("Grand"))
            old->Destroy();
        if (GameObject* old = FindGameObject("RootTarget"))
            old->Destroy();
        Step();
        // Every candidate bears the target name; only the one at the chosen height is switched.
        LoadReadable("object Grand\n"
                     "  object Parent\n"
                     "    object Holder\n"
                     "      component ToggleGameObject\n"
                     "        TargetObjectName = T\n"
                     "        HierarchyPosition = " + std::to_string(c.Levels) + "\n" +
                     Box("      ", "T") + Box("    ", "T") + Box("  ", "T") + Box("", "T"));
        const auto named = Named("T");
        ASSERT_EQ(named.size(), 4u);
        // In slot order: own child, sibling, uncle, root.
        const char* labels[] = {"OwnChild", "Sibling", "Uncle", "RootTarget"};
        Step();
        // With Levels = 2, index 2 (the uncle) must be off and the other three still on.
        for (size_t i = 0; i < named.size(); ++i)
            EXPECT_EQ(named[i]->GetCollision3D()->IsActive(), std::string(labels[i]) != c.Switched) << labels[i];
        EXPECT_FALSE(Find<ToggleGameObject>("Holder")->IsActive());
        // The root T is not under Grand, so it outlives the next pass's Destroy. If it kept its
        // name, the next pass would find five objects called T and fail the count of four.
        for (GameObject* t : named)
            t->Name = "Done";
    }
}

TEST_F(ObjectSwitchesTest, ToggleSwitchesTheFirstMatchAndItsChildrenOnly)
{
    // Two children bear the name and only the first has a subtree, so the checks tell the first
    // match from the second, and a child from a grandchild.
    LoadReadable("object Holder\n"
                 "  component ToggleGameObject\n    TargetObjectName = T\n    HierarchyPosition = 0\n"
                 "    TargetChildren = 1\n" +
                 Box("  ", "T") + Box("    ", "Child") + Box("      ", "GrandChild") + Box("  ", "T"));
    Step();
    const auto named = Named("T");
    EXPECT_FALSE(named[0]->GetCollision3D()->IsActive());
    EXPECT_TRUE(named[1]->GetCollision3D()->IsActive());
    EXPECT_FALSE(On("Child"));
    EXPECT_TRUE(On("GrandChild"));
    // Switched on again, it searches again (switching on what it finds, now).
    Find<ToggleGameObject>("Holder")->SetActivityState(true);
    // The component switches itself off after a run, so it must be made active again or the next
    // step would pass it by.
    Find<ToggleGameObject>("Holder")->SetActive(true);
    Step();
    EXPECT_TRUE(named[0]->GetCollision3D()->IsActive());
}

TEST_F(ObjectSwitchesTest, ToggleChanceIsClampedAndOneDrawDecides)
{
    // The limits hold for a value from the scene as well as for one set in code: 150 becomes 100,
    // and -3 becomes 0.
    LoadReadable("object Holder\n  component ToggleGameObject\n    TargetObjectName = T\n"
                 "    ActivationPercentage = 150\n" + Box("", "T"));
    auto* toggle = Find<ToggleGameObject>("Holder");
    EXPECT_EQ(toggle->GetActivationPercentage(), 100.0f);
    toggle->SetActivationPercentage(-3.0f);
    EXPECT_EQ(toggle->GetActivationPercentage(), 0.0f);
    toggle->SetActivationPercentage(50.0f);
    QueueDraws({30000}); // 91.6 %: above 50, no switch
    Step();
    EXPECT_TRUE(On("T"));
    EXPECT_FALSE(toggle->IsActive());
    QueueDraws({3000}); // 9.2 %
    toggle->SetActive(true);
    Step();
    EXPECT_FALSE(On("T"));
    EXPECT_EQ(TakenDraws(), 2);
}

TEST_F(ObjectSwitchesTest, CursorToggleHidesTheSystemAndTheDrawnCursor)
{
    Input::SetCursorShown(true);
    // Two components ask for the same state. The system cursor must end up hidden, which flipping
    // it twice would not give.
    LoadReadable("object A\n  component ToggleGUICursor\n    Toggle State = 0\n"
                 "object B\n  component ToggleGUICursor\n    Toggle State = 0\n");
    Step();
    EXPECT_FALSE(Input::CursorShown);
    GUIImage* cursor = engine->GUI.GetCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->Active);
}

TEST_F(ObjectSwitchesTest, ChanceActivatorSwitchesTheSubtreeOnStrictlyAboveTheDraw)
{
    // A draw counts as draw / 32767 in percent. 6553 gives 19.9988, below 20, so the subtree comes
    // on; 6554 gives 20.0018 and it stays off. The last two rows are ties, 100 against 100 and 0
    // against 0, and a tie leaves it off, even at a chance of 100.
    const struct
    {
        float Chance;
        int Draw;
        bool On;
    } cases[] = {{20.0f, 6553, true}, {20.0f, 6554, false}, {100.0f, 32767, false}, {0.0f, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Draw);
        if (GameObject* old = FindGameObject("Maybe"))
            old->Destroy();
        Step();
        // Both colliders start off, so one that is on was switched by the component; the child's
        // shows that the switch reaches below the object itself.
        LoadReadable("object Maybe\n  component ChanceSubCompActivator\n    PercentageChance = " +
                     std::to_string(c.Chance) + "\n  component Collision3D\n    Active = 0\n    MaskLayer = 0\n" +
                     "  object MaybeChild\n    component Collision3D\n      Active = 0\n      MaskLayer = 0\n");
        QueueDraws({c.Draw});
        Step();
        EXPECT_EQ(On("Maybe"), c.On);
        EXPECT_EQ(On("MaybeChild"), c.On);
    }
}

TEST_F(ObjectSwitchesTest, WaitChildrenGoesWhenItsLastChildHasGone)
{
    LoadReadable("object Empty\n  component WaitChildren\n"
                 "object Wave\n  component WaitChildren\n  object Fish\n");
    Step();
    Step();
    EXPECT_EQ(CountLive("Empty"), 0);
    EXPECT_EQ(CountLive("Wave"), 1);
    FindGameObject("Fish")->Destroy();
    Step();
    Step();
    EXPECT_EQ(CountLive("Wave"), 0);
}

} // namespace
