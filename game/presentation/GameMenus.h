#pragma once
// The nine menu screens of the game, laid out for the current game resolution. The builders
// only make and place the elements: every item starts with an empty function, and the main menu
// manager and the level manager bind behaviour afterwards by element name
// (MenuManager::SetItemCallback). Screens belong to the scene: the menu manager drops them at
// every unload, and each scene builds them again right after closing the menus, so every build
// gets the indices 0 to 8.

#include <cstdint>
#include <vector>

// The screens in build order; the index into GameMenuIndices.
enum GameMenu : int32_t
{
    MainMenu = 0,
    HowToPlayMenu = 1,
    OptionMenu = 2,
    CreditsMenu = 3,
    PauseMenu = 4,
    ConfirmRestart = 5,
    ConfirmReturn = 6,
    ConfirmQuit = 7,
    ConfirmQuitMain = 8,
};

inline constexpr int32_t GameMenuCount = 9;

// The menu-manager index of each screen, entry i for GameMenu i: empty until the first build,
// nine entries after it. A negative entry is a screen that was not made (the manager refused
// while its menus were open); openers and binders skip it.
extern std::vector<int32_t> GameMenuIndices;

// Calls the nine builders in GameMenu order and stores what each returns in its entry (the first
// call makes the entries, later ones overwrite them).
void BuildGameMenus();

// Each makes its screen's menu and elements, every element added as an item with an empty
// function right after it is made (which leaves it inactive), and returns the menu index; a
// negative index from MenuManager::CreateMenu is returned at once with nothing made.
int32_t CreateMainMenu();
int32_t CreateHowToPlayMenu();
int32_t CreateOptionMenu();
int32_t CreateCreditsMenu();
int32_t CreatePauseMenu();
int32_t CreateConfirmRestart();
int32_t CreateConfirmReturn();
int32_t CreateConfirmQuit();
int32_t CreateConfirmQuitMain();
