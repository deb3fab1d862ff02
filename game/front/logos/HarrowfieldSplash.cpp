/*
 * Plays a splash in stages: two logos slide together, a red one appears, black covers it, and a
 * second logo fades in, flickers, pauses and fades out before the next scene is requested. Init
 * creates the images, and Update runs the stages through flags, each stage clearing its own and
 * setting the next. The slide and the fades share FadeAmount, which therefore has to be back at 0
 * before another fade starts.
 */
#include "game/front/logos/HarrowfieldSplash.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"

REGISTER_COMPONENT(HarrowfieldSplash);

namespace
{

GUIImage* NewLogo(const char* texture, Vec2 size, Vec2 centre, float alpha, bool active)
{
    auto* image = new GUIImage();
    Engine::Instance()->GUI.Add(image);
    image->SetTexture(texture);
    image->SetSize(size);
    image->SetPosition(centre);
    image->Colour.a = alpha;
    image->Active = active;
    image->ZOrder = 0;
    return image;
}

} // namespace

void HarrowfieldSplash::Init()
{
    const float w = float(GameResolution::Width());
    const float h = float(GameResolution::Height());
    Centre = Vec2(w * 0.5f, h * 0.5f);
    const Vec2 logo(720.0f, 210.0f);
    const Vec2 second(600.0f, 628.0f);
    // The white logo starts just above the screen and the black one just below: 105 is half their
    // height of 210. Both have the same way to the centre, h / 2 + 105, which is 465 pixels for a
    // height of 720.
    WhiteLogo = NewLogo("hflogo_white.png", logo, Vec2(w * 0.5f, -105.0f), 1.0f, true);
    BlackLogo = NewLogo("hflogo_black.png", logo, Vec2(w * 0.5f, h + 105.0f), 1.0f, true);
    RedLogo = NewLogo("hflogo_red.png", logo, Centre, 0.0f, true);
    // All images share z-order 0, so the order of creation matters: the black one comes after the
    // red logo it has to cover and before the second logo and its lights.
    Fader = NewLogo("blackpixel.png", Vec2(w, h), Centre, 0.0f, true);
    Backlight = NewLogo("logo_gf_backlight.png", second, Centre, 1.0f, false);
    SecondLogo = NewLogo("logo_glimmerfox.png", second, Centre, 0.0f, true);
    Glow = NewLogo("logo_gfs_glow.png", second, Centre, 1.0f, false);
}

// One step of a fade-in, true in the update that reaches full alpha. At a FadeSpeed of 0.5 a stage
// takes 2 seconds.
bool HarrowfieldSplash::FadeStage(GUIImage* image, float dt)
{
    FadeAmount += FadeSpeed * dt;
    image->Colour.a = FadeAmount;
    return FadeAmount >= 1.0f;
}

void HarrowfieldSplash::Update(float dt)
{
    if (!WhiteLogo)
        return;
    const float w = float(GameResolution::Width());

    if (WhiteLogo->Position.y <= Centre.y && !RedIn)
    {
        // SlideStep is a speed that grows with time, and multiplying by dt again gives the
        // distance, so the logos accelerate towards each other.
        SlideStep += TranslationSpeed * SlideAccelerationScale * dt;
        const float step = SlideStep * dt;
        WhiteLogo->SetPosition(Vec2(w * 0.5f, WhiteLogo->Position.y + step));
        BlackLogo->SetPosition(Vec2(w * 0.5f, BlackLogo->Position.y - step));
        FadeAmount += FadeSpeed * dt;
        WhiteLogo->Colour.a = 1.0f - FadeAmount;
        BlackLogo->Colour.a = 1.0f - FadeAmount;
    }
    else if (WhiteLogo->Position.y > Centre.y && WhiteLogo->Active)
    {
        FadeAmount = 0.0f;
        WhiteLogo->Active = false;
        BlackLogo->Active = false;
        RedIn = true;
    }

    // These are separate tests, not an else chain, so a finished stage hands over within the same
    // update and the next one takes its first step with the same dt.
    if (RedIn && FadeStage(RedLogo, dt))
    {
        RedIn = false;
        FaderIn = true;
        FadeAmount = 0.0f;
    }
    if (FaderIn && FadeStage(Fader, dt))
    {
        FaderIn = false;
        SecondLogoIn = true;
        FadeAmount = 0.0f;
    }
    if (SecondLogoIn && FadeStage(SecondLogo, dt))
    {
        // FadeAmount stays at 1 or more from here until the pause ends.
        SecondLogoIn = false;
        Flicker = true;
    }
    if (Flicker)
    {
        // A count below 0 in the data would never reach 0; it ends the flicker like 0 does.
        if (FlickerTimes > 0)
        {
            FlickerElapsed += dt;
            if (FlickerElapsed >= FlickerTimer)
            {
                // The interval just passed is taken off before it is shortened, which keeps the
                // remainder. With a timer of 0.2, an offset of 0.05 and 3 times, the glow toggles
                // after 0.2, 0.15 and 0.1 seconds.
                FlickerElapsed -= FlickerTimer;
                FlickerTimer -= FlickerOffset;
                --FlickerTimes;
                Glow->Active = !Glow->Active;
            }
        }
        else
        {
            // Set outright, so the glow ends lit whether the number of toggles was odd or even.
            Glow->Active = true;
            Backlight->Active = true;
            Flicker = false;
            Pause = true;
        }
    }
    if (Pause)
    {
        PauseElapsed += dt;
        if (PauseElapsed >= PostLogoDelay)
        {
            // Without this the fade-out would begin with alpha at 0 or below and request the scene
            // at once.
            FadeAmount = 0.0f;
            Pause = false;
            FadeOut = true;
        }
    }
    if (FadeOut)
    {
        // Plain dt, not scaled by FadeSpeed, so this fade takes one second. The black image stays
        // opaque, so the logo and its lights fade to black.
        FadeAmount += dt;
        const float alpha = 1.0f - FadeAmount;
        SecondLogo->Colour.a = alpha;
        Glow->Colour.a = alpha;
        Backlight->Colour.a = alpha;
        if (FadeAmount >= 1.0f)
            Next.Request(LoadSceneName);
    }
}

// FlickerTimer and FlickerTimes are used up in place by the flicker, so their getters return the
// scene's values only until it starts.
void HarrowfieldSplash::BuildFields()
{
    using namespace FieldText;
    using T = HarrowfieldSplash;
    auto number = [](const char* name, float (T::*getter)() const, void (T::*setter)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, getter, setter)); };
    number("FadeSpeed", &T::GetFadeSpeed, &T::SetFadeSpeed);
    number("TranslationSpeed", &T::GetTranslationSpeed, &T::SetTranslationSpeed);
    number("FlickerTimer", &T::GetFlickerTimer, &T::SetFlickerTimer);
    number("FlickerOffset", &T::GetFlickerOffset, &T::SetFlickerOffset);
    AddField(MakeFieldDescriptor<T>("FlickerTimes", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetFlickerTimes, &T::SetFlickerTimes));
    number("PostLogoDelay", &T::GetPostLogoDelay, &T::SetPostLogoDelay);
    AddField(MakeFieldDescriptor<T>("LoadSceneName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetLoadSceneName, &T::SetLoadSceneName));
}
