/*
 * Builds the game's menu screens from tables of elements and keeps the resulting menu indices.
 * BuildGameMenus runs one builder per screen; each passes its table to BuildScreen, directly or
 * through BuildConfirmation, which creates the elements, attaches them to a menu and lays them out
 * around the screen centre. The items are added with an empty MenuItemFunction, so what a click
 * does is not decided here. The engine must exist before a builder is called, because its instance
 * is used without a check.
 */
#include "game/presentation/GameMenus.h"

#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/MenuManager.h"

#include <initializer_list>

// Holds the indices in the order of the builders table below; a menu that could not be created
// leaves its negative value in its place.
std::vector<int32_t> GameMenuIndices;

namespace
{

// The kind decides both how an element is created and whether its texture is cut into frames.
enum class Kind
{
    Image,
    Button,  // the standard two-frame sheet: frame 0 normal, frame 1 highlighted
    TickBox, // a button without a sheet
};

// One element of a screen: offsets from the screen centre, full sizes, in game pixels.
struct ElementSpec
{
    // Names repeat between screens, such as "Background" or "Option", so a name identifies an
    // element only together with its menu.
    const char* Name;
    Kind Type;
    const char* Texture;
    float Width, Height;
    float Dx, Dy;
    int32_t ZOrder;
    // The default lets a table row leave the value out; only "FullscreenTick" gives its own.
    float Alpha = 1.0f;
};

int32_t BuildScreen(const char* menuName, std::initializer_list<ElementSpec> elements)
{
    Engine* engine = Engine::Instance();
    MenuManager& menus = engine->Menus;
    const int32_t menu = menus.CreateMenu(menuName);
    // Returning before the loop means that a failed menu leaves no stray elements in the GUI.
    if (menu < 0)
        return menu;
    // The resolution is read once per build, so elements already placed do not follow a later
    // change of it.
    const float cx = float(uint32_t(GameResolution::Width())) * 0.5f;
    const float cy = float(uint32_t(GameResolution::Height())) * 0.5f;
    for (const ElementSpec& spec : elements)
    {
        GUIImage* element = nullptr;
        if (spec.Type == Kind::Image)
        {
            element = new GUIImage();
            // An image is allocated here and then handed to the GUI, whereas a button comes from
            // the GUI itself.
            engine->GUI.Add(element);
        }
        else
            element = engine->GUI.CreateButton();
        menus.AddItem(menu, element, MenuItemFunction());
        element->SetName(spec.Name);
        element->SetSize(Vec2(spec.Width, spec.Height));
        // On a screen 1024 wide cx is 512, so an element with a Dx of -300 lands at x 212.
        element->SetPosition(Vec2(cx + spec.Dx, cy + spec.Dy));
        element->SetTexture(spec.Texture);
        element->ZOrder = spec.ZOrder;
        element->Colour.a = spec.Alpha;
        // Supplies the frames that ShowButtonHover switches between; a tick box is created as a
        // button too but keeps its whole texture.
        if (spec.Type == Kind::Button)
            element->SetSpriteSheet(2, 2, 1);
    }
    return menu;
}

// The confirmations differ only in the question image and its size. Their z-orders of 55 to 57 lie
// above the pause menu's 50 to 52, so a box can appear over that menu.
int32_t BuildConfirmation(const char* menuName, const char* question, float width, float height)
{
    return BuildScreen(menuName, {
                                     {"Background", Kind::Image, "UI_confirmationbox.png", 460, 466, 0, 0, 55},
                                     {"BackOverlay", Kind::Image, question, width, height, 0, -100, 56},
                                     {"Yes", Kind::Button, "UI_notification_yes.png", 278, 85, 0, 0, 57},
                                     {"No", Kind::Button, "UI_notification_no.png", 278, 85, 0, 100, 57},
                                 });
}

} // namespace

// Three buttons stand above two. The upper ones are 300 apart and 278 wide, leaving gaps of 22;
// the lower ones are 280 apart, leaving 2. This screen has no background element of its own.
int32_t CreateMainMenu()
{
    return BuildScreen("MainMenu", {
                                       {"StartGame", Kind::Button, "UI_mm_start.png", 278, 85, -300, 125, 52},
                                       {"Option", Kind::Button, "UI_pause_options.png", 278, 85, 0, 125, 52},
                                       {"Credits", Kind::Button, "UI_mm_credits.png", 278, 85, 300, 125, 52},
                                       {"HowToPlay", Kind::Button, "UI_mm_how2play.png", 278, 85, -140, 235, 52},
                                       {"Quit", Kind::Button, "UI_mm_quit.png", 278, 85, 140, 235, 52},
                                   });
}

int32_t CreateHowToPlayMenu()
{
    return BuildScreen("HowToPlayMenu", {{"Background", Kind::Image, "UI_HowToPlay.png", 642.75f, 642.75f, 0, 0, 55}});
}

// Each label's Dx is half its width minus 40, which lines up their left edges: 56 / 2 - 40 is -12,
// 132 / 2 - 40 is 26 and 101 / 2 - 40 is 10.5. A label with a new width needs a new Dx. No setting
// is read here: the music and sound ticks start visible and the fullscreen tick hidden.
int32_t CreateOptionMenu()
{
    // The ticks lie on their boxes one z-order above; they are shown and hidden by alpha only.
    return BuildScreen("OptionMenu",
                       {
                           {"Background", Kind::Image, "UI_OptionsOverlay.png", 460, 595, 0, 0, 55},
                           {"BgmTx", Kind::Image, "UI_Options_Music.png", 56, 30, -12, -160, 56},
                           {"Bgm", Kind::TickBox, "UI_TickBox.png", 28, 30, -76, -160, 56},
                           {"BgmTick", Kind::Image, "UI_Tick.png", 28, 30, -76, -160, 57},
                           {"SfxTx", Kind::Image, "UI_Options_SoundEffects.png", 132, 30, 26, -110, 56},
                           {"Sfx", Kind::TickBox, "UI_TickBox.png", 28, 30, -76, -110, 56},
                           {"SfxTick", Kind::Image, "UI_Tick.png", 28, 30, -76, -110, 57},
                           {"FullscreenTx", Kind::Image, "UI_options_fullscreen.png", 101, 30, 10.5f, -60, 56},
                           {"Fullscreen", Kind::TickBox, "UI_TickBox.png", 28, 30, -76, -60, 56},
                           {"FullscreenTick", Kind::Image, "UI_Tick.png", 28, 30, -76, -60, 57, 0.0f},
                           {"Back", Kind::Button, "UI_back.png", 278, 85, 0, 160, 56},
                       });
}

int32_t CreateCreditsMenu()
{
    return BuildScreen("CreditsMenu", {{"Background", Kind::Image, "UI_Credits.png", 1024, 720, 0, 0, 55}});
}

// The columns at -150 and 150 reach 289 from the centre with buttons 278 wide, inside the panel's
// half width of 310. Rows 105 apart leave 20 between buttons 85 high.
int32_t CreatePauseMenu()
{
    return BuildScreen("PauseMenu", {
                                        {"Background", Kind::Image, "UI_Pause_BG.png", 876, 674, 0, 0, 50},
                                        // The buttons in two columns of three on the titled panel,
                                        // all within the backdrop on a 1024-wide screen too.
                                        {"BackOverlay", Kind::Image, "UI_Pause_Overlay.png", 620, 450, 0, 0, 51},
                                        {"Resume", Kind::Button, "UI_pause_resume.png", 278, 85, -150, -80, 52},
                                        {"Restart", Kind::Button, "UI_pause_restart.png", 278, 85, -150, 25, 52},
                                        {"Option", Kind::Button, "UI_pause_options.png", 278, 85, -150, 130, 52},
                                        {"HowToPlay", Kind::Button, "UI_pause_howtoplay.png", 278, 85, 150, -80, 52},
                                        {"Return", Kind::Button, "UI_pause_mainmenu.png", 278, 85, 150, 25, 52},
                                        {"Quit", Kind::Button, "UI_pause_quit.png", 278, 85, 150, 130, 52},
                                    });
}

int32_t CreateConfirmRestart()
{
    return BuildConfirmation("ConfirmRestart", "UI_confirmationbox_restart.png", 332, 80);
}

int32_t CreateConfirmReturn()
{
    return BuildConfirmation("ConfirmReturn", "UI_confirmationbox_menu.png", 332, 80);
}

int32_t CreateConfirmQuit()
{
    return BuildConfirmation("ConfirmQuit", "UI_confirmationbox_quit.png", 332, 80);
}

// This question image is 111 by 30, while the other three are 332 by 80.
int32_t CreateConfirmQuitMain()
{
    return BuildConfirmation("ConfirmQuitMain", "UI_confirmationbox_quitmm.png", 111, 30);
}

void BuildGameMenus()
{
    using Builder = int32_t (*)();
    // The order fixes which screen each index means, so a new builder must go where users of
    // GameMenuIndices expect it. Raising GameMenuCount without adding an entry still compiles, but
    // leaves a null pointer that the loop would call.
    static constexpr Builder builders[GameMenuCount] = {
        &CreateMainMenu,       &CreateHowToPlayMenu, &CreateOptionMenu,  &CreateCreditsMenu,     &CreatePauseMenu,
        &CreateConfirmRestart, &CreateConfirmReturn, &CreateConfirmQuit, &CreateConfirmQuitMain,
    };
    GameMenuIndices.resize(GameMenuCount);
    for (int32_t i = 0; i < GameMenuCount; ++i)
        GameMenuIndices[size_t(i)] = builders[i]();
}
