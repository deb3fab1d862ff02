/*
 * Init creates the number and its frame and copies StartTime into Remaining; Update then counts
 * Remaining down and rewrites the number each frame until the time is nearly gone.
 */
#include "game/scenarios/narrative/GUI_Timer.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"

#include <cstdio>
#include <sstream>

REGISTER_COMPONENT(GUI_Timer);

std::string GUI_Timer::RemainingText(float seconds)
{
    std::ostringstream out;
    // The precision counts significant digits, not decimals: 39.456 gives "39.5", 12.04 gives "12"
    // and 0.456 gives "0.46".
    out.precision(seconds > 1.0f ? 3 : 2);
    out << seconds;
    return out.str();
}

void GUI_Timer::Init()
{
    Engine& engine = *Engine::Instance();
    const float w = float(GameResolution::Width()), h = float(GameResolution::Height());
    Text = engine.GUI.CreateText(engine.Fonts.LoadFont("Assets\\Fonts\\TER_____.ttf"));
    // The countdown runs on this copy, so setting StartTime afterwards does not alter a count in
    // progress.
    Remaining = StartTime;
    char start[64];
    std::snprintf(start, sizeof start, "%f", double(StartTime));
    Text->SetText(start);
    Text->SetPosition(Vec2(w - 20.0f, 0.5f * h));
    Text->ZOrder = 2;
    Image = new GUIImage();
    engine.GUI.Add(Image);
    Image->SetTexture("UI_TimerOverlay.png");
    Image->SetSize(Vec2(128.0f, 128.0f));
    Image->SetPosition(Vec2(0.5f * w, 0.25f * h));
    Image->ZOrder = 1;
}

void GUI_Timer::Update(float dt)
{
    // Both pointers are null until Init has run, and no time is counted before then.
    if (!Text || !Image)
        return;
    Remaining -= dt;
    // The GUI objects are only hidden here, not destroyed; clearing Active marks the component
    // itself as stopped.
    if (Remaining < 0.1f)
    {
        Text->Active = false;
        Image->Active = false;
        Active = 0;
        return;
    }
    Text->SetText(RemainingText(Remaining));
}

void GUI_Timer::BuildFields()
{
    using namespace FieldText;
    using C = GUI_Timer;
    AddField(MakeFieldDescriptor<C>("StartTime", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetStartTime, &C::SetStartTime));
}
