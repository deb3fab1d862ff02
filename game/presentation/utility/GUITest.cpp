/*
 * Builds a fixed test screen once, in Init, and keeps no pointers to what it made.
 */
#include "game/presentation/utility/GUITest.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"

REGISTER_COMPONENT(GUITest);

void GUITest::Init()
{
    Engine* engine = Engine::Instance();
    const int32_t font = engine->Fonts.LoadFont("Assets\\Fonts\\TER_____.ttf");
    // Text creation can give null, so only the text is skipped then; the banner is still added.
    if (GUIText* text = engine->GUI.CreateText(font))
        text->SetPosition(Vec2(0.0f, 42.0f));
    auto* banner = new GUIImage();
    engine->GUI.Add(banner);
    banner->SetTexture("banner_tessaport.png");
    // Taken as the centre, this makes the banner span x from 330 to 950.
    banner->SetPosition(Vec2(640.0f, 250.0f));
    banner->SetSize(Vec2(620.0f, 341.0f));
}
