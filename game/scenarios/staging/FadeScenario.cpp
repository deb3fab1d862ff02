/*
 * Makes a fade from one screen-sized white image tinted with ScreenColor. Begin shows it at the
 * alpha for the starting Timer, and Update moves Timer on, sets the alpha through FadeRatio and
 * ends the scenario at Duration. The UI subscription only switches the cover's Active flag, so
 * showing or hiding it leaves the timing alone.
 */
#include "game/scenarios/staging/FadeScenario.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"

REGISTER_COMPONENT(FadeScenario);

void FadeScenario::OnInit()
{
    const float w = float(GameResolution::Width()), h = float(GameResolution::Height());
    Cover = new GUIImage();
    Engine::Instance()->GUI.Add(Cover);
    Cover->TextureName = "WhitePx.png";
    Graphics::LoadTexture("WhitePx.png", Cover->Texture, TextureCache::Mode2D);
    Cover->SetPosition(Vec2(w / 2.0f, h / 2.0f));
    Cover->SetSize(Vec2(w, h));
    Cover->Active = false;

    UI.Reset(MakeCallbackCell<FadeScenario>(this, &FadeScenario::OnUIEvent));
    UI.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
    if (IsTriggered)
        Begin();
}

float FadeScenario::FadeRatio(float t) const
{
    // With Duration 2 and t 0.5 the ratio is 0.25, or 0.75 fading out. The test also avoids a
    // division by zero.
    const float in = Duration > 0.0f ? t / Duration : 1.0f;
    return FadeOut ? 1.0f - in : in;
}

void FadeScenario::Begin()
{
    if (!Cover)
        return;
    // A starting Timer of 3 with Duration 2 would otherwise give a ratio of 1.5, outside 0 to 1.
    if (Timer > Duration)
        Timer = Duration;
    Cover->Colour = ScreenColor;
    Cover->Colour.a = ScreenColor.a * FadeRatio(Timer);
    Cover->ZOrder = ZOrder;
    Cover->Active = true;
}

void FadeScenario::Update(float dt)
{
    if (!IsTriggered || !Cover)
        return;
    Timer += dt;
    if (Timer > Duration)
        Timer = Duration;
    Cover->Colour.a = ScreenColor.a * FadeRatio(Timer);
    // The exact comparison works because the clamp above assigns Duration itself to Timer. A
    // Duration of 0 ends on the first Update.
    if (Timer == Duration)
        EndScenario();
}

void FadeScenario::OnUIEvent(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!name || !Cover)
        return;
    if (*name == ShowUIId)
        Cover->Active = true;
    else if (*name == HideUIId)
        Cover->Active = false;
}

void FadeScenario::BuildFields()
{
    using T = FadeScenario;
    AddIsTriggeredField();
    BoolMember<&T::FadeOut>("FadeOut");
    AddFloatField("Duration", &T::GetDuration, &T::SetDuration);
    AddFloatField("Timer", &T::GetTimer, &T::SetTimer);
    IntMember<&T::ZOrder>("ZOrder");
    AddField(MakeFieldDescriptor<T>("Screen Color", FieldKind::Color, &FieldText::ColorToText<T>,
                                    &FieldText::ColorByValueFromText<T>, &T::GetScreenColor, &T::SetScreenColor));
    TextMember<&T::ShowUIId>("ShowUIId");
    TextMember<&T::HideUIId>("HideUIId");
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
