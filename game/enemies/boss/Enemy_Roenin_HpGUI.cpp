/*
 * Turns changes in a health value into a moving, recoloured bar and a shaking icon. Init takes the
 * health it finds as full and derives how much width, centre and colour change per point. Update
 * compares the health with the value of the previous frame and applies those steps to the
 * difference, so the bar is adjusted by increments and not recomputed. Damage also restarts the
 * shake, which runs on its own timer. The layout and colour fields must be set before Init, since
 * the steps are worked out from them once.
 */
#include "game/enemies/boss/Enemy_Roenin_HpGUI.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/rules/GenericHealth.h"

#include <cmath>

REGISTER_COMPONENT(Enemy_Roenin_HpGUI);

namespace
{
// A hit smaller than this moves the bar without a shake.
constexpr float ShakeThreshold = 1.1920929e-7f;

GUIImage* AddImage(const char* texture, Vec2 size, Vec2 position, int32_t zOrder)
{
    auto* image = new GUIImage();
    if (Engine* engine = Engine::Instance())
        engine->GUI.Add(image);
    image->SetTexture(texture);
    image->SetSize(size);
    image->SetPosition(position);
    image->ZOrder = zOrder;
    return image;
}
} // namespace

void Enemy_Roenin_HpGUI::Init()
{
    const GameObject* owner = GetOwner();
    const auto* health = owner ? owner->Get<GenericHealth>() : nullptr;
    Health = CompHandle<CustomComponent>(health);
    // Whatever the health is at this moment counts as full, so it has to be filled in before this
    // runs.
    const float full = health ? health->Health : 0.0f;
    PreviousHealth = full;
    Bar = AddImage("WhitePx.png", Scale, Position, 0);
    Bar->Colour = HpStartColor;
    // The frame keeps its proportion to the bar art: the default 200 by 40 bar gets a frame of
    // about 222.3 by 74.1.
    Overlay = AddImage("UI_Boss_HpOverlay.png",
                       Vec2(Scale.x / ArtBarWidth * 733.5f, Scale.y / ArtBarHeight * 74.1f), Position, 2);
    const Vec2 iconSize(Scale.x / ArtBarWidth * 96.0f, Scale.y / ArtBarHeight * 96.0f);
    Icon = AddImage("UI_Boss_Icon.png", iconSize, Vec2(Position.x, Position.y - iconSize.y * 0.25f), 3);
    IconRest = Icon->Position;
    // With no health to follow the steps stay 0 and the bar keeps its full size.
    if (full > 0.0f)
    {
        // With full health 100 and the default green to red, a lost point adds 0.01 to red and
        // takes 0.01 from green.
        ColourStep = Color((HpEndColor.r - HpStartColor.r) / full, (HpEndColor.g - HpStartColor.g) / full,
                           (HpEndColor.b - HpStartColor.b) / full, (HpEndColor.a - HpStartColor.a) / full);
        // The centre moves by half the lost width, which keeps the left end still: at width 200
        // and health 100 a point costs 2 in width and shifts the centre by -1.
        WidthStep = -(Scale.x / full);
        CentreStep = WidthStep * 0.5f;
    }
    RecomputeDecay();
    // Puts the timer past the duration, 0.5 against the default 0.25, so that no shake plays
    // before the first hit.
    ShakeTimer = ShakeDuration * 2.0f;
}

void Enemy_Roenin_HpGUI::Update(float dt)
{
    const auto* health = static_cast<const GenericHealth*>(Health.Get());
    if (!health || !Bar)
        return;
    const float h = health->Health;
    // Positive for damage, negative for healing; the same steps then run backwards and widen the
    // bar.
    const float d = PreviousHealth - h;
    if (d != 0.0f)
    {
        if (d > ShakeThreshold && Icon)
        {
            // A hit during a shake starts over from the rest position, so the offset of the old
            // shake is not carried along.
            Icon->SetPosition(IconRest);
            ShakePosition = IconRest;
            ShakeAmplitude = ShakeMag;
            ShakeTimer = 0.0f;
        }
        Scale.x += WidthStep * d;
        Position.x += CentreStep * d;
        Bar->Colour = Color(Bar->Colour.r + ColourStep.r * d, Bar->Colour.g + ColourStep.g * d,
                            Bar->Colour.b + ColourStep.b * d, Bar->Colour.a + ColourStep.a * d);
        Bar->SetSize(Scale);
        Bar->SetPosition(Position);
    }
    PreviousHealth = h;
    // Checked after the hit handling, so a new shake takes its first step in the frame of the hit.
    if (ShakeDuration >= ShakeTimer)
        UpdateShake(dt);
}

void Enemy_Roenin_HpGUI::UpdateShake(float dt)
{
    if (!Icon)
        return;
    ShakeTimer += dt;
    if (ShakeTimer > ShakeDuration)
    {
        // The steps below add up and need not cancel out, so the icon is put back explicitly. The
        // timer stays past the duration, which ends the calls from Update.
        Icon->SetPosition(IconRest);
        return;
    }
    // The swing is added to the last position, not to the rest position. With the defaults and dt
    // 0.01, the first step is cos(0.6) * 2.5, about 2.06.
    ShakePosition.x += static_cast<float>(std::cos(static_cast<double>(ShakeSpeed * ShakeTimer))) * ShakeAmplitude;
    Icon->SetPosition(ShakePosition);
    // The default decay is 2.5 / 0.25 = 10 per second, which brings the amplitude to about 0 as
    // the duration ends.
    ShakeAmplitude -= AmplitudeDecay * dt;
}

void Enemy_Roenin_HpGUI::SetShakeMag(float v)
{
    ShakeMag = v;
    // Both setters refresh the decay, so the two fields may be loaded in either order.
    RecomputeDecay();
}

void Enemy_Roenin_HpGUI::SetShakeDuration(float v)
{
    ShakeDuration = v;
    RecomputeDecay();
}

void Enemy_Roenin_HpGUI::RecomputeDecay()
{
    // A shake of no length never runs a step, so it needs no decay (and must not divide by 0).
    AmplitudeDecay = ShakeDuration > 0.0f ? ShakeMag / ShakeDuration : 0.0f;
}

void Enemy_Roenin_HpGUI::BuildFields()
{
    using namespace FieldText;
    using T = Enemy_Roenin_HpGUI;
    auto vec2 = [](const char* name, Vec2 (T::*get)() const, void (T::*set)(Vec2))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Vec2, &Vec2ToText<T>, &Vec2ByValueFromText<T>, get, set)); };
    auto colour = [](const char* name, Color (T::*get)() const, void (T::*set)(Color))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Color, &ColorToText<T>, &ColorByValueFromText<T>, get, set)); };
    auto number = [](const char* name, float (T::*get)() const, void (T::*set)(float))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, get, set)); };
    // Position and Scale are also the bar's live state, so after damage their getters return the
    // current values, not the authored ones.
    vec2("Position", &T::GetPosition, &T::SetPosition);
    vec2("Scale", &T::GetScale, &T::SetScale);
    colour("HpStartColor", &T::GetHpStartColor, &T::SetHpStartColor);
    colour("HpEndColor", &T::GetHpEndColor, &T::SetHpEndColor);
    number("ShakeMag", &T::GetShakeMag, &T::SetShakeMag);
    number("ShakeSpeed", &T::GetShakeSpeed, &T::SetShakeSpeed);
    number("ShakeDuration", &T::GetShakeDuration, &T::SetShakeDuration);
}
