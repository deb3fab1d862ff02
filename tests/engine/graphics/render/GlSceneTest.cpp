// The engine on a real window and the OpenGL back end drawing the demo scene "gfx_demo.scn": the
// lit box, its shadow on the ground, the sky behind and the blended glass box, read back through
// the device and checked at the pixels where those objects project; the same after F2 there and
// back and after the swap chain takes another size. Needs a display (the test run uses Xvfb) and
// skips without one. The read-backs are saved under TestOutput/.

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/settings/StartSettings.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/animation/Animation3D.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/particles/ParticleSystem.h"
#include "engine/platform/system/Clock.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/window/WindowHost.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/HeapInUse.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct Rgb
{
    float r, g, b;
    float Luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class GlScene : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        Host = platform::CreateSdlWindowHost("GameWindow");
        ASSERT_TRUE(Host->CreateMainWindow("GameWindow", "Quarrowind - Tessaport", 1280, 720));
        platform::SetWindowHost(Host.get());
        AudioSystem::SetLibraryFactory([] { return platform::CreateNullSoundLibrary(); });
        engine = Engine::Instance();
        testing::internal::CaptureStdout();
        const bool started = engine->Init(*Host);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(started) << printed;
        // The program entry clears the letterbox flag once the engine is up.
        Graphics::SetViewport(DisplaySettings::Width, DisplaySettings::Height, false);
        Graphics::Letterbox = false;
        engine->Objects.ScenePath = ScenePath;
        Frames(5);
        ASSERT_EQ(GetSceneName(), ScenePath);
    }

    void TearDown() override
    {
        if (!engine)
            return;
        EXPECT_EQ(Graphics::Device.Gpu()->TakeErrorCount(), 0u);
        if (DisplaySettings::FullScreen)
            ToggleFullScreen();
        Engine::Shutdown();
        platform::SetWindowHost(nullptr);
        Host->DestroyMainWindow();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            platform::WindowMessage message;
            while (Host->PeekMessage(message))
            {
            }
            ASSERT_TRUE(engine->Frame());
        }
    }

    void ReadBack(const std::string& name)
    {
        Frame = qwtest::ReadBackFrame();
        ASSERT_FALSE(Frame.Rgba.empty());
        qwtest::SaveFrame(Frame, name);
    }

    // The pixel where a world point projects.
    static std::pair<int, int> ScreenPoint(const Vec3& p)
    {
        const Matrix4& vp = Graphics::Device.ViewData.ViewProjection;
        float clip[4];
        for (int i = 0; i < 4; ++i)
            clip[i] = vp.m[4 * i] * p.x + vp.m[4 * i + 1] * p.y + vp.m[4 * i + 2] * p.z + vp.m[4 * i + 3];
        const platform::GpuViewport& v = Graphics::Device.MainViewport;
        return {int(v.X + (clip[0] / clip[3] * 0.5f + 0.5f) * v.Width),
                int(v.Y + (0.5f - clip[1] / clip[3] * 0.5f) * v.Height)};
    }

    // The mean colour of a 5 x 5 patch about the pixel where a world point projects.
    Rgb At(const Vec3& p)
    {
        const auto [x, y] = ScreenPoint(p);
        Rgb sum{0, 0, 0};
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= Frame.Width || py >= Frame.Height)
                    continue;
                const uint8_t* c = &Frame.Rgba[(size_t(py) * size_t(Frame.Width) + size_t(px)) * 4];
                sum = {sum.r + c[0], sum.g + c[1], sum.b + c[2]};
                ++n;
            }
        EXPECT_GT(n, 0) << "point off screen";
        return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : sum;
    }

    // What the demo scene must show wherever its objects project.
    void CheckPicture(const std::string& name)
    {
        SCOPED_TRACE(name);
        ReadBack("gfx_demo_" + name);
        // The top of the lit box faces the sun.
        const Rgb box = At({0, 2, -4});
        EXPECT_GT(box.Luma(), 120.0f) << box;
        // The box's shadow falls to its right; the ground nearer the camera is in the sun.
        const Rgb shadowed = At({1.68f, 0, -3.57f});
        const Rgb sunny = At({1.68f, 0, -6.5f});
        EXPECT_LT(shadowed.Luma(), sunny.Luma() * 0.75f) << shadowed << " " << sunny;
        // The sky ahead is the cube's green +z face.
        for (const Vec3& far : {Vec3(-30, 12, 100), Vec3(30, 12, 100), Vec3(0, 10, 100)})
        {
            const Rgb sky = At(far);
            EXPECT_GT(sky.g, sky.r + 60) << sky;
            EXPECT_GT(sky.g, sky.b + 60) << sky;
        }
        // The glass box (red at half alpha, back and front faces) over the sky just above it.
        const Rgb glass = At({3, 6, 6}), behind = At({3, 7.8f, 6});
        const Rgb expected{0.75f * 255 + 0.25f * behind.r, 0.75f * 51 + 0.25f * behind.g,
                           0.75f * 51 + 0.25f * behind.b};
        EXPECT_NEAR(glass.r, expected.r, 20.0f) << glass << " over " << behind;
        EXPECT_NEAR(glass.g, expected.g, 20.0f) << glass << " over " << behind;
        EXPECT_NEAR(glass.b, expected.b, 20.0f) << glass << " over " << behind;
    }

    std::string ScenePath = "Assets\\Scenes\\gfx_demo.scn";
    std::unique_ptr<platform::WindowHost> Host;
    Engine* engine = nullptr;
    platform::Image Frame;
};

} // namespace

TEST_F(GlScene, TheDemoSceneShowsItsLitBoxShadowSkyAndGlassAfterF2AndAResizeToo)
{
    CheckPicture("start");

    ToggleFullScreen();
    Frames(3);
    ASSERT_EQ(DisplaySettings::FullScreen, 1);
    ToggleFullScreen();
    Frames(3);
    CheckPicture("after_f2");

    // The start settings' size path: the swap chain takes the size, the window goes full screen.
    StartWindowSize() = {1024, 576};
    Frames(3);
    EXPECT_EQ(Frame.Width, 1280);
    CheckPicture("resized");
    EXPECT_EQ(Frame.Width, 1024);
    EXPECT_EQ(Frame.Height, 576);
}

// F2 there and back again and again: after the first round trips neither the heap in use nor the
// resident memory grows, although every switch frees and allocates a full-screen frame's buffers.
TEST_F(GlScene, RepeatedF2TogglesLeaveTheHeapAndTheResidentMemoryFlat)
{
    std::vector<size_t> heap, resident;
    for (int round = 0; round < 8; ++round)
    {
        ToggleFullScreen();
        Frames(3);
        ToggleFullScreen();
        Frames(3);
        heap.push_back(qwtest::HeapInUse());
        resident.push_back(qwtest::ResidentBytes());
    }
    for (size_t i = 0; i < heap.size(); ++i)
        std::printf("F2 round trip %zu: heap in use %.2f MB, resident %.2f MB\n", i + 1,
                    double(heap[i]) / 1048576.0, double(resident[i]) / 1048576.0);
    constexpr size_t heapSlack = 2u << 20; // the driver's allocations come and go by about 1.3 MB
    // Less than one full-screen frame (1920 x 1080 x 4 bytes) above the first round trip.
    constexpr size_t residentSlack = 6u << 20;
    // Growth shows in every later round trip. The driver may still hold the full-screen frame's
    // buffers (about 8 MB) when the heap is looked at, for some round trips running, so the heap
    // is judged by the lowest of the last four against the lowest of the first three.
    const size_t earlyHeap = *std::min_element(heap.begin(), heap.begin() + 3);
    const size_t lateHeap = *std::min_element(heap.begin() + 4, heap.end());
    EXPECT_LE(lateHeap, earlyHeap + heapSlack) << "the last four round trips against the first three";
    // One round trip's passing peak (the driver's threads allocate on a busy machine) is gone by
    // the next, so each pair of rounds is judged by its lower value. The sanitizer's allocator
    // keeps freed blocks in quarantine on purpose.
    for (size_t i = 4; i < heap.size() && !qwtest::UnderAddressSanitizer(); ++i)
    {
        EXPECT_LE(std::min(resident[i - 1], resident[i]), resident[0] + residentSlack)
            << "round trips " << i << " and " << i + 1;
    }
}

// The game's start scene: its moving box is drawn and lit from its camera, over its ground.
class GlStartScene : public GlScene
{
protected:
    void SetUp() override
    {
        ScenePath = "Assets\\Scenes\\EngineDemo.scn";
        GlScene::SetUp();
    }
};

TEST_F(GlStartScene, TheMovingBoxIsDrawnAndLit)
{
    GameObject* mover = FindGameObject("MoverBox");
    ASSERT_NE(mover, nullptr);
    const Vec3 first = mover->GetTransform()->GetWorldPosition();
    Frames(20);
    const Vec3 now = mover->GetTransform()->GetWorldPosition();
    EXPECT_GT(now.z, first.z);
    ReadBack("engine_demo");
    // Its top, lit by the sun: the box's orange.
    const Rgb top = At(now + Vec3(0, 0.5f, 0));
    EXPECT_GT(top.r, 150.0f) << top;
    EXPECT_GT(top.r, top.b + 60) << top;
}

namespace
{

// The demo scene on the manual clock, 50 frames a second, without the software cursor.
class GlSceneMotion : public GlScene
{
protected:
    void SetUp() override
    {
        platform::SetClockSource(&qwtest::TestClock());
        GlScene::SetUp();
        // Without a display the base has skipped and started no engine.
        if (engine)
            HideCursor();
    }

    void TearDown() override
    {
        GlScene::TearDown();
        platform::SetClockSource(nullptr);
    }

    void HideCursor()
    {
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
    }

    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            qwtest::TestClock().Advance(0.02);
            Frames(1);
        }
    }

    struct Region
    {
        Vec3 Low, High;
    };

    // Pixels inside the screen rectangle of a world box whose colour differs between two frames.
    static int ChangedPixels(const platform::Image& a, const platform::Image& b, const Region& region)
    {
        int left = a.Width, top = a.Height, right = 0, bottom = 0;
        for (int corner = 0; corner < 8; ++corner)
        {
            const Vec3 p{corner & 1 ? region.High.x : region.Low.x, corner & 2 ? region.High.y : region.Low.y,
                         corner & 4 ? region.High.z : region.Low.z};
            const auto [x, y] = ScreenPoint(p);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, a.Width - 1);
        bottom = std::min(bottom, a.Height - 1);
        int changed = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
            {
                const size_t i = (size_t(y) * size_t(a.Width) + size_t(x)) * 4;
                int difference = 0;
                for (size_t c = 0; c < 3; ++c)
                    difference += std::abs(int(a.Rgba[i + c]) - int(b.Rgba[i + c]));
                if (difference > 24)
                    ++changed;
            }
        return changed;
    }

    // Frames 10 and 40 after now differ where the windmill's blades and the eel are.
    void CheckMotion(const std::string& name)
    {
        SCOPED_TRACE(name);
        Step(10);
        ReadBack("gfx_demo_" + name + "_10");
        const platform::Image early = Frame;
        Step(30);
        ReadBack("gfx_demo_" + name + "_40");
        EXPECT_GT(ChangedPixels(early, Frame, Windmill), 400);
        EXPECT_GT(ChangedPixels(early, Frame, Eel), 400);
    }

    // Pixels that differ between two frames in the square of the given half side about the
    // pixel where a world point projects.
    static int ChangedAround(const platform::Image& a, const platform::Image& b, const Vec3& p, int half)
    {
        const auto [cx, cy] = ScreenPoint(p);
        int changed = 0;
        for (int y = std::max(0, cy - half); y < std::min(a.Height, cy + half); ++y)
            for (int x = std::max(0, cx - half); x < std::min(a.Width, cx + half); ++x)
            {
                const size_t i = (size_t(y) * size_t(a.Width) + size_t(x)) * 4;
                changed += std::memcmp(&a.Rgba[i], &b.Rgba[i], 3) != 0 ? 1 : 0;
            }
        return changed;
    }

    const Region Windmill{{-5.1f, 0.2f, -1.8f}, {-1.9f, 3.4f, -0.2f}};
    const Region Eel{{2.0f, -0.2f, -1.6f}, {5.6f, 2.6f, -0.4f}};
};

} // namespace

TEST_F(GlSceneMotion, TheWindmillAndTheEelMoveBetweenFramesAndStillDoAfterASceneChange)
{
    GameObject* blades = FindGameObject("WindmillBlades");
    GameObject* eel = FindGameObject("Eel");
    ASSERT_NE(blades, nullptr);
    ASSERT_NE(eel, nullptr);
    ASSERT_NE(blades->GetAnimation3D(), nullptr);
    ASSERT_NE(eel->GetAnimation3D(), nullptr);
    EXPECT_TRUE(blades->GetAnimation3D()->IsPlaying());
    EXPECT_TRUE(eel->GetAnimation3D()->IsLooping());
    EXPECT_EQ(eel->GetRenderer()->GetShaderType(), int32_t(ShaderType::Skinned));
    CheckMotion("motion");

    RequestSceneLoad("Assets\\Scenes\\EngineDemo.scn");
    Frames(3);
    RequestSceneLoad(ScenePath);
    Frames(3);
    ASSERT_EQ(GetSceneName(), ScenePath);
    HideCursor();
    CheckMotion("motion_reloaded");
    CheckPicture("motion_reloaded");
}

TEST_F(GlSceneMotion, TheDemoEmittersOfEveryShapeMoveWhileRunningAndFreezeWhilePaused)
{
    const char* names[] = {"FxPoint", "FxCone", "FxRing", "FxDisc", "FxSphere"};
    Step(45);
    ReadBack("gfx_demo_particles");
    const platform::Image running = Frame;
    Step(1);
    ReadBack("gfx_demo_particles_next");
    const platform::Image next = Frame;
    std::vector<int32_t> shapes;
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        GameObject* object = FindGameObject(name);
        ASSERT_NE(object, nullptr);
        const ParticleSystem* emitter = object->GetParticleSystem();
        ASSERT_NE(emitter, nullptr);
        EXPECT_GT(emitter->LiveCount, 0);
        shapes.push_back(int32_t(emitter->EmitShape));
        EXPECT_GT(ChangedAround(running, next, object->GetTransform()->GetWorldPosition(), 50), 100);
    }
    std::sort(shapes.begin(), shapes.end());
    EXPECT_EQ(shapes, (std::vector<int32_t>{0, 1, 2, 3, 4}));

    SetGamePaused(true);
    Step(1);
    ReadBack("gfx_demo_particles_paused");
    const platform::Image paused = Frame;
    Step(1);
    ReadBack("gfx_demo_particles_paused_again");
    EXPECT_EQ(Frame.Rgba, paused.Rgba);
    SetGamePaused(false);
    // The scene's own checks hold with the emitters in it.
    Step(1);
    CheckPicture("particles_running");
}

namespace
{

// A scene without a sky: its background colour is all that shows where nothing is drawn.
class GlSkylessScene : public GlScene
{
protected:
    void SetUp() override
    {
        ScenePath = "Assets\\Scenes\\particles_demo.scn";
        GlScene::SetUp();
    }

    // The top-left corner of the frame, above everything the scene draws.
    Rgb Corner()
    {
        Rgb sum{0, 0, 0};
        for (int y = 2; y < 12; ++y)
            for (int x = 2; x < 12; ++x)
            {
                const uint8_t* c = &Frame.Rgba[(size_t(y) * size_t(Frame.Width) + size_t(x)) * 4];
                sum = {sum.r + c[0] / 100.0f, sum.g + c[1] / 100.0f, sum.b + c[2] / 100.0f};
            }
        return sum;
    }
};

} // namespace

TEST_F(GlSkylessScene, TheBackgroundColourSurvivesF2AndAResize)
{
    // The header's background 0.05 0.05 0.12.
    const Rgb background{0.05f * 255, 0.05f * 255, 0.12f * 255};
    auto expectBackground = [&](const std::string& name) {
        SCOPED_TRACE(name);
        ReadBack("skyless_" + name);
        const Rgb corner = Corner();
        EXPECT_NEAR(corner.r, background.r, 2.0f) << corner;
        EXPECT_NEAR(corner.g, background.g, 2.0f) << corner;
        EXPECT_NEAR(corner.b, background.b, 2.0f) << corner;
    };
    expectBackground("start");
    ToggleFullScreen();
    Frames(3);
    ASSERT_EQ(DisplaySettings::FullScreen, 1);
    expectBackground("full_screen");
    ToggleFullScreen();
    Frames(3);
    expectBackground("after_f2");
    StartWindowSize() = {1024, 576};
    Frames(3);
    expectBackground("resized");
}

TEST_F(GlSceneMotion, TheEelShowsItsOutsideLitBricksFromAbove)
{
    GameObject* eel = FindGameObject("Eel");
    ASSERT_NE(eel, nullptr);
    ASSERT_NE(eel->GetAnimation3D(), nullptr);
    // Straight, at the clip's start: the bar runs along +x from its position, 0.4 thick.
    eel->GetAnimation3D()->SetPlaying(false);
    eel->GetAnimation3D()->SetTime(0.0f);
    Step(2);
    ReadBack("gfx_demo_eel_outside");
    const Vec3 base = eel->GetTransform()->GetWorldPosition();
    // The top face, in the sun, shows the bricks in the renderer's green; from inside the bar
    // the camera would see the bottom face's inner side, turned away from the light.
    for (float along : {0.8f, 1.5f, 2.2f})
    {
        SCOPED_TRACE(along);
        const Rgb top = At(base + Vec3(along, 0.2f, 0.0f));
        EXPECT_GT(top.g, top.r + 40) << top;
        EXPECT_GT(top.Luma(), 95.0f) << top;
    }
}

namespace
{

// "shadow_grazing_demo.scn": a sun ten degrees above the horizon over a ground that casts and
// receives, a crate and a post standing on it.
class GlGrazingShadow : public GlScene
{
protected:
    void SetUp() override
    {
        ScenePath = "Assets\\Scenes\\shadow_grazing_demo.scn";
        GlScene::SetUp();
        if (engine)
            if (GUIImage* cursor = engine->GUI.GetCursor())
                cursor->Visible = false;
    }
};

} // namespace

TEST_F(GlGrazingShadow, TheLitGroundShowsNoStripesAndContactShadowsStay)
{
    Frames(3);
    ReadBack("shadow_grazing");
    // Open ground in the sun, in front of the objects: one even colour, without darker bands
    // where the ground would shadow itself.
    std::vector<float> lumas;
    for (float x = -8.0f; x <= 8.0f; x += 0.5f)
        for (float z = -5.0f; z <= -1.5f; z += 0.1f)
        {
            const auto [px, py] = ScreenPoint({x, 0.0f, z});
            ASSERT_TRUE(px >= 0 && py >= 0 && px < Frame.Width && py < Frame.Height);
            const uint8_t* c = &Frame.Rgba[(size_t(py) * size_t(Frame.Width) + size_t(px)) * 4];
            lumas.push_back(Rgb{float(c[0]), float(c[1]), float(c[2])}.Luma());
        }
    std::sort(lumas.begin(), lumas.end());
    const float median = lumas[lumas.size() / 2];
    const auto dark = std::count_if(lumas.begin(), lumas.end(), [&](float l) { return l < 0.85f * median; });
    EXPECT_GT(median, 60.0f);
    EXPECT_EQ(dark, 0) << "of " << lumas.size() << " ground points, median " << median;
    // The shadows begin where the crate and the post meet the ground, on the side away from
    // the sun (the sun shines along +x).
    GameObject* sun = FindGameObject("LowSun");
    ASSERT_NE(sun, nullptr);
    const Vec3 along = sun->GetTransform()->GetWorldForward();
    EXPECT_GT(along.x, 0.95f);
    const struct
    {
        const char* Object;
        float Edge;  // half width along x
    } casters[] = {{"Crate", 1.0f}, {"Post", 0.4f}};
    for (const auto& caster : casters)
    {
        GameObject* object = FindGameObject(caster.Object);
        ASSERT_NE(object, nullptr);
        Vec3 base = object->GetTransform()->GetWorldPosition();
        base.y = 0.0f;
        for (float distance : {0.15f, 1.0f, 3.0f})
        {
            SCOPED_TRACE(std::string(caster.Object) + " " + std::to_string(distance));
            EXPECT_LT(At(base + Vec3(caster.Edge + distance, 0.0f, 0.0f)).Luma(), 0.7f * median);
        }
    }
}
