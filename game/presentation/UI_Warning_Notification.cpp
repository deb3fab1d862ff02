/*
 * Loads one texture per warning kind and keeps a single image that fades from full opacity to
 * nothing. Init has to run before Show has any effect, since Show needs both the image and the
 * texture slots. Show sets Fading, and Update works only while it is set and clears it when the
 * alpha runs out.
 */
#include "game/presentation/UI_Warning_Notification.h"

#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/components/Registration.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"

REGISTER_COMPONENT(UI_Warning_Notification);

void UI_Warning_Notification::Init()
{
    static constexpr const char* pictures[WarningKindCount] = {"UI_warning_coins.png", "UI_warning_weap.png"};
    // Starting at -1 leaves a failed load marked, so Show can turn that kind away.
    Textures.assign(WarningKindCount, -1);
    for (int32_t kind = 0; kind < WarningKindCount; ++kind)
    {
        int32_t slot = 0;
        if (Graphics::LoadTexture(pictures[kind], slot, TextureCache::Mode2D))
            Textures[size_t(kind)] = slot;
    }
    Image = new GUIImage();
    Engine::Instance()->GUI.Add(Image);
    Image->SetSize(Vec2(512.0f, 128.0f));
    Image->SetPosition(
        Vec2(0.5f * float(uint32_t(GameResolution::Width())), 0.3f * float(uint32_t(GameResolution::Height()))));
    Image->Active = false;
    Alpha = 0.0f;
    Fading = false;
}

void UI_Warning_Notification::Update(float dt)
{
    if (!Fading || !Image)
        return;
    // At the default rate of 2 and a dt of 0.1, alpha drops by 0.2 an update and the notice is
    // gone after about half a second.
    Alpha -= FadeOutRate * dt;
    Image->Colour.a = Alpha;
    if (Alpha <= 0.0f)
    {
        Fading = false;
        Image->Active = false;
    }
}

void UI_Warning_Notification::Show(int32_t kind)
{
    if (!Image || kind < 0 || size_t(kind) >= Textures.size() || Textures[size_t(kind)] < 0)
        return;
    // There is one image and no queue: a second warning during a fade replaces the first at once.
    Image->Texture = Textures[size_t(kind)];
    Image->Active = true;
    Alpha = 1.0f;
    Image->Colour.a = 1.0f;
    Fading = true;
}

void UI_Warning_Notification::BuildFields()
{
    using namespace FieldText;
    using C = UI_Warning_Notification;
    AddField(MakeFieldDescriptor<C>("FadeOutRate", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetFadeOutRate, &C::SetFadeOutRate));
}
