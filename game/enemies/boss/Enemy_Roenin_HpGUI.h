#pragma once
// The boss's health bar on the screen: a plain bar that shortens from its right end and shifts
// from "HpStartColor" toward "HpEndColor" as the boss's "Health" falls (and back as it is
// healed), a frame around it and the boss's icon at its left, which shakes sideways for a moment
// at every hit. It follows the health value itself, so every writer of "Health" shows on it.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Color.h"
#include "engine/base/math/Vec2.h"

namespace ComponentNames
{
inline constexpr char Enemy_Roenin_HpGUI[] = "Enemy_Roenin_HpGUI";
}

class GUIImage;

class Enemy_Roenin_HpGUI : public GameComponent<Enemy_Roenin_HpGUI, ComponentNames::Enemy_Roenin_HpGUI>
{
public:
    // The art is drawn for a bar of this size; the frame and the icon scale with "Scale".
    static constexpr float ArtBarWidth = 660.0f;
    static constexpr float ArtBarHeight = 40.0f;

    // Adds the bar, the frame (z-order 2) and the icon (z-order 3) to the GUI; the steps per
    // point of health follow from the full health. Without a GenericHealth the bar never moves.
    void Init() override;
    void Update(float dt) override;
    void UpdateShake(float dt);

    // "Position", "Scale", "HpStartColor", "HpEndColor", "ShakeMag", "ShakeSpeed",
    // "ShakeDuration" after "Active".
    static void BuildFields();

    Vec2 GetPosition() const { return Position; }
    void SetPosition(Vec2 v) { Position = v; }
    Vec2 GetScale() const { return Scale; }
    void SetScale(Vec2 v) { Scale = v; }
    Color GetHpStartColor() const { return HpStartColor; }
    void SetHpStartColor(Color c) { HpStartColor = c; }
    Color GetHpEndColor() const { return HpEndColor; }
    void SetHpEndColor(Color c) { HpEndColor = c; }
    float GetShakeMag() const { return ShakeMag; }
    void SetShakeMag(float v);
    float GetShakeSpeed() const { return ShakeSpeed; }
    void SetShakeSpeed(float v) { ShakeSpeed = v; }
    float GetShakeDuration() const { return ShakeDuration; }
    void SetShakeDuration(float v);

    Vec2 Position{400.0f, 200.0f};
    Vec2 Scale{200.0f, 40.0f};
    Color HpStartColor{0.0f, 1.0f, 0.0f, 1.0f};
    Color HpEndColor{1.0f, 0.0f, 0.0f, 1.0f};
    float ShakeMag = 2.5f;
    float ShakeSpeed = 60.0f;
    float ShakeDuration = 0.25f;

    CompHandle<CustomComponent> Health;
    float PreviousHealth = 0.0f;
    GUIImage* Bar = nullptr; // the three are the GUIManager's
    GUIImage* Overlay = nullptr;
    GUIImage* Icon = nullptr;
    Color ColourStep;
    float WidthStep = 0.0f;
    float CentreStep = 0.0f;
    Vec2 IconRest;
    Vec2 ShakePosition;
    float ShakeAmplitude = 0.0f;
    float AmplitudeDecay = 0.0f;
    float ShakeTimer = 1.0f;

private:
    void RecomputeDecay();
};
