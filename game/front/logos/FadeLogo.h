#pragma once
// One logo screen: the image fades in, holds, fades out, then the next scene loads. Escape
// pressed within the scene jumps to the fade-out from wherever the fade stands.
//
// The image is made with the component, before the scene's field values are read, so that
// "Position", "Scale" and "TextureName" go straight onto it; the GUI owns it.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec2.h"
#include "game/front/logos/SceneRequest.h"

#include <cstdint>
#include <string>

class GUIImage;

namespace ComponentNames
{
inline constexpr char FadeLogo[] = "FadeLogo";
}

enum class FadeLogoState : int32_t
{
    FadeIn = 0,
    Still = 1,
    FadeOut = 2,
};

class FadeLogo : public GameComponent<FadeLogo, ComponentNames::FadeLogo>
{
public:
    // A rate for a fade time of one frame or less: the fade is done in one update.
    static constexpr float InstantRate = 9999999.0f;

    // The image at the screen centre, 100 x 100, alpha 1, added to the running scene's GUI.
    FadeLogo();

    // Alpha 0 and the two rates.
    void Init() override;
    void Update(float dt) override;

    // "FadeInTime", "StillTime", "FadeOutTime", "Position", "Scale", "TextureName",
    // "NextSceneName" after "Active".
    static void BuildFields();

    float GetFadeInTime() const { return FadeInTime; }
    void SetFadeInTime(float v) { FadeInTime = v; }
    float GetStillTime() const { return StillTime; }
    void SetStillTime(float v) { StillTime = v; }
    float GetFadeOutTime() const { return FadeOutTime; }
    void SetFadeOutTime(float v) { FadeOutTime = v; }
    // The image's centre and size, read and written on the image itself.
    Vec2 GetPosition() const;
    void SetPosition(Vec2 position);
    Vec2 GetScale() const;
    void SetScale(Vec2 size);
    // Stores the name and gives it to the image; an empty name loads nothing.
    const std::string& GetTextureName() const { return TextureName; }
    void SetTextureName(const std::string& name);
    const std::string& GetNextSceneName() const { return NextSceneName; }
    void SetNextSceneName(const std::string& v) { NextSceneName = v; }

    GUIImage* Image = nullptr;
    std::string TextureName;
    std::string NextSceneName;
    float FadeInTime = 1.0f;
    float StillTime = 1.0f; // counts down in place during the hold
    float FadeOutTime = 1.0f;
    float FadeInRate = 0.0f;
    float FadeOutRate = 0.0f;
    FadeLogoState State = FadeLogoState::FadeIn;

private:
    LogoSceneRequest Next;
};
