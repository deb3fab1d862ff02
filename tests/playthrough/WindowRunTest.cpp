// The playthrough on the real window and the OpenGL device: the same bot, the same routes, with a
// watcher that reads back every screen of the run as it passes and saves it as
// TestOutput/window_<screen>.png: the logos, the title, the menu, the loading screen, and each
// scene the run enters once it has faded in ("<scene>_start") and, where the tank fights, at its
// first fight ("<scene>_fight"). Needs a display (the test run uses Xvfb) and skips without one.
//
// A later level of a run is one more Play line below; the watcher finds its screens by itself
// (the boss level's fight is the boss's, a scene without the tank, as the ending, gets its start).
// A run with a bot class of its own is `using X = WindowRun<ThatBot>;` and a TEST_F of X.

#include "tests/playthrough/ArenaRoute.h"
#include "tests/playthrough/BossRoute.h"
#include "tests/playthrough/LaserRoute.h"
#include "tests/playthrough/Level3Route.h"
#include "tests/playthrough/PlaythroughBot.h"

#include "engine/core/objects/GameObject.h"
#include "engine/graphics/gui/GUIBase.h"
#include "game/enemies/hazards/LaserTowerMain.h"
#include "game/levels/SceneTransitionFadeIn.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/front/logos/FadeLogo.h"
#include "game/front/logos/HarrowfieldSplash.h"
#include "game/front/mainmenu/MainMenuMgr.h"
#include "tests/support/FrameReadBack.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace playthrough;

// Frames into a scene without a fade-in before its start screen is taken.
constexpr int kSettleFrames = 40;
// Frames of firing into a level's first fight: the shells are out and the enemy is under fire.
constexpr int kFightFrames = 10;

// The spread of brightness over a grid of the frame: near 0 for a black (or any one-colour) screen.
int BrightnessSpread(const platform::Image& frame)
{
    int low = 255;
    int high = 0;
    for (int y = 4; y < frame.Height; y += frame.Height / 24)
        for (int x = 4; x < frame.Width; x += frame.Width / 32)
        {
            const uint8_t* p = &frame.Rgba[(size_t(y) * size_t(frame.Width) + size_t(x)) * 4];
            const int luma = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
            low = std::min(low, luma);
            high = std::max(high, luma);
        }
    return high - low;
}

template <class Bot = PlaythroughBot> class WindowRun : public Bot
{
protected:
    void SetUp() override
    {
        this->OnRealWindow = true;
        Started = std::chrono::steady_clock::now();
        Bot::SetUp();
    }

    void TearDown() override
    {
        if (!this->IsSkipped())
        {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
            std::printf("window run: %d frames in %.1f s; screens saved:", this->Frame, seconds);
            for (const std::string& name : Taken)
                std::printf(" %s", name.c_str());
            std::printf("\n");
        }
        Bot::TearDown();
    }

    // The scene's file name once it runs ("" while a load is pending).
    std::string SceneFile() const
    {
        if (this->engine->Objects.LoadRequest)
            return {};
        const std::string path = GetSceneName();
        const size_t slash = path.find_last_of("\\/");
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    static std::string Stem(const std::string& file) { return file.substr(0, file.find('.')); }

    // Reads the frame back and saves it once under its name; a screen of one colour fails.
    void Shot(const std::string& name)
    {
        if (std::find(Taken.begin(), Taken.end(), name) != Taken.end())
            return;
        Taken.push_back(name);
        const platform::Image frame = qwtest::ReadBackAndSave("window_" + name);
        ASSERT_GT(frame.Width, 0) << name;
        EXPECT_GT(BrightnessSpread(frame), 40) << "the " << name << " screen is one colour (black?)";
    }

    bool Took(const std::string& name) const { return std::find(Taken.begin(), Taken.end(), name) != Taken.end(); }

    // A fade-in of its own, or the level manager's start fade of the loading icon and the black.
    static bool FadingIn()
    {
        for (GameObject& object : Engine::Instance()->Objects.Objects)
        {
            if (!object.Alive)
                continue;
            if (object.Get<SceneTransitionFadeIn>())
                return true;
            if (const auto* manager = object.Get<StandardLvlMgr>(); manager && manager->StartFadeTimer > 0.0f)
                return true;
        }
        return false;
    }

    void AfterFrame() override
    {
        const std::string scene = SceneFile();
        if (scene != Current)
        {
            Current = scene;
            FramesIn = 0;
            FiringAtEntry = this->FiringFrames;
            if (!scene.empty())
                Seen.push_back(scene);
        }
        if (scene.empty())
            return;
        ++FramesIn;
        if (scene == "logo.scn")
        {
            if (const auto* splash = this->template Find<HarrowfieldSplash>("Splash"))
            {
                if (splash->FaderIn)
                    Shot("logo_wordmark");
                if (splash->Pause)
                    Shot("logo_emblem");
            }
            return;
        }
        if (scene == "logo_engine.scn")
        {
            if (const auto* card = this->template Find<FadeLogo>("EngineCard"); card && card->State == FadeLogoState::Still)
                Shot("logo_engine");
            return;
        }
        if (scene == "FinalMainMenu.scn")
        {
            if (const auto* menu = this->template Find<MainMenuMgr>("MenuManager"))
            {
                // The bot presses Enter ten frames into the title.
                if (menu->OnTitle && FramesIn >= 8)
                    Shot("title");
                if (!menu->OnTitle && menu->StartGameButton &&
                    (menu->StartGameButton->Colour.a >= 0.95f || menu->StartRequested))
                    Shot("menu");
            }
            return;
        }
        // The loading screen between levels lasts a few frames only.
        if (scene == "loadlevel.scn")
        {
            if (FramesIn == 2)
                Shot("loading");
            return;
        }
        const std::string stem = Stem(scene);
        if (FramesIn >= 5 && (!FadingIn() || FramesIn >= 3 * kSettleFrames) &&
            (FramesIn >= kSettleFrames || this->Tank()))
            Shot(stem + "_start");
        if (this->Tank() && this->FiringFrames - FiringAtEntry >= kFightFrames)
            Shot(stem + "_fight");
        // The laser level has no enemy to fire at: its fight is the tower's beam sweeping the room.
        if (const auto* tower = this->template Find<LaserTowerMain>("EH_LaserTower_MkX");
            this->Tank() && tower && tower->State == LaserTowerState::Spinning && ++SpinningFrames == 60)
            Shot(stem + "_fight");
        if (this->Tank())
            WithTank.insert(scene);
    }

    // Every screen the run passed: the front screens, and the start and the fight of every level
    // it played through (the scene it ends in has only just begun).
    void ExpectEveryScreen()
    {
        for (const char* name : {"logo_wordmark", "logo_emblem", "logo_engine", "title", "menu", "loading"})
            EXPECT_TRUE(Took(name)) << "no " << name << " screen";
        for (size_t i = 0; i + 1 < Seen.size(); ++i)
            if (WithTank.count(Seen[i]))
            {
                EXPECT_TRUE(Took(Stem(Seen[i]) + "_start")) << Seen[i];
                EXPECT_TRUE(Took(Stem(Seen[i]) + "_fight")) << Seen[i] << ": no fight seen";
            }
        std::string order;
        for (const std::string& scene : Seen)
            order += " " + scene;
        std::printf("window run: scenes in order:%s\n", order.c_str());
    }

    std::vector<std::string> Taken;
    std::vector<std::string> Seen;
    std::set<std::string> WithTank;
    std::string Current;
    int FramesIn = 0;
    int FiringAtEntry = 0;
    int SpinningFrames = 0;
    std::chrono::steady_clock::time_point Started;
};

using WindowPlaythrough = WindowRun<Level3Bot>;

TEST_F(WindowPlaythrough, EveryScreenFromTheLogosThroughEveryLevelBackToTheMenuIsDrawn)
{
    ASSERT_NO_FATAL_FAILURE(StartANewGame());
    ASSERT_NO_FATAL_FAILURE(Play(kLevel1));
    ASSERT_NO_FATAL_FAILURE(Play(kLevel2));
    ASSERT_NO_FATAL_FAILURE(Play(kArena));
    ASSERT_NO_FATAL_FAILURE(Play(kLaserLevel));
    ASSERT_NO_FATAL_FAILURE(Play(kLevel3));
    ExpectEveryScreen();
}

using WindowBossRun = WindowRun<BossRunBot>;

TEST_F(WindowBossRun, EveryScreenOfTheBossRoadTheFightAndTheEndingIsDrawn)
{
    ASSERT_NO_FATAL_FAILURE(StartANewGame());
    ASSERT_NO_FATAL_FAILURE(PlayLevel1ThroughTheBossStand());
    ASSERT_NO_FATAL_FAILURE(EnterTheArena());
    ASSERT_NO_FATAL_FAILURE(FightTheBoss());
    ASSERT_NO_FATAL_FAILURE(WatchTheEnding());
    ExpectEveryScreen();
}

} // namespace
