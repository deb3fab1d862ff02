#include "engine/app/Engine.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/presentation/UI_CursorExtendedUI.h"
#include "game/rules/CineMgr.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class CursorPanelTest : public qwtest::ScenarioHarness
{
protected:
    void TearDown() override
    {
        CineMgr::Instance().State = CineMgrState::None;
        ScenarioHarness::TearDown();
    }

    void Start(CineMgrState state = CineMgrState::None)
    {
        CineMgr::Instance().State = state;
        LoadReadable("object GunEmplacSys\n  component UI_CursorExtendedUI\n");
        Step(); // Init and the first update
        Panel = Find<UI_CursorExtendedUI>("GunEmplacSys");
        ASSERT_NE(Panel, nullptr);
        ASSERT_EQ(Panel->Blips.size(), 11u);
        ASSERT_EQ(Panel->WeaponBars.size(), 8u);
        ASSERT_NE(Panel->Overlay, nullptr);
    }

    void Send(int32_t code, const std::string& name)
    {
        LevelEventType event(code, new LevelEventData(name));
        engine->Events.Dispatch(event);
    }

    // 'g' green, 'b' blue, '.' off, one letter per blip; then '#' lit or '.' off per segment.
    std::string Ring() const
    {
        std::string out;
        for (const GUIImage* blip : Panel->Blips)
        {
            if (!blip->Active)
                out += '.';
            else if (blip->Colour == Panel->HealthColour)
                out += 'g';
            else if (blip->Colour == Panel->WeaponColour)
                out += 'b';
            else
                out += '?';
        }
        out += ' ';
        for (const GUIImage* segment : Panel->WeaponBars)
            out += segment->Active ? '#' : '.';
        return out;
    }

    UI_CursorExtendedUI* Panel = nullptr;
};

// The ring's images in creation order (overlay, blip 0, segment 0, ..., blip 7, segment 7,
// blips 8 to 10) with their places, turns, sizes, z-orders and pictures.
TEST_F(CursorPanelTest, InitMakesTheRingTheBlipsAndTheBarInOrder)
{
    Start();
    std::vector<const GUIImage*> order{Panel->Overlay};
    for (size_t i = 0; i < 11; ++i)
    {
        order.push_back(Panel->Blips[i]);
        if (i < 8)
            order.push_back(Panel->WeaponBars[i]);
    }
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_GT(order[i]->Index, order[i - 1]->Index) << "image " << i;

    EXPECT_EQ(Panel->Overlay->TextureName, "UI_cursorEUI_Overlay.png");
    EXPECT_EQ(Panel->Overlay->Size, Vec2(128.0f, 128.0f));
    EXPECT_EQ(Panel->Overlay->ZOrder, 5);
    EXPECT_TRUE(Panel->Overlay->Active);
    EXPECT_EQ(Panel->WeaponColour, Color(43.0f / 255.0f, 131.0f / 255.0f, 208.0f / 255.0f, 1.0f));
    EXPECT_EQ(Panel->HealthColour, Color(0.0f, 1.0f, 0.0f, 1.0f));

    const int32_t blipTexture = Panel->Blips[0]->Texture;
    EXPECT_NE(blipTexture, 0) << "the blip picture loads";
    for (size_t i = 0; i < 11; ++i)
    {
        const GUIImage* blip = Panel->Blips[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(blip->Rotation, (80.0 + 20.0 * double(i)) * 3.14159265358979 / 180.0, 1e-6);
        EXPECT_EQ(blip->Size, Vec2(13.0f, 128.0f));
        EXPECT_EQ(blip->ZOrder, 4);
        EXPECT_EQ(blip->Texture, blipTexture);
        EXPECT_TRUE(blip->TextureName.empty());
    }
    const int32_t end = Panel->WeaponBars[0]->Texture, mid = Panel->WeaponBars[1]->Texture;
    EXPECT_NE(end, mid);
    for (size_t i = 0; i < 8; ++i)
    {
        const GUIImage* segment = Panel->WeaponBars[i];
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(segment->Position.x, 123.0f + 20.25f * float(i));
        EXPECT_FLOAT_EQ(segment->Position.y, 66.25f);
        EXPECT_FLOAT_EQ(segment->Size.x, i == 7 ? -20.25f : 20.25f) << "only the last is mirrored";
        EXPECT_FLOAT_EQ(segment->Size.y, 25.0f);
        EXPECT_EQ(segment->ZOrder, 4);
        EXPECT_EQ(segment->Texture, i == 0 || i == 7 ? end : mid);
    }
    EXPECT_EQ(Ring(), "ggg........ ........");
}

// What a refresh shows for each pair of counters: health first, weapons straight after, at
// most eleven blips; one lit segment per weapon.
TEST_F(CursorPanelTest, RefreshShowsHealthThenWeaponsForEachPairOfCounters)
{
    Start();
    struct Case
    {
        int32_t Health, Weapons;
        const char* Ring;
    };
    const Case cases[] = {
        {3, 0, "ggg........ ........"}, {2, 3, "ggbbb...... ###....."},  {0, 0, "........... ........"},
        {3, 8, "gggbbbbbbbb ########"}, {0, 8, "bbbbbbbb... ########"},  {1, 1, "gb......... #......."},
        {4, 8, "ggggbbbbbbb ########"}, {11, 2, "ggggggggggg ##......"},
    };
    for (const Case& c : cases)
    {
        Panel->HealthBlips = c.Health;
        Panel->WeaponsHeld = c.Weapons;
        Panel->NeedsRefresh = true;
        Step();
        EXPECT_EQ(Ring(), c.Ring) << c.Health << " health, " << c.Weapons << " weapons";
        EXPECT_FALSE(Panel->NeedsRefresh);
    }
}

// The overlay and every active blip sit on the mouse after an update; a blip turned on by this
// frame's refresh joins them in the next; the inactive ones and the bar stay where they were.
TEST_F(CursorPanelTest, TheRingFollowsTheMouse)
{
    Start();
    const Vec2 centre(640.0f, 360.0f);
    SetMouse(400, 300);
    Step();
    const Vec2 mouse(400.0f, 300.0f);
    EXPECT_EQ(Panel->Overlay->Position, mouse);
    for (size_t i = 0; i < 11; ++i)
        EXPECT_EQ(Panel->Blips[i]->Position, i < 3 ? mouse : centre) << i;
    EXPECT_FLOAT_EQ(Panel->WeaponBars[0]->Position.x, 123.0f);

    Panel->WeaponsHeld = 1;
    Panel->NeedsRefresh = true;
    SetMouse(900, 100);
    Step();
    EXPECT_EQ(Panel->Blips[3]->Position, centre) << "lit after this frame's moves";
    Step();
    EXPECT_EQ(Panel->Blips[3]->Position, Vec2(900.0f, 100.0f));
    EXPECT_EQ(Panel->Blips[2]->Position, Vec2(900.0f, 100.0f));
}

// Pausing hides everything; resuming brings the overlay back at once and the rest one update
// later. While a cinematic runs, pause events change nothing, and counter changes wait for its
// end.
TEST_F(CursorPanelTest, PauseAndCinematicsHideTheRingAndRefreshesWait)
{
    Start();
    CineMgr& cine = CineMgr::Instance();
    cine.State = CineMgrState::Idle;
    Panel->WeaponsHeld = 2;
    Panel->NeedsRefresh = true;
    Step();
    ASSERT_EQ(Ring(), "gggbb...... ##......");

    Send(LEVEL_PAUSE, "T");
    EXPECT_EQ(Ring(), "........... ........");
    EXPECT_FALSE(Panel->Overlay->Active);
    EXPECT_TRUE(Panel->Shown) << "pausing is not a cinematic";
    Send(LEVEL_PAUSE, "X");
    EXPECT_FALSE(Panel->Overlay->Active) << "other names do nothing";
    Send(LEVEL_PAUSE, "F");
    EXPECT_TRUE(Panel->Overlay->Active);
    EXPECT_EQ(Ring(), "........... ........");
    Step();
    EXPECT_EQ(Ring(), "gggbb...... ##......");

    // A cinematic: ring and overlay off, the bar kept; a counter change waits; pauses ignored.
    Send(LEVEL_EVENT_START, "SomeScenario");
    EXPECT_TRUE(Panel->Shown);
    Send(LEVEL_EVENT_START, "CineMgrPlay");
    cine.State = CineMgrState::Entering;
    EXPECT_FALSE(Panel->Shown);
    EXPECT_FALSE(Panel->Overlay->Active);
    EXPECT_EQ(Ring(), "........... ##......");
    Panel->HealthBlips = 2;
    Panel->NeedsRefresh = true;
    Send(LEVEL_PAUSE, "T");
    EXPECT_EQ(Ring(), "........... ##......") << "ignored during a cinematic";
    cine.State = CineMgrState::Playing;
    Send(LEVEL_PAUSE, "F");
    EXPECT_FALSE(Panel->Overlay->Active);
    Step(3);
    EXPECT_EQ(Ring(), "........... ##......");
    EXPECT_TRUE(Panel->NeedsRefresh) << "waiting";

    cine.State = CineMgrState::Idle;
    Send(LEVEL_EVENT_END, "CineMgrIdle");
    EXPECT_TRUE(Panel->Shown);
    EXPECT_TRUE(Panel->Overlay->Active);
    Step();
    EXPECT_EQ(Ring(), "ggbb....... ##......");

    // Events without data are ignored by all three handlers.
    Panel->NeedsRefresh = false;
    for (int32_t code : {LEVEL_PAUSE, LEVEL_EVENT_START, LEVEL_EVENT_END})
    {
        LevelEventType bare(code);
        engine->Events.Dispatch(bare);
    }
    EXPECT_TRUE(Panel->Shown);
    EXPECT_FALSE(Panel->NeedsRefresh);
}

// Starting before any level manager has made the borders (state None) shows the ring: in a level
// without cinematics no "CineMgrIdle" would ever bring it back.
TEST_F(CursorPanelTest, StartingBeforeTheBordersExistShowsTheRing)
{
    Start(CineMgrState::None);
    EXPECT_TRUE(Panel->Shown);
    EXPECT_EQ(Ring(), "ggg........ ........");
    EXPECT_TRUE(Panel->Overlay->Active);
}

// Starting during a cinematic hides the ring until "CineMgrIdle"; a pause and resume in between
// bring back the overlay only.
TEST_F(CursorPanelTest, StartingDuringACinematicHidesTheRingUntilItsEnd)
{
    Start(CineMgrState::Playing);
    EXPECT_FALSE(Panel->Shown);
    EXPECT_EQ(Ring(), "........... ........");
    EXPECT_FALSE(Panel->Overlay->Active);

    CineMgr::Instance().State = CineMgrState::Idle;
    Send(LEVEL_PAUSE, "T");
    Send(LEVEL_PAUSE, "F");
    Step();
    EXPECT_TRUE(Panel->Overlay->Active);
    EXPECT_EQ(Ring(), "........... ........") << "the blips wait for the cinematic's end";
    Send(LEVEL_EVENT_END, "CineMgrIdle");
    Step();
    EXPECT_EQ(Ring(), "ggg........ ........");
}

// The start rule in every state the borders can be in: only a cinematic under way (the borders
// entering, playing or leaving) hides the blips and the overlay; the weapon bar ignores it.
TEST_F(CursorPanelTest, StartingHidesTheRingOnlyWhileTheBordersEnterPlayOrLeave)
{
    const struct
    {
        CineMgrState State;
        bool Shown;
    } cases[] = {{CineMgrState::None, true},
                 {CineMgrState::Idle, true},
                 {CineMgrState::Entering, false},
                 {CineMgrState::Playing, false},
                 {CineMgrState::Leaving, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.State));
        Start(c.State);
        EXPECT_EQ(Panel->Shown, c.Shown);
        EXPECT_EQ(Panel->Overlay->Active, c.Shown);
        EXPECT_EQ(Ring(), c.Shown ? "ggg........ ........" : "........... ........");
        // Whatever the start, the end of the cinematic brings the ring back.
        CineMgr::Instance().State = CineMgrState::Idle;
        Send(LEVEL_EVENT_END, "CineMgrIdle");
        Step();
        EXPECT_TRUE(Panel->Overlay->Active);
        EXPECT_EQ(Ring(), "ggg........ ........");
    }
}

// Removing the component takes its three handlers off the bus.
TEST_F(CursorPanelTest, OnDestroyUnsubscribesTheHandlers)
{
    Start();
    const int pause = Subscribers(LEVEL_PAUSE), start = Subscribers(LEVEL_EVENT_START),
              end = Subscribers(LEVEL_EVENT_END);
    FindGameObject("GunEmplacSys")->RemoveComponent(UI_CursorExtendedUI::ClassTypeId);
    EXPECT_EQ(Subscribers(LEVEL_PAUSE), pause - 1);
    EXPECT_EQ(Subscribers(LEVEL_EVENT_START), start - 1);
    EXPECT_EQ(Subscribers(LEVEL_EVENT_END), end - 1);
    Send(LEVEL_PAUSE, "T"); // nobody left to call
}

} // namespace
