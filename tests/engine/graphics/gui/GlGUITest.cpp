// The interface on the OpenGL back end through the engine's own frame, with scripted mouse and
// keys: images, a button's hover look, an upright text, the software cursor following the mouse
// and a menu opened and closed by Escape, each read back from the presented frame. Needs a
// display (the test run uses Xvfb) and skips without one. Read-backs are saved under TestOutput/.

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/graphics/gui/FontLibrary.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/gui/MenuManager.h"
#include "engine/platform/system/Clock.h"
#include "engine/platform/assets/ImageFile.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/window/WindowHost.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool Near(const Rgb& c, int r, int g, int b, int tolerance = 8)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

constexpr Rgb kBackground{51, 76, 102}; // the clear colour below, as stored
constexpr int kEscape = 0x01;

platform::NullInputDevices* gDevices = nullptr;

std::unique_ptr<platform::InputDevices> MakeDevices()
{
    auto devices = std::make_unique<platform::NullInputDevices>();
    gDevices = devices.get();
    return devices;
}

// One engine on a real window for the whole suite: contexts are slow to make under Xvfb.
class GlGUITest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!std::getenv("DISPLAY"))
            return;
        Host = platform::CreateSdlWindowHost("GameWindow").release();
        if (!Host || !Host->CreateMainWindow("GameWindow", "GUI test", DisplaySettings::Width, DisplaySettings::Height))
            return;
        platform::SetInputDevicesFactory(&MakeDevices);
        platform::SetClockSource(&qwtest::TestClock());
        AudioSystem::SetLibraryFactory([] { return platform::CreateNullSoundLibrary(); });
        testing::internal::CaptureStdout();
        Started = Engine::Instance()->Init(*Host);
        testing::internal::GetCapturedStdout();
    }

    static void TearDownTestSuite()
    {
        Engine::Shutdown();
        platform::SetInputDevicesFactory(nullptr);
        platform::SetClockSource(nullptr);
        gDevices = nullptr;
        if (Host)
            Host->DestroyMainWindow();
        delete Host;
        Host = nullptr;
    }

    void SetUp() override
    {
        if (!Host || !Host->HasWindow())
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Started) << "no OpenGL 4.5 core device on this display";
        engine = Engine::Instance();
        // A fresh scene (unload, load) for every test: the GUI starts with the cursor alone.
        RequestSceneLoad("Assets\\Scenes\\NoSuchScene.scn");
        testing::internal::CaptureStdout();
        for (int i = 0; i < 3; ++i)
            RunFrame();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(engine->GUI.Elements().size(), 1u);
        Graphics::Device.ClearColour = {0.2f, 0.3f, 0.4f, 1.0f};
        // The render system's main pass binds the swap chain before the GUI pass; these frames
        // draw no scene, so the target is bound once here and stays bound.
        Graphics::Device.BindMainTarget();
        Gpu = Graphics::Device.Gpu();
        Gpu->TakeErrorCount();
        MoveMouse(1270, 710);
        std::filesystem::create_directories("TestOutput");
    }

    void TearDown() override
    {
        if (Gpu)
        {
            EXPECT_EQ(Gpu->TakeErrorCount(), 0u);
        }
        if (gDevices)
            gDevices->Keys[kEscape] = 0;
    }

    void RunFrame()
    {
        qwtest::TestClock().Advance(0.01);
        ASSERT_TRUE(engine->Frame());
        Frame.Rgba.clear();
    }

    void MoveMouse(int x, int y)
    {
        gDevices->CursorX = x;
        gDevices->CursorY = y;
    }

    Rgb Pixel(int x, int y)
    {
        if (Frame.Rgba.empty())
        {
            EXPECT_TRUE(Gpu->ReadBackFrame(Frame.Rgba, Frame.Width, Frame.Height));
        }
        if (x < 0 || y < 0 || x >= Frame.Width || y >= Frame.Height)
            return {-1, -1, -1};
        const uint8_t* p = &Frame.Rgba[(size_t(y) * size_t(Frame.Width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    void Save(const std::string& name)
    {
        Pixel(0, 0);
        qwtest::SaveFrame(Frame, name);
    }

    static platform::WindowHost* Host;
    static bool Started;
    Engine* engine = nullptr;
    platform::GpuDevice* Gpu = nullptr;
    platform::Image Frame;
};

platform::WindowHost* GlGUITest::Host = nullptr;
bool GlGUITest::Started = false;

TEST_F(GlGUITest, ImagesCoverTheirSizeAroundTheirCentreTopOfTheTextureAtTheTop)
{
    GUIImage* centre = engine->GUI.CreateImage();
    centre->SetTexture("Quadrants.png");
    centre->SetSize(Vec2(200.0f, 200.0f));
    centre->SetPosition(Vec2(640.0f, 360.0f));
    // A new image sits at (0, 0): only its lower right quarter is on screen.
    GUIImage* corner = engine->GUI.CreateImage();
    corner->SetTexture("Quadrants.png");
    RunFrame();
    Save("GUIImages");
    EXPECT_TRUE(Near(Pixel(590, 310), 255, 0, 0)) << Pixel(590, 310);
    EXPECT_TRUE(Near(Pixel(690, 310), 0, 255, 0)) << Pixel(690, 310);
    EXPECT_TRUE(Near(Pixel(590, 410), 0, 0, 255)) << Pixel(590, 410);
    EXPECT_TRUE(Near(Pixel(690, 410), 255, 255, 255)) << Pixel(690, 410);
    EXPECT_EQ(Pixel(538, 360), kBackground) << "200 pixels wide, no more";
    EXPECT_EQ(Pixel(640, 462), kBackground);
    EXPECT_TRUE(Near(Pixel(25, 25), 255, 255, 255)) << Pixel(25, 25);
    EXPECT_EQ(Pixel(55, 25), kBackground);
    EXPECT_EQ(Pixel(25, 55), kBackground);

    // Half transparent over the background, and hidden when invisible.
    centre->AddAlpha(-0.5f);
    corner->Visible = false;
    RunFrame();
    EXPECT_TRUE(Near(Pixel(690, 410), (255 + 51) / 2, (255 + 76) / 2, (255 + 102) / 2)) << Pixel(690, 410);
    EXPECT_EQ(Pixel(25, 25), kBackground);
}

TEST_F(GlGUITest, ButtonShowsItsHighlightWhileTheMouseIsOverIt)
{
    GUIButton* button = engine->GUI.CreateButton();
    button->SetTexture("Quadrants.png");
    button->SetSize(Vec2(100.0f, 60.0f));
    button->SetPosition(Vec2(300.0f, 300.0f));
    button->SetSpriteSheet(2, 2, 1); // the left half normal, the right half highlighted
    // What a menu page does with a two-frame sheet: step it on entering and on leaving.
    auto react = [&]
    {
        if (button->ButtonState == ButtonState::Entered || button->ButtonState == ButtonState::Left)
            button->NextFrame();
    };
    struct Step
    {
        int x, y;
        ButtonState state;
        Rgb look; // at the button's top left
    };
    const Rgb normal{255, 0, 0}, highlighted{0, 255, 0};
    const Step steps[] = {
        {100, 100, ButtonState::Outside, normal},     {330, 320, ButtonState::Entered, normal},
        {340, 310, ButtonState::Inside, highlighted}, {500, 500, ButtonState::Left, highlighted},
        {500, 500, ButtonState::Outside, normal},
    };
    int i = 0;
    for (const Step& s : steps)
    {
        MoveMouse(s.x, s.y);
        RunFrame();
        EXPECT_EQ(button->ButtonState, s.state) << "step " << i;
        EXPECT_TRUE(Near(Pixel(260, 280), s.look.r, s.look.g, s.look.b)) << "step " << i << " " << Pixel(260, 280);
        if (i == 2)
            Save("GUIButtonHover");
        react();
        ++i;
    }
    Save("GUIButtonNormal");
}

TEST_F(GlGUITest, TextTStandsUprightOnItsBaseline)
{
    const int32_t font = engine->Fonts.LoadFont("Assets\\Fonts\\TER_____.ttf");
    ASSERT_NE(font, FontLibrary::NoFont);
    GUIText* text = engine->GUI.CreateText(font);
    text->SetText("T");
    text->SetPosition(Vec2(1200.0f, 800.0f)); // half pixels: pen at (600, 400)
    RunFrame();
    Save("GUITextT");
    int left = 10000, right = -1, top = 10000, bottom = -1;
    for (int y = 370; y < 420; ++y)
        for (int x = 590; x < 640; ++x)
            if (Pixel(x, y).r > 170)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "nothing drawn";
    const int width = right - left + 1, height = bottom - top + 1;
    EXPECT_GT(height, width) << "a T is taller than wide";
    EXPECT_NEAR(bottom, 399, 1) << "standing on the baseline at y 400";
    const GlyphInfo& t = *engine->Fonts.GetGlyph(font, 'T');
    EXPECT_NEAR(left, 600 + int(t.Left), 1);
    EXPECT_NEAR(top, 400 - int(t.Top), 1);
    // The bar is at the top: the top row is lit across, the bottom row only at the stem.
    auto lit = [&](int y)
    {
        int n = 0;
        for (int x = left; x <= right; ++x)
            n += Pixel(x, y).r > 170;
        return n;
    };
    EXPECT_GE(lit(top + 1), width - 2);
    EXPECT_LT(lit(bottom - 1), width / 2);
}

TEST_F(GlGUITest, SoftwareCursorFollowsTheMouse)
{
    // Inside the arrow, 4 pixels right of and 10 below its tip.
    MoveMouse(400, 300);
    RunFrame();
    Save("GUICursorAt400x300");
    EXPECT_TRUE(Near(Pixel(404, 310), 255, 255, 255)) << Pixel(404, 310);
    EXPECT_EQ(Pixel(396, 296), kBackground);
    MoveMouse(800, 500);
    RunFrame();
    EXPECT_TRUE(Near(Pixel(804, 510), 255, 255, 255)) << Pixel(804, 510);
    EXPECT_EQ(Pixel(404, 310), kBackground) << "gone from where it was";

    // Hidden through the top entry's image, as cinematics do.
    engine->GUI.GetCursor()->Active = false;
    RunFrame();
    EXPECT_EQ(Pixel(804, 510), kBackground);
    engine->GUI.GetCursor()->Active = true;
}

// Opens the pause page on Escape while closed and closes it while open.
struct PauseListener final : EscapeListener
{
    PauseListener(MenuManager* menus, int32_t page, int* heard) : Menus(menus), Page(page), Heard(heard) {}
    void Invoke(int open) const override
    {
        ++*Heard;
        Menus->SetMenusOpen(open == 0);
        if (open == 0)
            Menus->PushMenu(Page);
    }
    Callback* Clone() const override { return new PauseListener(*this); }
    bool Equals(const Callback& other) const override { return dynamic_cast<const PauseListener*>(&other); }

    MenuManager* Menus;
    int32_t Page;
    int* Heard;
};

TEST_F(GlGUITest, EscapeOpensTheMenuItsItemRunsAndEscapeClosesIt)
{
    MenuManager& menus = engine->Menus;
    menus.SetMenusOpen(false);
    const int32_t page = menus.CreateMenu("Pause");
    GUIImage* panel = engine->GUI.CreateImage();
    panel->SetTexture("Quadrants.png");
    panel->SetPosition(Vec2(640.0f, 360.0f));
    int itemCalls = 0, heard = 0;
    menus.AddItem(page, panel, [&](GUIBase*) { ++itemCalls; });
    menus.SetEscapeListener("Test", PauseListener(&menus, page, &heard));
    menus.SetFlag(MenuFlag::EscapeEnabled, true);
    RunFrame();
    EXPECT_EQ(Pixel(600, 320), kBackground) << "items start hidden";

    gDevices->Keys[kEscape] = 0x80;
    RunFrame();
    RunFrame();
    EXPECT_EQ(heard, 1) << "once however long Escape is held";
    EXPECT_TRUE(panel->Active);
    EXPECT_EQ(itemCalls, 1) << "the item runs from the frame after it opened";
    EXPECT_TRUE(Near(Pixel(600, 320), 255, 0, 0)) << Pixel(600, 320);
    Save("GUIMenuOpen");

    gDevices->Keys[kEscape] = 0;
    RunFrame();
    gDevices->Keys[kEscape] = 0x80;
    RunFrame();
    EXPECT_EQ(heard, 2);
    EXPECT_FALSE(panel->Active);
    EXPECT_EQ(Pixel(600, 320), kBackground);
    EXPECT_EQ(itemCalls, 3);
    menus.SetFlag(MenuFlag::EscapeEnabled, false);
    menus.RemoveEscapeListener("Test");
}

} // namespace
