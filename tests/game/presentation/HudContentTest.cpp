// The generated menu and HUD pictures and the HUD scene: every picture the screens and panels
// name is there under its exact name (the file system tells case), button pictures are
// two-frame sheets side by side, and the scene's objects carry the HUD components.

#include "engine/core/objects/GameObject.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/MenuManager.h"
#include "engine/platform/assets/ImageFile.h"
#include "game/presentation/GameMenus.h"
#include "game/presentation/UI_CursorExtendedUI.h"
#include "game/presentation/UI_InteractionNotification.h"
#include "game/presentation/UI_Warning_Notification.h"
#include "tests/support/ScenarioHarness.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{

// Runs the harness on the HUD scene and checks the pictures on disk against what the code asks
// for. The first test takes texture names from the built menus, looks them up in a directory
// listing and decodes some to check their proportions. The second measures where the opaque pixels
// of the label pictures lie, and the third looks up scene objects and runs a frame. Picture paths
// are relative, so the working directory must hold Assets.
class HudContent : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        // Set ahead of the base SetUp, so the name is in place when the harness starts.
        FirstScene = "Assets\\Scenes\\hud_demo.scn";
        ScenarioHarness::SetUp();
    }
};

TEST_F(HudContent, EveryPictureTheScreensAndPanelsNameExistsUnderItsExactName)
{
    engine->Menus.SetMenusOpen(false);
    BuildGameMenus();
    std::set<std::string> sheets, pictures;
    for (const Menu& menu : engine->Menus.Menus())
        for (const MenuItem& item : menu.Items)
        {
            // The cast is unchecked, so this loop relies on each menu item's element being a
            // GUIImage.
            const auto* image = static_cast<const GUIImage*>(item.Element);
            (image->Animated ? sheets : pictures).insert(image->TextureName);
        }
    // Sets drop repeats, so 28 counts distinct names, before the HUD names join.
    EXPECT_EQ(sheets.size() + pictures.size(), 28u);
    for (const char* hud :
         {"UI_cursorEUI_Overlay.png", "UI_cursorEUI_healthBlip.png", "UI_HealthBar_WeapEnd.png",
          "UI_HealthBar_WeapMid.png", "UI_warning_coins.png", "UI_warning_weap.png", "UI_Interact.png"})
        pictures.insert(hud);

    // Set lookup compares names case by case, even on a file system that ignores case.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("Assets/Textures"))
        files.insert(entry.path().filename().string());
    for (const std::string& name : pictures)
        EXPECT_TRUE(files.count(name)) << name;
    for (const std::string& name : sheets)
    {
        ASSERT_TRUE(files.count(name)) << name;
        platform::Image image;
        ASSERT_TRUE(platform::LoadImageFile("Assets/Textures/" + name, image)) << name;
        // The expected ratio is about 6.54: a 556x85 sheet passes, a lone 278x85 frame gives 3.27
        // and fails.
        EXPECT_NEAR(double(image.Width) / image.Height, 2.0 * 278.0 / 85.0, 0.05) << name << ": two frames";
    }
    platform::Image blip;
    ASSERT_TRUE(platform::LoadImageFile("Assets/Textures/UI_cursorEUI_healthBlip.png", blip));
    EXPECT_NEAR(double(blip.Width) / blip.Height, 13.0 / 128.0, 0.01);
}

// The option rows' labels: letters of one height, starting at one left edge (each picture is
// placed so its left edge lines up with the others').
TEST_F(HudContent, TheOptionLabelsShareOneLetterSizeAndLeftEdge)
{
    struct Ink
    {
        // Inverted start bounds let the first opaque pixel replace all three.
        int Top = 1 << 20, Bottom = -1, Left = 1 << 20;
    };
    auto inkOf = [](const char* name)
    {
        platform::Image image;
        // EXPECT, since ASSERT cannot return from a lambda that yields a value.
        EXPECT_TRUE(platform::LoadImageFile(std::string("Assets/Textures/") + name, image)) << name;
        Ink ink;
        // Alpha is the fourth byte of each pixel: at width 100, pixel (2, 1) reads byte 411. Faint
        // edge pixels, at 128 or below, don't count as ink.
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x)
                if (image.Rgba[(size_t(y) * size_t(image.Width) + size_t(x)) * 4 + 3] > 128)
                {
                    ink.Top = std::min(ink.Top, y);
                    ink.Bottom = std::max(ink.Bottom, y);
                    ink.Left = std::min(ink.Left, x);
                }
        return ink;
    };
    const Ink music = inkOf("UI_Options_Music.png");
    for (const char* name : {"UI_Options_SoundEffects.png", "UI_options_fullscreen.png"})
    {
        const Ink other = inkOf(name);
        EXPECT_NEAR(other.Bottom - other.Top, music.Bottom - music.Top, 1) << name << ": the letters' height";
        EXPECT_NEAR(other.Left, music.Left, 3) << name << ": the text's left edge";
    }
}

TEST_F(HudContent, TheSceneCarriesTheHudOnTheTanksObjects)
{
    GameObject* gun = FindGameObject("GunEmplacSys");
    GameObject* tank = FindGameObject("TankPlayer");
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(tank, nullptr);
    EXPECT_NE(gun->Get<UI_CursorExtendedUI>(), nullptr);
    EXPECT_NE(gun->Get<UI_Warning_Notification>(), nullptr);
    EXPECT_NE(tank->Get<UI_InteractionNotification>(), nullptr);
    // A frame runs first, so Shown is read after an update.
    Step();
    EXPECT_TRUE(gun->Get<UI_CursorExtendedUI>()->Shown) << "no cinematic manager yet: shown";
}

} // namespace
