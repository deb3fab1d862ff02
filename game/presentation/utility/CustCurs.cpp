#include "game/presentation/utility/CustCurs.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/input/Input.h"
#include "engine/graphics/gui/GUIImage.h"

REGISTER_COMPONENT(CustCurs);

void CustCurs::Init()
{
    Image = new GUIImage();
    Engine::Instance()->GUI.Add(Image);
    Image->SetTexture("customcursor.png");
    Image->SetSize(Vec2(64.0f, 64.0f));
    if (Input::CursorShown)
        Input::SetCursorShown(false);
}

void CustCurs::Update(float)
{
    if (!Image)
        return;
    // Plus half the size: minus would put the whole picture up and to the left of the pointer.
    Image->SetPosition(Vec2(Input::GameMouseX + Image->Size.x * 0.5f, Input::GameMouseY + Image->Size.y * 0.5f));
}
