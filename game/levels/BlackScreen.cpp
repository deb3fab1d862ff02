#include "game/levels/BlackScreen.h"

#include "engine/app/Engine.h"
#include "engine/graphics/gui/GUIImage.h"

#include <algorithm>

void BlackScreen::Create(float alpha)
{
    Picture = Engine::Instance()->GUI.CreateImage();
    Picture->SetTexture("blackpixel.png");
    Picture->SetPosition({640.0f, 360.0f});
    Picture->SetSize({1280.0f, 720.0f});
    Picture->ZOrder = 0;
    Index = Picture->Index;
    SetAlpha(alpha);
}

void BlackScreen::SetAlpha(float alpha)
{
    if (GUIImage* image = Image())
        image->Colour.a = std::clamp(alpha, 0.0f, 1.0f);
}

GUIImage* BlackScreen::Image() const
{
    if (!Picture || Engine::Instance()->GUI.Element(Index) != Picture)
        return nullptr;
    return Picture;
}
