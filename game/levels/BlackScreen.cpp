/*
 * Keeps the picture both as a pointer and as its GUI index, and compares the two before each later
 * write. Until Create has run, SetAlpha has no effect.
 */
#include "game/levels/BlackScreen.h"

#include "engine/app/Engine.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"

#include <algorithm>

void BlackScreen::Create(float alpha)
{
    Picture = Engine::Instance()->GUI.CreateImage();
    Picture->SetTexture("blackpixel.png");
    // The whole view, whatever the game resolution's shape.
    const float w = float(GameResolution::Width()), h = float(GameResolution::Height());
    Picture->SetPosition({0.5f * w, 0.5f * h});
    Picture->SetSize({w, h});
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
    // The stored pointer is only compared, not followed, so the test holds even after the GUI has
    // destroyed the picture.
    if (!Picture || Engine::Instance()->GUI.Element(Index) != Picture)
        return nullptr;
    return Picture;
}
