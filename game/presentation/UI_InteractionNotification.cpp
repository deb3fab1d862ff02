#include "game/presentation/UI_InteractionNotification.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/scenarios/CineMgr.h"

REGISTER_COMPONENT(UI_InteractionNotification);

void UI_InteractionNotification::Init()
{
    Image = new GUIImage();
    Engine::Instance()->GUI.Add(Image);
    Image->SetTexture("UI_Interact.png");
    Image->SetPosition(
        Vec2(0.5f * float(uint32_t(GameResolution::Width())), 0.85f * float(uint32_t(GameResolution::Height()))));
    Image->SetSize(Vec2(382.0f, 133.0f));
    Image->Colour.a = 0.0f;
    State = InteractionNoticeState::Hidden;
    SlideOffset = -0.5f * Image->Size.y;
    RestPosition = Image->Position;
}

void UI_InteractionNotification::Update(float dt)
{
    if (!Image)
        return;
    if (ContactCount <= 0)
        State = InteractionNoticeState::FadingOut;
    if (State == InteractionNoticeState::FadingIn)
    {
        Image->Move(Vec2(0.0f, SlideOffset * dt * FadeSpeed));
        Image->AddAlpha(FadeSpeed * dt);
        if (Image->Colour.a >= 1.0f)
        {
            State = InteractionNoticeState::Shown;
            Image->SetPosition(RestPosition + Vec2(0.0f, SlideOffset));
            Image->Colour.a = 1.0f;
        }
    }
    else if (State == InteractionNoticeState::FadingOut)
    {
        Image->Move(Vec2(0.0f, -SlideOffset * dt * FadeSpeed));
        Image->AddAlpha(-FadeSpeed * dt);
        if (Image->Colour.a <= 0.0f)
        {
            State = InteractionNoticeState::Hidden;
            Image->SetPosition(RestPosition);
            Image->Colour.a = 0.0f;
        }
    }
    ContactCount = 0;
}

void UI_InteractionNotification::OnCollisionEnter(Collision3D* other)
{
    if (!Qualifies(other))
        return;
    Restart();
    ++ContactCount;
    State = InteractionNoticeState::FadingIn;
}

void UI_InteractionNotification::OnCollisionStay(Collision3D* other)
{
    if (!Qualifies(other))
        return;
    if (State == InteractionNoticeState::Hidden)
    {
        Restart();
        State = InteractionNoticeState::FadingIn;
    }
    ++ContactCount;
}

bool UI_InteractionNotification::Qualifies(const Collision3D* other) const
{
    if (!other || !Image || CineMgr::Instance().State != CineMgrState::Idle)
        return false;
    return other->MaskLayer == 8 || other->MaskLayer == 13;
}

void UI_InteractionNotification::Restart()
{
    Image->SetPosition(RestPosition);
    Image->Colour.a = 0.0f;
}
