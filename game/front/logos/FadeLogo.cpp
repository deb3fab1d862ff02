/*
 * Runs a logo image through fade-in, hold and fade-out, then requests the next scene. The
 * constructor creates the image so that the field setters have something to write to; Init then
 * turns the fade times that were read into rates per second. Update changes the image's alpha
 * directly, and that alpha, not a timer, decides when a fade is over.
 */
#include "game/front/logos/FadeLogo.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/input/Input.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"

#include <algorithm>

REGISTER_COMPONENT(FadeLogo);

namespace
{

constexpr int kEscape = 1;

// Turns a fade time into alpha per second: 0.5 s gives 2. Times up to 0.016 s, including 0 and
// negative ones, get the instant rate, so there is no division by zero.
float RateFor(float seconds)
{
    return seconds > 0.016f ? 1.0f / seconds : FadeLogo::InstantRate;
}

} // namespace

FadeLogo::FadeLogo()
{
    Image = new GUIImage();
    Engine::Instance()->GUI.Add(Image);
    Image->SetPosition(Vec2(float(GameResolution::Width()) * 0.5f, float(GameResolution::Height()) * 0.5f));
    Image->SetSize(Vec2(100.0f, 100.0f));
    Image->Colour.a = 1.0f;
}

void FadeLogo::Init()
{
    Image->Colour.a = 0.0f;
    // Worked out once, here: changing a fade time later doesn't alter the rates in use.
    FadeInRate = RateFor(FadeInTime);
    FadeOutRate = RateFor(FadeOutTime);
}

void FadeLogo::Update(float dt)
{
    // Alpha is left alone, so the fade-out starts from its present value: at 0.4 with a rate of 2
    // it takes 0.2 s. Pressed while alpha is still 0, it leads to the scene request in this same
    // update.
    if (Input::WasKeyPressed(kEscape))
        State = FadeLogoState::FadeOut;
    // A reference, so the steps below write straight to the image.
    float& alpha = Image->Colour.a;
    switch (State)
    {
    case FadeLogoState::FadeIn:
        // Held at 1: an instant rate would leave it far above, and the fade-out would then
        // take ages to come down from there.
        if (alpha < 1.0f)
            alpha = std::min(alpha + FadeInRate * dt, 1.0f);
        else
            State = FadeLogoState::Still;
        break;
    case FadeLogoState::Still:
        // Uses up the field itself, so GetStillTime returns what is left of the hold.
        StillTime -= dt;
        if (StillTime < 0.0f)
            State = FadeLogoState::FadeOut;
        break;
    case FadeLogoState::FadeOut:
        // Clamped at 0, and the request waits for the update after alpha gets there. From then on
        // it is repeated on each update, so Request has to cope with repeated calls.
        if (alpha > 0.0f)
            alpha = std::max(alpha - FadeOutRate * dt, 0.0f);
        else
            Next.Request(NextSceneName);
        break;
    }
}

Vec2 FadeLogo::GetPosition() const
{
    return Image->Position;
}

// Goes to the image and not to a field here, so it relies on the image made in the constructor.
void FadeLogo::SetPosition(Vec2 position)
{
    Image->SetPosition(position);
}

Vec2 FadeLogo::GetScale() const
{
    return Image->Size;
}

void FadeLogo::SetScale(Vec2 size)
{
    Image->SetSize(size);
}

void FadeLogo::SetTextureName(const std::string& name)
{
    TextureName = name;
    Image->SetTexture(name);
}

void FadeLogo::BuildFields()
{
    using namespace FieldText;
    using T = FadeLogo;
    auto number = [](const char* name, float (T::*getter)() const, void (T::*setter)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, getter, setter)); };
    auto pair = [](const char* name, Vec2 (T::*getter)() const, void (T::*setter)(Vec2))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Vec2, &Vec2ToText<T>, &Vec2ByValueFromText<T>, getter, setter)); };
    // Used for both strings; the setter of TextureName also loads the texture while the fields are
    // being read.
    auto text = [](const char* name, const std::string& (T::*getter)() const, void (T::*setter)(const std::string&))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &StringToText<T>, &StringFromText<T>, getter, setter)); };
    number("FadeInTime", &T::GetFadeInTime, &T::SetFadeInTime);
    number("StillTime", &T::GetStillTime, &T::SetStillTime);
    number("FadeOutTime", &T::GetFadeOutTime, &T::SetFadeOutTime);
    pair("Position", &T::GetPosition, &T::SetPosition);
    pair("Scale", &T::GetScale, &T::SetScale);
    text("TextureName", &T::GetTextureName, &T::SetTextureName);
    text("NextSceneName", &T::GetNextSceneName, &T::SetNextSceneName);
}
