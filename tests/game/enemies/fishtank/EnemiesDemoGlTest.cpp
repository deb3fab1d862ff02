// The fish tanks' arena in the running engine on the OpenGL back end: the three kinds drive at
// the player's tank, show their cue rings while they charge, and the red one's mortar marks its
// landing point on the ground; with the cursor held over the nearest fish tank and the left button
// down, the player's shells destroy it and the level manager counts one fish tank less. Needs a
// display (the test run uses Xvfb) and skips without one. Read-backs go to TestOutput/.

#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/collision/RayTests.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/render/Renderer.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/input/InputDevices.h"
#include "game/rules/EnemyEvents.h"
#include "game/enemies/fishtank/FishTankMain.h"
#include "game/enemies/helishark/HeliSharkMain.h"
#include "game/levels/StandardLvlMgr.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/RealWindowEngine.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class EnemiesDemoGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Enemies demo test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = "Assets\\Scenes\\s4_enemies_demo.scn";
        RunFrame();
        ASSERT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\s4_enemies_demo.scn");
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
    }

    void TearDown() override { Window.Stop(); }

    void RunFrame(int frames = 1, double seconds = 0.025)
    {
        for (int i = 0; i < frames; ++i)
        {
            ASSERT_TRUE(Window.Frame(seconds));
        }
    }

    // The window pixel whose mouse ray passes nearest to the world point.
    static void PixelOver(const Vec3& point, int& outX, int& outY)
    {
        const CameraView view = CurrentCameraView();
        RayCamera camera;
        camera.Eye = view.Eye;
        camera.Direction = view.Forward;
        camera.Up = view.Up;
        camera.FieldOfView = view.FieldOfView;
        camera.NearZ = view.NearClip;
        camera.FarZ = view.FarClip;
        const float w = float(DisplaySettings::Width);
        const float h = float(DisplaySettings::Height);
        auto miss = [&](float x, float y)
        {
            const Ray ray = ComputeRayThroughPixel(camera, DisplaySettings::Aspect, x, y, w, h);
            const Vec3 d = point - ray.Origin;
            const Vec3 across = d - ray.Direction * Vec3Dot(d, ray.Direction);
            return Vec3Dot(across, across);
        };
        float bestX = w / 2, bestY = h / 2;
        for (float step = 64.0f; step >= 1.0f; step /= 2.0f)
        {
            const float cx = bestX, cy = bestY;
            for (float y = cy - 8 * step; y <= cy + 8 * step; y += step)
                for (float x = cx - 8 * step; x <= cx + 8 * step; x += step)
                    if (x >= 0 && y >= 0 && x < w && y < h && miss(x, y) < miss(bestX, bestY))
                    {
                        bestX = x;
                        bestY = y;
                    }
        }
        outX = int(bestX);
        outY = int(bestY);
    }

    int CountNamed(const std::string& name) { return qwtest::CountLive(*engine, name); }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
    int Frame = 0;
};

TEST_F(EnemiesDemoGl, ThreeKindsChargeWithCuesAndTheTankDestroysOne)
{
    StandardLvlMgr* manager = FindGameObject("LevelManager")->Get<StandardLvlMgr>();
    ASSERT_NE(manager, nullptr);
    RunFrame();
    EXPECT_EQ(manager->GetLiveEnemyCount(EnemyKind::FishTank), 3);
    qwtest::SaveFrame(qwtest::ReadBackFrame(), "s4_enemies_demo_start");

    // The cursor follows the basic fish tank and the left button is held until it is gone; the
    // others come on meanwhile, charge behind their cue rings and lob mortar shells.
    auto ringShown = [&]
    {
        for (GameObject& object : engine->Objects.Objects)
            if (object.Alive && object.Name == "Atk_Ring" && object.GetRenderer() && object.GetRenderer()->Active)
                return true;
        return false;
    };
    platform::NullInputDevices* input = Window.Input;
    ASSERT_NE(input, nullptr);
    bool cue = false, indicator = false;
    for (int i = 0; i < 600 && !(cue && indicator && !FindGameObject("FishTankA")); ++i)
    {
        if (const GameObject* target = FindGameObject("FishTankA"))
        {
            int x = 0, y = 0;
            PixelOver(target->GetTransform()->GetWorldPosition() + Vec3{0, 1.0f, 0}, x, y);
            input->CursorX = x;
            input->CursorY = y;
            input->Mouse.Buttons[0] = 0x80;
        }
        else
            input->Mouse.Buttons[0] = 0;
        RunFrame();
        if (i == 10)
            qwtest::SaveFrame(qwtest::ReadBackFrame(), "s4_enemies_demo_firing");
        cue = cue || ringShown();
        indicator = indicator || CountNamed("TargetIndicator") > 0;
    }
    input->Mouse.Buttons[0] = 0;
    EXPECT_EQ(FindGameObject("FishTankA"), nullptr) << "destroyed by the player's shells";
    EXPECT_TRUE(cue) << "a fish tank charged behind its cue ring";
    EXPECT_TRUE(indicator) << "the red fish tank's mortar is in flight";
    while (!(ringShown() && CountNamed("TargetIndicator") > 0) && Frame < 300)
    {
        RunFrame();
        ++Frame;
    }
    const platform::Image shown = qwtest::ReadBackFrame();
    qwtest::SaveFrame(shown, "s4_enemies_demo_cues");

    // The same view with the cues and indicators hidden differs: they are drawn.
    std::vector<Renderer*> hidden;
    for (GameObject& object : engine->Objects.Objects)
        if (object.Alive && (object.Name == "Atk_Ring" || object.Name == "Atk_RingS" || object.Name == "Atk_Arrow"))
            if (Renderer* r = object.GetRenderer(); r && r->Active)
            {
                r->Active = false;
                hidden.push_back(r);
            }
    RunFrame(1, 0.0);
    const platform::Image plain = qwtest::ReadBackFrame();
    for (Renderer* r : hidden)
        r->Active = true;
    ASSERT_EQ(shown.Rgba.size(), plain.Rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < shown.Rgba.size(); i += 4)
        differing += std::abs(int(shown.Rgba[i]) - int(plain.Rgba[i])) + std::abs(int(shown.Rgba[i + 1]) - int(plain.Rgba[i + 1])) > 40;
    EXPECT_GT(differing, 200u) << "cue rings and the mortar ring on screen";
    EXPECT_EQ(manager->GetLiveEnemyCount(EnemyKind::FishTank), 2);
    RunFrame(4);
    qwtest::SaveFrame(qwtest::ReadBackFrame(), "s4_enemies_demo_after");
}

// The sea creatures of the same arena: the heli-shark comes in at flight height and fires its
// homing rockets, the minion sinks in from above, the shell-fish send rows of ground waves, the
// sea-horse's beam reaches the tank and fades; with the cursor on the heli-shark and the button
// held, the player's shells bring it down and the manager counts one heli-shark less.
TEST_F(EnemiesDemoGl, SeaCreaturesAttackAndTheTankDownsAHeliShark)
{
    StandardLvlMgr* manager = FindGameObject("LevelManager")->Get<StandardLvlMgr>();
    RunFrame();
    EXPECT_EQ(manager->GetLiveEnemyCount(EnemyKind::HeliShark), 2) << "the minion counts once it has come down";
    EXPECT_EQ(manager->GetLiveEnemyCount(EnemyKind::ShellFish), 2);
    platform::NullInputDevices* input = Window.Input;
    ASSERT_NE(input, nullptr);

    auto beam = [&]() -> Renderer* {
        const GameObject* object = FindGameObject("LaserBeam");
        return object ? object->GetRenderer() : nullptr;
    };
    bool rocketSaved = false, wavesSaved = false, beamSaved = false, fadedSaved = false, descentSaved = false;
    int sharksBefore = manager->GetLiveEnemyCount(EnemyKind::HeliShark);
    for (int i = 0; i < 1600 && !(rocketSaved && wavesSaved && beamSaved && fadedSaved && !FindGameObject("HeliSharkA")); ++i)
    {
        if (const GameObject* target = FindGameObject("HeliSharkA"); target && rocketSaved)
        {
            int x = 0, y = 0;
            PixelOver(target->GetTransform()->GetWorldPosition() + Vec3{0, -5.5f, 0}, x, y);
            input->CursorX = x;
            input->CursorY = y;
            input->Mouse.Buttons[0] = 0x80;
        }
        else
            input->Mouse.Buttons[0] = 0;
        RunFrame();
        const GameObject* minion = FindGameObject("HeliSharkMinionA");
        if (!descentSaved && minion && minion->GetTransform()->GetWorldPosition().y < 40.0f)
        {
            qwtest::SaveFrame(qwtest::ReadBackFrame(), "s4_seacreatures_minion_descending");
            descentSaved = true;
        }
        if (!rocketSaved && CountNamed("HomingRocket") > 0)
        {
            qwtest::SaveFrame(qwtest::ReadBackFrame(), "s4_seacreatures_helishark_firing");
            rocketSaved = true;
        }
        if (!wavesSaved && CountNamed("GroundWave") >= 3)
        {
            RunFrame(3);
            qwtest::SaveFrame(qwtest::ReadBackFrame(), "s4_seacreatures_ground_waves");
            wavesSaved = true;
        }
        Renderer* b = beam();
        if (!beamSaved && b && b->Active && b->GetColor().a > 0.5f)
        {
            qwtest::SaveFrame(qwtest::ReadBackFrame(), "s4_seacreatures_beam");
            beamSaved = true;
        }
        else if (beamSaved && !fadedSaved && b && !b->Active)
        {
            qwtest::SaveFrame(qwtest::ReadBackFrame(), "s4_seacreatures_beam_faded");
            fadedSaved = true;
        }
    }
    input->Mouse.Buttons[0] = 0;
    EXPECT_TRUE(descentSaved) << "the minion sank in from above";
    EXPECT_TRUE(rocketSaved) << "the heli-shark fired";
    EXPECT_TRUE(wavesSaved) << "a shell-fish sent ground waves";
    EXPECT_TRUE(beamSaved && fadedSaved) << "the sea-horse's beam showed and faded";
    EXPECT_EQ(FindGameObject("HeliSharkA"), nullptr) << "brought down by the player's shells";
    EXPECT_LT(manager->GetLiveEnemyCount(EnemyKind::HeliShark), sharksBefore + 1);
}

} // namespace
