#include "game/player/economy/TankPickUpInterface.h"

#include "engine/core/objects/GameObject.h"
#include "engine/base/HashName.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "game/player/economy/CoinInterface.h"
#include "game/player/tank/TankControllerIso.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/presentation/UI_CursorExtendedUI.h"
#include "game/rules/CineMgr.h"
#include "tests/game/player/economy/EconomyScene.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

constexpr int KeyTab = 0x0F;
const std::string Pod = "Weap_RocketPod", Fire = "Weap_Fire";
const std::string PodImage = "UI_WW_Slot_RocketPod.png", FireImage = "UI_WW_Slot_Fire.png";
const std::string Empty = TankPickUpInterface::EmptyImage;

class WheelTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        ASSERT_TRUE(PrefabCache::Preload(Pod));
        ASSERT_TRUE(PrefabCache::Preload(Fire));
        CineMgr::Instance().Reset();
    }
    void TearDown() override
    {
        CineMgr::Instance().Reset();
        ScenarioHarness::TearDown();
    }
    // The tank (with the isometric controller, whose gun the wheel holds) and weapons in slots 0
    // and 5.
    void Load(bool borders = true)
    {
        LoadReadable(qwtest::EconomyTankSource("  component TankControllerIso\n"));
        BeginCapture();
        Step();
        EndCapture();
        if (borders)
            CineMgr::Instance().CreateBorders();
        Wheel = Find<TankPickUpInterface>("GunEmplacSys");
        Mount = Find<TankWeapPickUp>("GunEmplacSys");
        Tank = Find<TankControllerIso>("TankPlayer");
        ASSERT_NE(Wheel, nullptr);
        ASSERT_TRUE(Mount->InstallWeaponAt(HashName(std::string_view(Pod)), 0));
        ASSERT_TRUE(Mount->InstallWeaponAt(HashName(std::string_view(Fire)), 5));
        Step();
    }
    void ReleaseTab()
    {
        SetKey(KeyTab, true);
        Step();
        SetKey(KeyTab, false);
        Step();
    }
    // Tab, then frames until the wheel is Active (at most limit); how many frames that took.
    int OpenWheel(int limit = 40)
    {
        ReleaseTab();
        int frames = 0;
        while (Wheel->State != WheelState::Active && frames < limit)
        {
            Step();
            ++frames;
        }
        return frames;
    }
    // The mouse on a slot's button (-1: the sell button, -2: an empty corner) for a few frames,
    // so the buttons see it.
    void Point(int slot)
    {
        Vec2 at{5.0f, 5.0f};
        if (slot == -1)
            at = Wheel->SellButton->Position;
        else if (slot >= 0)
            at = Wheel->SlotButtons[size_t(slot)]->Position;
        SetMouse(int(std::lround(at.x)), int(std::lround(at.y)));
        Step(3);
    }
    void DragFromTo(int from, int to)
    {
        Point(from);
        SetButton(0, true);
        Step();
        ASSERT_EQ(Wheel->State, WheelState::Dragging);
        Point(to);
        SetButton(0, false);
        Step();
    }
    std::vector<std::string> Weapons() const
    {
        std::vector<std::string> out;
        for (const GameObjectHandle& socket : Mount->Sockets)
        {
            const GameObject* weapon = GetSocketWeapon(socket);
            out.push_back(weapon ? weapon->GetName() : "");
        }
        return out;
    }
    std::vector<std::string> Images() const
    {
        std::vector<std::string> out;
        for (const GUIButton* button : Wheel->SlotButtons)
            out.push_back(button->TextureName);
        return out;
    }
    bool FiringEnabled() const { return Mount->FiringEnabled && Tank->FiringEnabled; }

    TankPickUpInterface* Wheel = nullptr;
    TankWeapPickUp* Mount = nullptr;
    TankControllerIso* Tank = nullptr;
};

// Tab opens the wheel only while the borders are idle; it takes a frame to open and a quarter of
// a second to fade in, during which Tab is not looked at; Tab in Active fades it out and closes
// it. Both guns are held while it is open.
TEST_F(WheelTest, TabOpensAndClosesTheWheelWhileTheBordersAreIdle)
{
    Load(false);
    ReleaseTab();
    Step(2);
    EXPECT_EQ(Wheel->State, WheelState::Closed) << "before the borders exist";
    CineMgr::Instance().CreateBorders();
    CineMgr::Instance().State = CineMgrState::Playing;
    ReleaseTab();
    Step(2);
    EXPECT_EQ(Wheel->State, WheelState::Closed) << "while a cinematic plays";
    CineMgr::Instance().State = CineMgrState::Idle;

    SetKey(KeyTab, true);
    Step();
    SetKey(KeyTab, false);
    Step();
    EXPECT_EQ(Wheel->State, WheelState::Opening);
    EXPECT_TRUE(FiringEnabled());
    Step();
    EXPECT_EQ(Wheel->State, WheelState::FadingIn);
    EXPECT_FALSE(FiringEnabled());
    EXPECT_TRUE(Wheel->Overlay->Active);
    EXPECT_EQ(Wheel->Overlay->Colour.a, 0.0f);
    ReleaseTab(); // ignored while fading
    int frames = 2;
    while (Wheel->State == WheelState::FadingIn && frames < 40)
    {
        Step();
        ++frames;
    }
    EXPECT_EQ(Wheel->State, WheelState::Active);
    EXPECT_EQ(frames, 13) << "1 / (FadeRate 4 x 0.02 s) frames, rounded up";
    EXPECT_NEAR(Wheel->GunOverlay->Colour.a, 0.25f * Wheel->Progress, 1e-5f) << "a quarter of the others";
    EXPECT_NEAR(Wheel->SlotButtons[3]->Colour.a, Wheel->Progress, 1e-5f);
    EXPECT_FALSE(FiringEnabled());

    ReleaseTab();
    EXPECT_EQ(Wheel->State, WheelState::FadingOut);
    Step(20);
    EXPECT_EQ(Wheel->State, WheelState::Closed);
    EXPECT_TRUE(FiringEnabled());
    EXPECT_FALSE(Wheel->Overlay->Active);
    EXPECT_FALSE(Wheel->SlotButtons[0]->Active);
}

struct DragCase
{
    const char* Name;
    int From, To; // slots; -1 the sell button, -2 no element
    std::vector<std::string> WeaponsAfter;
    std::vector<std::string> ImagesAfter;
    int CoinsAfter;
    int HeldAfter; // the cursor panel's weapon count
};

void PrintTo(const DragCase& c, std::ostream* out)
{
    *out << c.Name;
}

class WheelDragTest : public WheelTest, public ::testing::WithParamInterface<DragCase>
{
};

// A drag from one slot released over another swaps the two slots' weapons, pictures and
// descriptions; over the sell button it sells a held weapon for 20 coins; anywhere else the
// weapon stays where it was. The drag cursor is gone afterwards in every case.
TEST_P(WheelDragTest, ReleasingADragSwapsSellsOrLeavesTheSlots)
{
    const DragCase& c = GetParam();
    Load();
    ASSERT_LT(OpenWheel(), 40);
    const size_t cursors = engine->GUI.Cursors().size();
    const std::vector<std::string> descriptionsBefore = Wheel->SlotDescriptions;
    DragFromTo(c.From, c.To);
    Step();
    EXPECT_EQ(Wheel->State, WheelState::Active);
    EXPECT_EQ(Wheel->DraggedSlot, -1);
    EXPECT_EQ(engine->GUI.Cursors().size(), cursors) << "the drag image is popped";
    EXPECT_EQ(Weapons(), c.WeaponsAfter);
    EXPECT_EQ(Images(), c.ImagesAfter);
    EXPECT_EQ(Find<CoinInterface>("GunEmplacSys")->Coins, c.CoinsAfter);
    EXPECT_EQ(Find<UI_CursorExtendedUI>("GunEmplacSys")->WeaponsHeld, c.HeldAfter);
    for (size_t i = 0; i < 8; ++i)
    {
        const std::string& image = Wheel->SlotButtons[i]->TextureName;
        const std::string want = image == PodImage    ? descriptionsBefore[0]
                                 : image == FireImage ? descriptionsBefore[5]
                                                      : std::string(TankPickUpInterface::EmptyText);
        EXPECT_EQ(Wheel->SlotDescriptions[i], want) << "slot " << i;
    }
}

const std::vector<std::string> Start{Pod, "", "", "", "", Fire, "", ""};
const std::vector<std::string> StartImages{PodImage, Empty, Empty, Empty, Empty, FireImage, Empty, Empty};

INSTANTIATE_TEST_SUITE_P(Drops, WheelDragTest,
                         ::testing::Values(DragCase{"FullOntoFull",
                                                    0,
                                                    5,
                                                    {Fire, "", "", "", "", Pod, "", ""},
                                                    {FireImage, Empty, Empty, Empty, Empty, PodImage, Empty, Empty},
                                                    0,
                                                    2},
                                           DragCase{"FullOntoEmpty",
                                                    0,
                                                    2,
                                                    {"", "", Pod, "", "", Fire, "", ""},
                                                    {Empty, Empty, PodImage, Empty, Empty, FireImage, Empty, Empty},
                                                    0,
                                                    2},
                                           DragCase{"EmptyOntoFull",
                                                    2,
                                                    5,
                                                    {Pod, "", Fire, "", "", "", "", ""},
                                                    {PodImage, Empty, FireImage, Empty, Empty, Empty, Empty, Empty},
                                                    0,
                                                    2},
                                           DragCase{"OntoItself", 5, 5, Start, StartImages, 0, 2},
                                           DragCase{"OutsideEverySlot", 0, -2, Start, StartImages, 0, 2},
                                           DragCase{"SoldFull",
                                                    5,
                                                    -1,
                                                    {Pod, "", "", "", "", "", "", ""},
                                                    {PodImage, Empty, Empty, Empty, Empty, Empty, Empty, Empty},
                                                    20,
                                                    1},
                                           DragCase{"SoldEmpty", 3, -1, Start, StartImages, 0, 2}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.Name); });

// Hovering a slot lights it and shows its description; leaving every slot hides the text.
TEST_F(WheelTest, HoverLightsTheSlotAndShowsItsDescription)
{
    Load();
    ASSERT_LT(OpenWheel(), 40);
    Point(5);
    EXPECT_TRUE(Wheel->ActiveHighlights[5]->Active);
    EXPECT_TRUE(Wheel->Description->Active);
    EXPECT_EQ(Wheel->Description->Text, Wheel->SlotDescriptions[5]);
    EXPECT_NE(Wheel->Description->Text, TankPickUpInterface::EmptyText);
    Point(-2);
    EXPECT_FALSE(Wheel->ActiveHighlights[5]->Active);
    EXPECT_FALSE(Wheel->Description->Active);
}

// A hit named OnHitId during a drag, or a cinematic start, closes the wheel in the frame it is
// delivered, with the drag cursor popped and both guns free again (the cinematic also hides the
// cursor); after the close neither handler is subscribed.
TEST_F(WheelTest, AHitOrACinematicClosesTheWheelAtOnce)
{
    struct Case
    {
        int32_t Code;
        const char* Name;
        bool CursorHidden;
    } cases[] = {{LEVEL_EVENT_UPDATE, "PlayerHit", false}, {LEVEL_EVENT_START, "CineMgrPlay", true}};
    Load();
    const int hitListeners = Subscribers(LEVEL_EVENT_UPDATE), startListeners = Subscribers(LEVEL_EVENT_START);
    const size_t cursors = engine->GUI.Cursors().size();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ASSERT_LT(OpenWheel(), 40);
        EXPECT_EQ(Subscribers(LEVEL_EVENT_UPDATE), hitListeners + 1);
        Point(0);
        SetButton(0, true);
        Step();
        ASSERT_EQ(Wheel->State, WheelState::Dragging);
        Queue(LEVEL_EVENT_UPDATE, "SomeOtherReport");
        Queue(c.Code, c.Name);
        Step(2);
        EXPECT_EQ(Wheel->State, WheelState::Closed);
        EXPECT_EQ(engine->GUI.Cursors().size(), cursors);
        EXPECT_TRUE(FiringEnabled());
        EXPECT_EQ(engine->GUI.GetCursor()->Active, !c.CursorHidden);
        EXPECT_EQ(Subscribers(LEVEL_EVENT_UPDATE), hitListeners);
        EXPECT_EQ(Subscribers(LEVEL_EVENT_START), startListeners);
        SetButton(0, false);
        engine->GUI.GetCursor()->Active = true;
        Step();
    }
}

} // namespace
