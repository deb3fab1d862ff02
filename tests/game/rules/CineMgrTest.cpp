/*
 * Drives the cinematic borders manager by hand and checks what it asks of its view, which events
 * it queues and how its state moves between None, Idle, Entering, Playing and Leaving. The manager
 * is a singleton, so the fixture resets it, binds a recording view and creates the borders before
 * a test, then puts the start-up view back. Tests advance the movement through Update with chosen
 * times and read the result from the view, from the manager's own fields or from the delivered
 * events.
 */
#include "game/rules/CineMgr.h"

#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Records what the manager asks of the interface.
struct RecordingView final : CineBordersView
{
    void CreateBorders(const std::string& texture, Vec2 size, Vec2 centre, int32_t zOrder) override
    {
        ++Created;
        Texture = texture;
        Size = size;
        Centre = centre;
        ZOrder = zOrder;
        Active = false;
        Held = true;
    }
    void SetBordersSize(Vec2 size) override
    {
        EXPECT_TRUE(Held) << "touched after it was forgotten";
        Size = size;
    }
    void SetBordersActive(bool active) override
    {
        EXPECT_TRUE(Held) << "touched after it was forgotten";
        Active = active;
    }
    void SetCursorActive(bool active) override { Cursor.push_back(active); }
    void ForgetBorders() override { Held = false; }

    int Created = 0;
    std::string Texture;
    Vec2 Size;
    Vec2 Centre;
    int32_t ZOrder = 0;
    bool Active = false;
    // True from CreateBorders until ForgetBorders. A size or active call outside that span fails
    // the running test.
    bool Held = false;
    // Keeps each request in order, so a repeated or missing cursor call shows up and not just the
    // last value.
    std::vector<bool> Cursor;
};

class CineMgrTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        Step();
        // Reset comes before SetView so that it acts on the old view, and before CreateBorders
        // because a second CreateBorders without a Reset does nothing.
        Mgr.Reset();
        Installed = Mgr.GetView();
        Mgr.SetView(&View);
        Mgr.CreateBorders();
    }
    void TearDown() override
    {
        // The manager outlives the fixture, so it lets go of the borders and then of View before
        // View is destroyed.
        Mgr.Reset();
        Mgr.SetView(Installed);
        ScenarioHarness::TearDown();
    }

    // The events queued so far, delivered: "code name" a line.
    std::string Events()
    {
        // An event queued between frames arrives in the second step. Clearing Log afterwards makes
        // each call return only what came since the previous one.
        Step(2);
        std::string text;
        for (const auto& r : Log)
            text += std::to_string(r.Code) + " " + r.Name + "\n";
        Log.clear();
        return text;
    }

    // Reads the manager's copy of the size, which also works with no view bound.
    float Height() const { return Mgr.Borders.Size.y; }

    CineMgr& Mgr = CineMgr::Instance();
    RecordingView View;
    CineBordersView* Installed = nullptr;  // the start-up binding, put back afterwards
};

TEST_F(CineMgrTest, CreatesTheHiddenBordersOnceAndPlaysThemInOverTheDuration)
{
    EXPECT_EQ(View.Created, 1);
    EXPECT_EQ(View.Texture, "UI_CinematicBorders.png");
    EXPECT_EQ(View.Size, Vec2(1280.0f, 1440.0f));
    EXPECT_EQ(View.Centre, Vec2(640.0f, 360.0f));
    EXPECT_EQ(View.ZOrder, 5);
    EXPECT_FALSE(View.Active);
    EXPECT_EQ(Mgr.State, CineMgrState::Idle);
    Mgr.CreateBorders();
    EXPECT_EQ(View.Created, 1) << "a second CreateBorders without Reset does nothing";

    Mgr.Play(1.0f);
    EXPECT_EQ(Mgr.State, CineMgrState::Entering);
    EXPECT_TRUE(View.Active);
    EXPECT_EQ(View.Cursor, std::vector<bool>{false});
    // The height falls linearly from 1440 to 720 over the duration: after 0.25 s of 1 s it is 1440
    // - 0.25 * 720 = 1260.
    const float heights[] = {1260.0f, 1080.0f, 900.0f, 720.0f};
    for (float h : heights)
    {
        Mgr.Update(0.25f);
        EXPECT_FLOAT_EQ(View.Size.y, h);
        EXPECT_EQ(View.Size.x, 1280.0f);
    }
    EXPECT_EQ(Mgr.State, CineMgrState::Playing);
    // One more update after the arrival must queue nothing: code 6 comes once at the start of the
    // movement and code 8 once at its end.
    Mgr.Update(0.25f);
    EXPECT_EQ(Events(), "6 CineMgrPlay\n8 CineMgrPlay\n");

    Mgr.Stop(0.5f);
    EXPECT_EQ(Mgr.State, CineMgrState::Leaving);
    Mgr.Update(0.25f);
    EXPECT_FLOAT_EQ(Height(), 1080.0f);
    Mgr.Update(0.25f);
    EXPECT_EQ(Mgr.State, CineMgrState::Idle);
    EXPECT_FLOAT_EQ(View.Size.y, 1440.0f);
    EXPECT_FALSE(View.Active);
    EXPECT_EQ(View.Cursor, (std::vector<bool>{false, true}));
    EXPECT_EQ(Events(), "6 CineMgrIdle\n8 CineMgrIdle\n");
}

TEST_F(CineMgrTest, ReTimingKeepsTheFractionAndReversingMirrorsItWithoutASizeJump)
{
    Mgr.Play(1.0f);
    Mgr.Update(0.5f);
    // Half of the 1 s movement is done, so with a duration of 2 s the timer becomes 0.5 * 2 = 1.
    Mgr.Play(2.0f);
    EXPECT_FLOAT_EQ(Mgr.Timer, 1.0f);
    EXPECT_FLOAT_EQ(Mgr.Duration, 2.0f);
    // An update of no time applies the timer to the size without advancing it, which would expose
    // a jump.
    Mgr.Update(0.0f);
    EXPECT_FLOAT_EQ(Height(), 1080.0f);

    EXPECT_EQ(Events(), "6 CineMgrPlay\n");

    Mgr.Reset();
    Mgr.CreateBorders();
    Mgr.Play(1.0f);
    Mgr.Update(0.25f);
    EXPECT_FLOAT_EQ(Height(), 1260.0f);
    // A quarter of the way in is three quarters of the way out, so the timer becomes 0.75 and the
    // height stays 720 + 0.75 * 720 = 1260.
    Mgr.Stop(1.0f);
    EXPECT_EQ(Mgr.State, CineMgrState::Leaving);
    EXPECT_FLOAT_EQ(Mgr.Timer, 0.75f);
    Mgr.Update(0.0f);
    EXPECT_FLOAT_EQ(Height(), 1260.0f);
    EXPECT_EQ(View.Cursor, (std::vector<bool>{false, false})) << "a reversal leaves the cursor hidden";
    Mgr.Play(1.0f);
    EXPECT_EQ(Mgr.State, CineMgrState::Entering);
    EXPECT_FLOAT_EQ(Mgr.Timer, 0.25f);
    // Each reversal closes the movement it cuts short with its code 8 before the opposite one
    // queues its code 6.
    EXPECT_EQ(Events(), "6 CineMgrPlay\n8 CineMgrPlay\n6 CineMgrIdle\n8 CineMgrIdle\n6 CineMgrPlay\n");
    EXPECT_EQ(View.Cursor, (std::vector<bool>{false, false}));
}

TEST_F(CineMgrTest, ZeroNegativeAndOutOfStateCallsAndReset)
{
    // Neither call takes effect: the duration is negative, and there is nothing to stop while
    // Idle.
    Mgr.Play(-1.0f);
    Mgr.Stop(1.0f);
    EXPECT_EQ(Mgr.State, CineMgrState::Idle);
    Mgr.Update(1.0f);
    EXPECT_EQ(Events(), "");

    Mgr.Play(0.0f);
    // Re-timing a movement of zero length leaves 0 / 0 as its fraction, yet the next update has to
    // land on exactly 720.
    Mgr.Play(0.0f);
    Mgr.Update(0.0f);
    EXPECT_EQ(Mgr.State, CineMgrState::Playing);
    EXPECT_FLOAT_EQ(Height(), 720.0f);
    Mgr.Play(1.0f);
    Mgr.Stop(-2.0f);
    EXPECT_EQ(Mgr.State, CineMgrState::Playing);
    EXPECT_EQ(Events(), "6 CineMgrPlay\n8 CineMgrPlay\n");

    Mgr.Stop(1.0f);
    Mgr.Update(0.5f);
    const std::vector<bool> cursor = View.Cursor;
    Mgr.Reset();
    EXPECT_EQ(Mgr.State, CineMgrState::None);
    // The reset comes halfway through leaving, and the full height is still written before the
    // view forgets the borders.
    EXPECT_EQ(View.Size, Vec2(1280.0f, 1440.0f));
    EXPECT_FALSE(View.Active);
    EXPECT_FALSE(View.Held) << "the image of the scene is forgotten";
    EXPECT_EQ(View.Cursor, cursor) << "Reset leaves the cursor alone";
    Mgr.Play(1.0f);
    Mgr.Stop(1.0f);
    Mgr.Update(1.0f);
    Mgr.Reset();
    // The single event belongs to the Stop before the reset. The cut-off movement gets no code 8,
    // and the calls made in state None queue nothing.
    EXPECT_EQ(Events(), "6 CineMgrIdle\n") << "nothing after the reset";

    Mgr.CreateBorders();
    EXPECT_EQ(View.Created, 2);
    EXPECT_EQ(Mgr.State, CineMgrState::Idle);
}

TEST_F(CineMgrTest, RunsWithoutAnInterfaceBound)
{
    Mgr.Reset();
    Mgr.SetView(nullptr);
    Mgr.CreateBorders();
    Mgr.Play(0.5f);
    Mgr.Update(0.25f);
    EXPECT_TRUE(Mgr.Borders.Active);
    EXPECT_FLOAT_EQ(Height(), 1080.0f);
    // The one creation is from SetUp; the manager has since animated its own Borders without a
    // view.
    EXPECT_EQ(View.Created, 1);
}

} // namespace
