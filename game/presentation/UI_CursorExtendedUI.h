#pragma once
// The HUD ring that follows the mouse while a level is played, on the tank's "GunEmplacSys": a
// 128 x 128 frame (the overlay) centred on the cursor, eleven blips around it at 20-degree steps
// from 80 to 280 degrees, the first HealthBlips green and the next WeaponsHeld blue, and a strip
// of eight weapon-bar segments fixed near the top left, one lit per weapon. The player's code
// writes the two counters and sets NeedsRefresh; the next update redraws. The panel hides while
// the level is paused and while a cinematic plays.
//
// The images belong to the GUIManager and go when the scene unloads; the panel keeps plain
// pointers and never removes them.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Color.h"
#include "game/rules/Scenario.h"

#include <vector>

class GUIImage;

namespace ComponentNames
{
inline constexpr char UI_CursorExtendedUI[] = "UI_CursorExtendedUI";
}

class UI_CursorExtendedUI : public GameComponent<UI_CursorExtendedUI, ComponentNames::UI_CursorExtendedUI>
{
public:
    // Makes the images (overlay, then blip 0, segment 0, blip 1, segment 1, ... blip 7,
    // segment 7, blips 8 to 10), hides the ring when a cinematic is under way and subscribes the
    // three level-event handlers.
    void Init() override;
    // The active blips and the overlay to the mouse; then a waiting refresh, unless hidden by a
    // cinematic.
    void Update(float dt) override;
    void OnDestroy() override;

    // Blips and segments to match the counters; health first when the two exceed eleven.
    void RefreshBlips();

    // LEVEL_PAUSE, while the cinematic manager is Idle: "T" turns every image off, "F" the
    // overlay on with a refresh requested.
    void OnPauseEvent(const EventType& event);
    // LEVEL_EVENT_START "CineMgrPlay" while shown: ring and overlay off, hidden.
    void OnCinematicStart(const EventType& event);
    // LEVEL_EVENT_END "CineMgrIdle" while hidden: the overlay on, shown, a refresh requested.
    void OnCinematicEnd(const EventType& event);

    bool NeedsRefresh = false;
    int32_t MaxHealthBlips = 3;
    int32_t MaxWeaponBlips = 8;
    std::vector<GUIImage*> Blips;      // ring order
    std::vector<GUIImage*> WeaponBars; // left to right
    GUIImage* Overlay = nullptr;
    int32_t HealthBlips = 3;
    int32_t WeaponsHeld = 0;
    bool Shown = true;
    Color WeaponColour;
    Color HealthColour;
    ScenarioSubscription PauseSubscription;
    ScenarioSubscription CinematicStartSubscription;
    ScenarioSubscription CinematicEndSubscription;
};
