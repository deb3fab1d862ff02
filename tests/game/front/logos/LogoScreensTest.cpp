#include "game/front/logos/FadeGUIImage.h"
#include "game/front/logos/FadeLogo.h"
#include "game/front/logos/HarrowfieldSplash.h"

#include "engine/app/Engine.h"
#include "engine/graphics/gui/GUIImage.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

constexpr int kEscapeKey = 1;

class LogoScreens : public qwtest::ScenarioHarness
{
protected:
    // The component stopped and its object gone, and the scene change it asked for forgotten.
    void Retire(const char* name, Component* component)
    {
        engine->Objects.LoadRequest = false;
        engine->State = &Engine::UpdateState;
        component->SetActive(false);
        FindGameObject(name)->Destroy();
        Step();
    }

    // Frames until the engine has asked for a scene change, at most limit; the frames taken.
    int FramesUntilLoadRequest(int limit)
    {
        for (int i = 1; i <= limit; ++i)
        {
            Step();
            if (engine->Objects.LoadRequest)
                return i;
        }
        return -1;
    }
};

// The fade-in rises by dt / FadeInTime a frame, the hold starts once it has reached 1 and counts
// "StillTime" down, the fade-out ends in the scene request; a fade time of a frame or less is
// done in one update.
TEST_F(LogoScreens, FadeLogoFadesInHoldsFadesOutAndLoadsTheNextScene)
{
    struct Case
    {
        const char* FadeIn;
        float Rise; // alpha after the first update
        int FramesToRequest;
    } cases[] = {{"2", 0.01f, 100 + 1 + 26 + 50 + 1}, {"0.01", 1.0f, 1 + 1 + 26 + 50 + 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.FadeIn);
        engine->Objects.LoadRequest = false;
        LoadReadable(std::string("object Card\n  component FadeLogo\n    FadeInTime = ") + c.FadeIn +
                     "\n    StillTime = 0.5\n    TextureName = logo_engine.png\n    NextSceneName = FinalMainMenu.scn\n"
                     "    Position = 100 200\n    Scale = 300 150\n");
        FadeLogo* logo = Find<FadeLogo>("Card");
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->Image->Position, Vec2(100.0f, 200.0f));
        EXPECT_EQ(logo->Image->Size, Vec2(300.0f, 150.0f));
        EXPECT_EQ(logo->Image->TextureName, "logo_engine.png");
        Step();
        EXPECT_NEAR(logo->Image->Colour.a, c.Rise, 1e-4f);
        const int frames = FramesUntilLoadRequest(400);
        EXPECT_NEAR(frames + 1, c.FramesToRequest, 2);
        EXPECT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\FinalMainMenu.scn");
        Retire("Card", logo);
    }
}

// Escape pressed during the fade-in fades out from the alpha reached; held from the scene's
// start it is no press, and the logo fades in as usual.
TEST_F(LogoScreens, EscapeSkipsToTheFadeOutOnlyWhenPressedWithinTheScene)
{
    LoadReadable("object Card\n  component FadeLogo\n    NextSceneName = FinalMainMenu.scn\n");
    FadeLogo* logo = Find<FadeLogo>("Card");
    Step(25);
    const float reached = logo->Image->Colour.a;
    EXPECT_NEAR(reached, 0.48f, 0.03f);
    SetKey(kEscapeKey, true);
    Step();
    EXPECT_EQ(logo->State, FadeLogoState::FadeOut);
    EXPECT_LT(logo->Image->Colour.a, reached);
    EXPECT_GT(FramesUntilLoadRequest(60), 0);
}

TEST_F(LogoScreens, EscapeHeldAcrossTheSceneLoadIsNoPress)
{
    SetKey(kEscapeKey, true);
    Step(3);
    engine->Objects.ScenePath = "Assets\\Scenes\\logo_engine.scn";
    engine->Objects.LoadRequest = true;
    Step(3);
    ASSERT_EQ(GetSceneName(), "Assets\\Scenes\\logo_engine.scn");
    FadeLogo* logo = Find<FadeLogo>("EngineCard");
    ASSERT_NE(logo, nullptr);
    Step(5);
    EXPECT_EQ(logo->State, FadeLogoState::FadeIn);
    EXPECT_GT(logo->Image->Colour.a, 0.0f);
}

// A next scene outside the scenes folder is never asked for; one line says so.
TEST_F(LogoScreens, AFadeLogoRefusesASceneOutsideTheScenesFolder)
{
    LoadReadable("object Card\n  component FadeLogo\n    FadeInTime = 0\n    StillTime = 0\n    FadeOutTime = 0\n"
                 "    NextSceneName = ..\\Init.stn\n");
    BeginCapture();
    Step(10);
    const std::string printed = EndCapture();
    EXPECT_FALSE(engine->Objects.LoadRequest);
    EXPECT_EQ(printed, "Cannot load Assets\\Scenes\\..\\Init.stn\n");
}

class Splash : public LogoScreens
{
protected:
    HarrowfieldSplash* Load(const std::string& fields = "")
    {
        LoadReadable("object Splash\n  component HarrowfieldSplash\n    LoadSceneName = logo_engine.scn\n" + fields);
        Step();
        return Find<HarrowfieldSplash>("Splash");
    }
};

// The slide takes the same time whatever the frame time: about 1.3 s to the centre.
TEST_F(Splash, TheSlideTakesAboutASecondAndAHalfAtAnyFrameRate)
{
    for (double step : {0.005, 0.02})
    {
        SCOPED_TRACE(step);
        StepSeconds = step;
        HarrowfieldSplash* splash = Load();
        double t = 0.0;
        while (!splash->RedIn && t < 10.0)
        {
            Step();
            t += step;
        }
        EXPECT_NEAR(t, 1.3, 0.1);
        EXPECT_FALSE(splash->WhiteLogo->Active);
        EXPECT_FALSE(splash->BlackLogo->Active);
        Retire("Splash", splash);
    }
}

// Red logo, black, the emblem at 0.75 alpha a second each; then 14 glow toggles at intervals
// shrinking from 0.25 s, the glow ending off just before glow and back light come on together,
// 1.2 s of hold and a one-second fade, then the next scene.
TEST_F(Splash, TheStagesRunInOrderAndEndOnTheNextScene)
{
    HarrowfieldSplash* splash = Load();
    int toggles = 0;
    bool glowWas = false;
    double t = 0.0, flickerStart = -1.0, pauseStart = -1.0, fadeStart = -1.0;
    while (!engine->Objects.LoadRequest && t < 20.0)
    {
        Step();
        t += StepSeconds;
        if (splash->Flicker && flickerStart < 0.0)
            flickerStart = t;
        if (splash->Pause && pauseStart < 0.0)
        {
            pauseStart = t;
            EXPECT_TRUE(splash->Glow->Active);
            EXPECT_TRUE(splash->Backlight->Active);
        }
        if (splash->FadeOut && fadeStart < 0.0)
            fadeStart = t;
        if (splash->Flicker && splash->Glow->Active != glowWas)
            ++toggles;
        glowWas = splash->Glow->Active;
    }
    EXPECT_EQ(toggles, 14);
    EXPECT_NEAR(flickerStart, 1.3 + 3 * 1.333, 0.15);
    EXPECT_NEAR(pauseStart - flickerStart, 2.59, 0.06);
    EXPECT_NEAR(fadeStart - pauseStart, 1.2, 0.03);
    EXPECT_NEAR(t - fadeStart, 1.0, 0.03);
    EXPECT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\logo_engine.scn");
    EXPECT_EQ(splash->Fader->Colour.a >= 1.0f, true) << "the sequence ends on black";
}

// No toggles left (0, or below 0 in the data): glow and back light come on in the update the
// emblem reaches full alpha, and the splash goes on to its end.
TEST_F(Splash, NoFlickerLeftSwitchesTheGlowOnAtOnce)
{
    for (const char* times : {"0", "-3"})
    {
        SCOPED_TRACE(times);
        engine->Objects.LoadRequest = false;
        HarrowfieldSplash* splash = Load(std::string("    FlickerTimes = ") + times + "\n");
        for (int i = 0; i < 1000 && splash->SecondLogo->Colour.a < 1.0f; ++i)
            Step();
        EXPECT_TRUE(splash->Glow->Active);
        EXPECT_TRUE(splash->Backlight->Active);
        EXPECT_TRUE(splash->Pause);
        EXPECT_GT(FramesUntilLoadRequest(200), 0);
        Retire("Splash", splash);
    }
}

// Centred at a fraction of the screen; in for FadeInTime, full for StayTime, out for
// FadeOutTime, then hidden.
TEST_F(LogoScreens, FadeGUIImagePlaysOnceAtItsFractionOfTheScreen)
{
    LoadReadable("object Hint\n  component FadeGUIImage\n    TextureName = UI_skiphint.png\n"
                 "    RatioPosition = 0.5 0.25\n    Scale = 64 32\n    FadeInTime = 0.5\n    StayTime = 0.2\n"
                 "    FadeOutTime = 0.5\n");
    FadeGUIImage* fade = Find<FadeGUIImage>("Hint");
    Step();
    ASSERT_NE(fade->Image, nullptr);
    EXPECT_EQ(fade->Image->Position, Vec2(640.0f, 180.0f));
    EXPECT_EQ(fade->Image->Size, Vec2(64.0f, 32.0f));
    EXPECT_EQ(fade->Image->TextureName, "UI_skiphint.png");
    Step(12);
    EXPECT_NEAR(fade->Image->Colour.a, 0.5f, 0.05f);
    Step(13);
    EXPECT_EQ(fade->State, FadeImageState::Stay);
    EXPECT_EQ(fade->Image->Colour.a, 1.0f);
    // A new name during the fade reaches the image at once.
    fade->SetTextureName("customcursor.png");
    EXPECT_EQ(fade->Image->TextureName, "customcursor.png");
    Step(10);
    ASSERT_EQ(fade->State, FadeImageState::FadeOut);
    // The fade-out takes the alpha down, half way at half the time.
    for (int i = 0; i < 5 && fade->Image->Colour.a == 1.0f; ++i)
        Step();
    std::vector<float> out{fade->Image->Colour.a};
    while (fade->State == FadeImageState::FadeOut && out.size() < 60)
    {
        Step();
        if (fade->State == FadeImageState::FadeOut)
            out.push_back(fade->Image->Colour.a);
    }
    ASSERT_GE(out.size(), 20u);
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_LT(out[i], out[i - 1]) << i;
    EXPECT_NEAR(out[out.size() / 2], 0.5f, 0.06f);
    EXPECT_LT(out.back(), 0.1f);
    EXPECT_EQ(fade->State, FadeImageState::Idle);
    EXPECT_FALSE(fade->Image->Active);
    // Idle, it is only kept for the next play.
    fade->SetTextureName("UI_skiphint.png");
    EXPECT_EQ(fade->Image->TextureName, "customcursor.png");
}

// Not played at start, the image stays hidden; a name read before the image exists is kept.
TEST_F(LogoScreens, AFadeGUIImageThatIsNotPlayedStaysHidden)
{
    LoadReadable("object Hint\n  component FadeGUIImage\n    TextureName = UI_skiphint.png\n    PlayOnAwake = 0\n");
    FadeGUIImage* fade = Find<FadeGUIImage>("Hint");
    Step(5);
    ASSERT_NE(fade->Image, nullptr);
    EXPECT_FALSE(fade->Image->Active);
    EXPECT_EQ(fade->TextureName, "UI_skiphint.png");
    EXPECT_EQ(fade->State, FadeImageState::Idle);
}

} // namespace
