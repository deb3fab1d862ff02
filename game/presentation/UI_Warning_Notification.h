#pragma once
// The warning notice of the level screen, on the tank's "GunEmplacSys": one 512 x 128 image in
// the upper middle of the screen that shows the picture of a WarningKind at full opacity when
// Show is called and fades out at "FadeOutRate" per second. The wallet (not enough coins) and
// the weapon mount (no free slot) find it on their own object and call Show.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>
#include <vector>

class GUIImage;

namespace ComponentNames
{
inline constexpr char UI_Warning_Notification[] = "UI_Warning_Notification";
}

enum WarningKind : int32_t
{
    WarningNotEnoughCoins = 0, // "UI_warning_coins.png"
    WarningNoFreeSlot = 1,     // "UI_warning_weap.png"
    WarningKindCount = 2,
};

class UI_Warning_Notification : public GameComponent<UI_Warning_Notification, ComponentNames::UI_Warning_Notification>
{
public:
    // Loads the two pictures and makes the hidden image (512 x 128 at 0.5 W, 0.3 H, z-order 0,
    // no texture yet).
    void Init() override;
    // While fading: alpha -= FadeOutRate * dt; at 0 or below the image goes inactive. A rate of
    // 0 or less keeps a shown warning up for the rest of the scene.
    void Update(float dt) override;

    // Shows the picture of that kind at full alpha and (re)starts the fade. A kind outside
    // WarningKind, or one whose picture did not load, leaves the notice as it is.
    void Show(int32_t kind);

    // "FadeOutRate" after "Active".
    static void BuildFields();

    float GetFadeOutRate() const { return FadeOutRate; }
    void SetFadeOutRate(float rate) { FadeOutRate = rate; }

    float FadeOutRate = 2.0f;
    // The texture slot of each kind, -1 for one that failed to load. One slot per kind, so a
    // failed load never shifts a later picture onto an earlier kind.
    std::vector<int32_t> Textures;
    float Alpha = 0.0f;
    bool Fading = false;
    GUIImage* Image = nullptr;
};
