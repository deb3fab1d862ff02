#pragma once
// A timed image without a scene change: it fades in, stays and fades out once, centred at a
// fraction of the screen.
//
// The image is made in Init, after the scene's fields are read, so a "TextureName" read from the
// scene is only stored until Play gives it to the image. An image that is not played at Init is
// kept hidden rather than left as a blank box.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec2.h"

#include <cstdint>
#include <string>

class GUIImage;

namespace ComponentNames
{
inline constexpr char FadeGUIImage[] = "FadeGUIImage";
}

enum class FadeImageState : int32_t
{
    Idle = 0,
    FadeIn = 1,
    Stay = 2,
    FadeOut = 3,
};

class FadeGUIImage : public GameComponent<FadeGUIImage, ComponentNames::FadeGUIImage>
{
public:
    void Init() override;
    void Update(float dt) override;

    // The texture, place and size onto the image, alpha 0, active; Idle with the fade-in time.
    void Play();

    // "TextureName", "RatioPosition", "Scale", "PlayOnAwake", "FadeInTime", "StayTime",
    // "FadeOutTime" after "Active".
    static void BuildFields();

    // While a fade runs the new name reaches the image at once.
    const std::string& GetTextureName() const { return TextureName; }
    void SetTextureName(const std::string& name);
    Vec2 GetRatioPosition() const { return RatioPosition; }
    void SetRatioPosition(Vec2 v) { RatioPosition = v; }
    Vec2 GetScale() const { return Scale; }
    void SetScale(Vec2 v) { Scale = v; }
    bool GetPlayOnAwake() const { return PlayOnAwake; }
    void SetPlayOnAwake(bool v) { PlayOnAwake = v; }
    float GetFadeInTime() const { return FadeInTime; }
    void SetFadeInTime(float v) { FadeInTime = v; }
    float GetStayTime() const { return StayTime; }
    void SetStayTime(float v) { StayTime = v; }
    float GetFadeOutTime() const { return FadeOutTime; }
    void SetFadeOutTime(float v) { FadeOutTime = v; }

    Vec2 RatioPosition;
    Vec2 Scale{32.0f, 32.0f};
    bool PlayOnAwake = true;
    float FadeInTime = 1.0f;
    float StayTime = 1.0f;
    float FadeOutTime = 1.0f;
    std::string TextureName;
    float Timer = 0.0f;
    GUIImage* Image = nullptr;
    FadeImageState State = FadeImageState::Idle;
};
