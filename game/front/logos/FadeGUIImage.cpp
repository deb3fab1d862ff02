/*
 * Plays one image through fade-in, stay and fade-out on a single countdown. Init creates the image
 * and hands it to the GUI, then either hides it or calls Play and starts the fade. Play copies the
 * stored fields onto the image, and Update moves State and alpha along until the image is hidden
 * again.
 */
#include "game/front/logos/FadeGUIImage.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"

REGISTER_COMPONENT(FadeGUIImage);

void FadeGUIImage::Init()
{
    Image = new GUIImage();
    Engine::Instance()->GUI.Add(Image);
    if (!PlayOnAwake)
    {
        // Play, which would set the texture and place, hasn't run for this image.
        Image->Active = false;
        return;
    }
    Play();
    // Has to follow Play, which leaves State at Idle; in Idle, Update changes neither alpha nor
    // state.
    State = FadeImageState::FadeIn;
    Timer = FadeInTime;
}

void FadeGUIImage::Play()
{
    if (!Image)
        return;
    Image->SetTexture(TextureName);
    Image->SetPosition(Vec2(float(GameResolution::Width()) * RatioPosition.x,
                            float(GameResolution::Height()) * RatioPosition.y));
    Image->SetSize(Scale);
    // Made transparent before it is activated, so a replay doesn't flash the alpha left by the
    // last fade.
    Image->Colour.a = 0.0f;
    Image->Active = true;
    State = FadeImageState::Idle;
    Timer = FadeInTime;
}

void FadeGUIImage::Update(float dt)
{
    if (!Image)
        return;
    // Counts down in every state. Each change of phase assigns a fresh time, so the overshoot of
    // the last frame is not carried over.
    Timer -= dt;
    switch (State)
    {
    case FadeImageState::FadeIn:
        if (Timer <= 0.0f)
        {
            Timer = StayTime;
            State = FadeImageState::Stay;
            Image->Colour.a = 1.0f;
        }
        else
            Image->Colour.a = 1.0f - Timer / FadeInTime;
        // With a FadeInTime of 2 and 0.5 left on the timer, alpha is 1 - 0.25 = 0.75. A time of 0
        // takes the branch above and never divides.
        break;
    case FadeImageState::Stay:
        if (Timer <= 0.0f)
        {
            Timer = FadeOutTime;
            State = FadeImageState::FadeOut;
        }
        break;
    case FadeImageState::FadeOut:
        if (Timer <= 0.0f)
        {
            State = FadeImageState::Idle;
            // Alpha keeps its last small value here; hiding the image is what removes the
            // remainder.
            Image->Active = false;
        }
        else
            Image->Colour.a = Timer / FadeOutTime;
        break;
    case FadeImageState::Idle: break;
    }
}

void FadeGUIImage::SetTextureName(const std::string& name)
{
    TextureName = name;
    // Read from the scene before Init there is no image yet.
    if (Image && State != FadeImageState::Idle)
        Image->SetTexture(name);
}

void FadeGUIImage::BuildFields()
{
    using namespace FieldText;
    using T = FadeGUIImage;
    // The ByValue converters go with setters that take their argument by value; a setter taking a
    // const reference needs the plain one, as TextureName does.
    auto number = [](const char* name, float (T::*getter)() const, void (T::*setter)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, getter, setter)); };
    auto pair = [](const char* name, Vec2 (T::*getter)() const, void (T::*setter)(Vec2))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Vec2, &Vec2ToText<T>, &Vec2ByValueFromText<T>, getter, setter)); };
    AddField(MakeFieldDescriptor<T>("TextureName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetTextureName, &T::SetTextureName));
    pair("RatioPosition", &T::GetRatioPosition, &T::SetRatioPosition);
    pair("Scale", &T::GetScale, &T::SetScale);
    AddField(MakeFieldDescriptor<T>("PlayOnAwake", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>,
                                    &T::GetPlayOnAwake, &T::SetPlayOnAwake));
    number("FadeInTime", &T::GetFadeInTime, &T::SetFadeInTime);
    number("StayTime", &T::GetStayTime, &T::SetStayTime);
    number("FadeOutTime", &T::GetFadeOutTime, &T::SetFadeOutTime);
}
