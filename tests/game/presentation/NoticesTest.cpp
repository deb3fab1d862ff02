#include "engine/core/collision/Collision3D.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/presentation/UI_InteractionNotification.h"
#include "game/presentation/UI_Warning_Notification.h"
#include "game/rules/CineMgr.h"
#include "tests/support/ScenarioHarness.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{

// 1/64 s frames: the fades then step by exact binary fractions (1/32 of alpha for the warning,
// 1/16 and 66.5/16 pixels for the prompt), so the frame that ends each fade is exact.
class NoticesTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        StepSeconds = 1.0 / 64.0;
        ScenarioHarness::SetUp();
    }
    void TearDown() override
    {
        CineMgr::Instance().State = CineMgrState::None;
        ScenarioHarness::TearDown();
    }

    void StartWarning()
    {
        LoadReadable("object GunEmplacSys\n  component UI_Warning_Notification\n    FadeOutRate = 2\n");
        Step();
        ASSERT_FLOAT_EQ(FrameTimer::DeltaTime, 1.0f / 64.0f);
        Warning = Find<UI_Warning_Notification>("GunEmplacSys");
        ASSERT_NE(Warning, nullptr);
        ASSERT_NE(Warning->Image, nullptr);
    }

    UI_Warning_Notification* Warning = nullptr;
};

TEST_F(NoticesTest, WarningImageWaitsHiddenUntilShown)
{
    StartWarning();
    const GUIImage* image = Warning->Image;
    EXPECT_FALSE(image->Active);
    EXPECT_EQ(image->Size, Vec2(512.0f, 128.0f));
    EXPECT_FLOAT_EQ(image->Position.x, 640.0f);
    EXPECT_FLOAT_EQ(image->Position.y, 216.0f);
    EXPECT_EQ(image->ZOrder, 0);
    EXPECT_EQ(image->Texture, 0) << "no picture before a warning";
    ASSERT_EQ(Warning->Textures.size(), 2u);
    EXPECT_GT(Warning->Textures[0], 0);
    EXPECT_GT(Warning->Textures[1], 0);
    EXPECT_NE(Warning->Textures[0], Warning->Textures[1]);
}

// At rate 2 a warning lasts half a second (32 frames); a second one restarts at full alpha with
// its own picture and lasts half a second from then.
TEST_F(NoticesTest, WarningFadesOutAndASecondShowRestartsIt)
{
    StartWarning();
    GUIImage* image = Warning->Image;
    Warning->Show(WarningNotEnoughCoins);
    EXPECT_TRUE(image->Active);
    EXPECT_EQ(image->Texture, Warning->Textures[0]);
    EXPECT_FLOAT_EQ(image->Colour.a, 1.0f);
    Step(31);
    EXPECT_TRUE(image->Active);
    EXPECT_FLOAT_EQ(image->Colour.a, 1.0f / 32.0f);
    Step();
    EXPECT_FALSE(image->Active) << "gone after 0.5 s";
    EXPECT_FALSE(Warning->Fading);

    Warning->Show(WarningNotEnoughCoins);
    Step(12); // 0.1875 s
    EXPECT_FLOAT_EQ(image->Colour.a, 1.0f - 12.0f / 32.0f);
    Warning->Show(WarningNoFreeSlot);
    EXPECT_FLOAT_EQ(image->Colour.a, 1.0f);
    EXPECT_EQ(image->Texture, Warning->Textures[1]);
    Step(31);
    EXPECT_TRUE(image->Active);
    Step();
    EXPECT_FALSE(image->Active) << "0.5 s after the second warning";
}

// Kinds that have no picture leave the notice exactly as it was, idle or fading.
TEST_F(NoticesTest, WarningOfAnUnknownKindChangesNothing)
{
    StartWarning();
    GUIImage* image = Warning->Image;
    for (int32_t kind : {-1, 2, 1000})
    {
        Warning->Show(kind);
        EXPECT_FALSE(image->Active) << kind;
        EXPECT_FALSE(Warning->Fading) << kind;
    }
    Warning->Show(WarningNoFreeSlot);
    Step(8);
    Warning->Show(2);
    Warning->Show(-1);
    EXPECT_FLOAT_EQ(image->Colour.a, 0.75f);
    EXPECT_EQ(image->Texture, Warning->Textures[1]);
}

// A picture that fails to load leaves its own kind empty; the later picture keeps its kind, so
// "not enough coins" never shows the "no free slot" picture.
TEST_F(NoticesTest, AMissingCoinsPictureLeavesOnlyThatKindUnshown)
{
    const std::filesystem::path run = std::filesystem::current_path();
    const std::filesystem::path partial =
        std::filesystem::temp_directory_path() /
        ("qw_notices_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(partial / "Assets" / "Textures");
    std::filesystem::copy_file(run / "Assets" / "Textures" / "UI_warning_weap.png",
                               partial / "Assets" / "Textures" / "UI_warning_weap.png");
    std::filesystem::current_path(partial);
    StartWarning();
    std::filesystem::current_path(run);
    std::filesystem::remove_all(partial);

    ASSERT_EQ(Warning->Textures.size(), 2u);
    EXPECT_EQ(Warning->Textures[0], -1);
    EXPECT_GT(Warning->Textures[1], 0);
    Warning->Show(WarningNotEnoughCoins);
    EXPECT_FALSE(Warning->Image->Active);
    Warning->Show(WarningNoFreeSlot);
    EXPECT_TRUE(Warning->Image->Active);
    EXPECT_EQ(Warning->Image->Texture, Warning->Textures[1]);
}

// The prompt, driven by scripted contacts: one string per frame, each letter a contact reported
// before that frame's update ('d' a drop entered, 'D' a drop still touched, 's'/'S' a shop stand,
// 'c'/'C' a coin).
class PromptTest : public NoticesTest
{
protected:
    void SetUp() override
    {
        NoticesTest::SetUp();
        LoadReadable("object TankPlayer\n  component UI_InteractionNotification\n"
                     "object Drop\n  component Collision3D\n    MaskLayer = 8\n"
                     "object Stand\n  component Collision3D\n    MaskLayer = 13\n"
                     "object Coin\n  component Collision3D\n    MaskLayer = 9\n");
        Step();
        Prompt = Find<UI_InteractionNotification>("TankPlayer");
        ASSERT_NE(Prompt, nullptr);
        ASSERT_NE(Prompt->Image, nullptr);
        Drop = FindGameObject("Drop")->GetCollision3D();
        Stand = FindGameObject("Stand")->GetCollision3D();
        Coin = FindGameObject("Coin")->GetCollision3D();
        ASSERT_TRUE(Drop && Stand && Coin);
        CineMgr::Instance().State = CineMgrState::Idle;
    }

    void Frame(const std::string& contacts)
    {
        for (char c : contacts)
        {
            Collision3D* other = c == 'd' || c == 'D' ? Drop : c == 's' || c == 'S' ? Stand : Coin;
            if (c >= 'a' && c <= 'z')
                Prompt->OnCollisionEnter(other);
            else
                Prompt->OnCollisionStay(other);
        }
        Step();
    }
    void Frames(int n, const std::string& contacts)
    {
        for (int i = 0; i < n; ++i)
            Frame(contacts);
    }

    void Expect(InteractionNoticeState state, float alpha, float y, const char* where)
    {
        EXPECT_EQ(Prompt->State, state) << where;
        EXPECT_FLOAT_EQ(Prompt->Image->Colour.a, alpha) << where;
        EXPECT_FLOAT_EQ(Prompt->Image->Position.y, y) << where;
        EXPECT_FLOAT_EQ(Prompt->Image->Position.x, 640.0f) << where;
        EXPECT_TRUE(Prompt->Image->Active) << where;
    }

    static constexpr float Rest = 612.0f; // 0.85 of 720
    static constexpr float Up = 545.5f;   // half the 133-pixel height higher
    static constexpr float Slide = 66.5f / 16.0f;

    UI_InteractionNotification* Prompt = nullptr;
    Collision3D* Drop = nullptr;
    Collision3D* Stand = nullptr;
    Collision3D* Coin = nullptr;
};

TEST_F(PromptTest, RestsInvisibleAtTheBottom)
{
    EXPECT_EQ(Prompt->Image->TextureName, "UI_Interact.png");
    EXPECT_EQ(Prompt->Image->Size, Vec2(382.0f, 133.0f));
    EXPECT_FLOAT_EQ(Prompt->SlideOffset, -66.5f);
    EXPECT_EQ(Prompt->RestPosition, Vec2(640.0f, Rest));
    Expect(InteractionNoticeState::Hidden, 0.0f, Rest, "at start");
}

// Resting on a drop: up 66.5 pixels to full alpha in 0.25 s and held there; leaving it: down and
// out in 0.25 s, the ends snapped exactly.
TEST_F(PromptTest, RisesWhileADropIsTouchedAndSinksWhenItIsLeft)
{
    Frame("d");
    Expect(InteractionNoticeState::FadingIn, 1.0f / 16.0f, Rest - Slide, "first frame");
    Frames(14, "D");
    Expect(InteractionNoticeState::FadingIn, 15.0f / 16.0f, Rest - 15.0f * Slide, "frame 15");
    Frame("D");
    Expect(InteractionNoticeState::Shown, 1.0f, Up, "0.25 s");
    Frames(4, "D");
    Expect(InteractionNoticeState::Shown, 1.0f, Up, "held");
    Frames(8, "");
    Expect(InteractionNoticeState::FadingOut, 0.5f, Up + 8.0f * Slide, "half way down");
    Frames(8, "");
    Expect(InteractionNoticeState::Hidden, 0.0f, Rest, "gone 0.25 s after leaving");
    Frame("");
    Expect(InteractionNoticeState::Hidden, 0.0f, Rest, "stays");
}

TEST_F(PromptTest, StateMachineOverScriptedContacts)
{
    struct Case
    {
        const char* Name;
        std::vector<std::pair<int, std::string>> Script; // (frames, contacts of each)
        InteractionNoticeState State;
        float Alpha, Y;
    };
    const Case cases[] = {
        {"a stand's Enter while shown restarts from nothing",
         {{1, "d"}, {15, "D"}, {1, "Ds"}},
         InteractionNoticeState::FadingIn,
         1.0f / 16.0f,
         Rest - Slide},
        {"a Stay alone starts the fade-in from hidden",
         {{1, "S"}},
         InteractionNoticeState::FadingIn,
         1.0f / 16.0f,
         Rest - Slide},
        {"coins never show it", {{1, "c"}, {20, "C"}}, InteractionNoticeState::Hidden, 0.0f, Rest},
        {"a contact ending half way turns back",
         {{1, "d"}, {7, "D"}, {1, ""}},
         InteractionNoticeState::FadingOut,
         7.0f / 16.0f,
         Rest - 7.0f * Slide},
        {"an Enter while fading out fades in again from nothing",
         {{1, "d"}, {15, "D"}, {4, ""}, {1, "s"}},
         InteractionNoticeState::FadingIn,
         1.0f / 16.0f,
         Rest - Slide},
        {"two contacts in one frame count as touching",
         {{1, "dS"}, {15, "DS"}},
         InteractionNoticeState::Shown,
         1.0f,
         Up},
    };
    for (const Case& c : cases)
    {
        // Back to rest between cases.
        Frames(20, "");
        for (const auto& [n, contacts] : c.Script)
            Frames(n, contacts);
        Expect(c.State, c.Alpha, c.Y, c.Name);
    }
}

// Contacts count only while the cinematic manager is Idle: a cinematic sends the prompt away
// although the contact goes on, and before any borders exist it never shows.
TEST_F(PromptTest, ACinematicFadesThePromptOutWhileTheContactGoesOn)
{
    Frame("d");
    Frames(15, "D");
    Expect(InteractionNoticeState::Shown, 1.0f, Up, "shown");
    CineMgr::Instance().State = CineMgrState::Entering;
    Frames(16, "D");
    Expect(InteractionNoticeState::Hidden, 0.0f, Rest, "faded out during the cinematic");
    CineMgr::Instance().State = CineMgrState::None;
    Frames(4, "sS");
    Expect(InteractionNoticeState::Hidden, 0.0f, Rest, "no borders yet");
    CineMgr::Instance().State = CineMgrState::Idle;
    Frame("D");
    Expect(InteractionNoticeState::FadingIn, 1.0f / 16.0f, Rest - Slide, "back after the cinematic");
}

// Through the engine's own contact step: the tank's collider resting on a drop raises the
// prompt, a coin beside it does not, and taking the drop away lets the prompt sink.
TEST_F(NoticesTest, TheContactStepOfTheEngineDrivesThePrompt)
{
    engine->Collisions.SetLayerPair(3, 8);
    engine->Collisions.SetLayerPair(3, 9);
    CineMgr::Instance().State = CineMgrState::Idle;
    LoadReadable("object TankPlayer\n  component Collision3D\n    Type = 2\n    Dimensions = 1 1 1\n"
                 "    MaskLayer = 3\n  component UI_InteractionNotification\n"
                 "object Coin\n  position 0.5 0 0\n  component Collision3D\n    Type = 2\n"
                 "    Dimensions = 1 1 1\n    MaskLayer = 9\n");
    Step(20);
    auto* prompt = Find<UI_InteractionNotification>("TankPlayer");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->State, InteractionNoticeState::Hidden) << "a coin is nothing to take";

    LoadReadable("object Drop\n  position 0 0.5 0\n  component Collision3D\n    Type = 2\n"
                 "    Dimensions = 1 1 1\n    MaskLayer = 8\n");
    Step(16);
    EXPECT_EQ(prompt->State, InteractionNoticeState::Shown);
    EXPECT_FLOAT_EQ(prompt->Image->Colour.a, 1.0f);
    Transform* drop = FindGameObject("Drop")->GetTransform();
    drop->Position = Vec3(50.0f, 0.0f, 0.0f);
    drop->Dirty = 1;
    Step(18);
    EXPECT_EQ(prompt->State, InteractionNoticeState::Hidden);
    EXPECT_FLOAT_EQ(prompt->Image->Colour.a, 0.0f);
}

} // namespace
