#pragma once
// The opening logo sequence: two logos slide in from above and below while they fade, a red logo
// fades in where they meet, the screen goes black over it, a second logo fades in and its glow
// flickers faster and faster, then after a pause the second logo fades out and the next scene
// loads. The stages follow each other within one update, so one can end and the next begin in
// the same frame.
//
// The slide is integrated per second (a speed that grows by an acceleration), so it takes the
// same 1.3 s at any frame rate; stepping a per-update step would take about 14 s at 60 frames a
// second and longer the slower the machine.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec2.h"
#include "game/front/logos/SceneRequest.h"

#include <cstdint>
#include <string>

class GUIImage;

namespace ComponentNames
{
inline constexpr char HarrowfieldSplash[] = "HarrowfieldSplash";
}

class HarrowfieldSplash : public GameComponent<HarrowfieldSplash, ComponentNames::HarrowfieldSplash>
{
public:
    // Slide acceleration in pixels per second squared for each unit of "TranslationSpeed": the
    // default 0.08 brings the logos the 465 pixels to the centre in about 1.3 s.
    static constexpr float SlideAccelerationScale = 7000.0f;

    // The seven images, all z-order 0, in drawing order.
    void Init() override;
    void Update(float dt) override;

    // "FadeSpeed", "TranslationSpeed", "FlickerTimer", "FlickerOffset", "FlickerTimes",
    // "PostLogoDelay", "LoadSceneName" after "Active".
    static void BuildFields();

    float GetFadeSpeed() const { return FadeSpeed; }
    void SetFadeSpeed(float v) { FadeSpeed = v; }
    float GetTranslationSpeed() const { return TranslationSpeed; }
    void SetTranslationSpeed(float v) { TranslationSpeed = v; }
    float GetFlickerTimer() const { return FlickerTimer; }
    void SetFlickerTimer(float v) { FlickerTimer = v; }
    float GetFlickerOffset() const { return FlickerOffset; }
    void SetFlickerOffset(float v) { FlickerOffset = v; }
    int32_t GetFlickerTimes() const { return FlickerTimes; }
    void SetFlickerTimes(int32_t v) { FlickerTimes = v; }
    float GetPostLogoDelay() const { return PostLogoDelay; }
    void SetPostLogoDelay(float v) { PostLogoDelay = v; }
    const std::string& GetLoadSceneName() const { return LoadSceneName; }
    void SetLoadSceneName(const std::string& v) { LoadSceneName = v; }

    float FadeSpeed = 0.75f;
    float TranslationSpeed = 0.08f;
    float SlideStep = 0.0f; // the slide's speed, pixels per second
    Vec2 Centre;
    float FadeAmount = 0.0f;
    bool RedIn = false;
    bool FaderIn = false;
    bool SecondLogoIn = false;
    bool Flicker = false;
    bool Pause = false;
    bool FadeOut = false;
    float FlickerTimer = 0.25f;
    float FlickerOffset = 0.01f;
    float FlickerElapsed = 0.0f;
    int32_t FlickerTimes = 14; // toggles left; a count of 0 or less ends the flicker
    float PostLogoDelay = 1.2f;
    float PauseElapsed = 0.0f;
    GUIImage* WhiteLogo = nullptr;
    GUIImage* BlackLogo = nullptr;
    GUIImage* RedLogo = nullptr;
    GUIImage* Fader = nullptr;
    GUIImage* SecondLogo = nullptr;
    GUIImage* Glow = nullptr;
    GUIImage* Backlight = nullptr;
    std::string LoadSceneName;

private:
    // One fade-in stage on the image; true in the update it reaches full alpha.
    bool FadeStage(GUIImage* image, float dt);

    LogoSceneRequest Next;
};
