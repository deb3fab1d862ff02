/*
 * Shows the current task as a picture and replaces it in steps: verdict sign, fade out, fade in.
 * ChangeMessage and ShowMessageNow set the state, the alphas and MessageIndex, and Update does the
 * timing and fading from there. MessageIndex names the new message from the moment of the call,
 * while MessageImage keeps the old picture until the fade out ends. Init has to run first, because
 * it creates the images and fills the texture lists; before that, the calls and Update return
 * early.
 */
#include "game/scenarios/narrative/UI_Questlog.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"

REGISTER_COMPONENT(UI_Questlog);

namespace
{
// The position in this list is the message index, so reordering the pictures would show the wrong
// task.
constexpr const char* kMessagePictures[UI_Questlog::MessageCount] = {
    "UI_Questlog_Msg_tutReward.png",  "UI_Questlog_Msg_tutSaveShopkeeper.png", "UI_Questlog_Msg_PressTab2.png",
    "UI_Questlog_Msg_BossKill.png",   "UI_Questlog_Msg_BossSwitch.png",        "UI_Questlog_Msg_BossPickPath.png",
    "UI_Questlog_Msg_KillAll.png",    "UI_Questlog_Msg_NextGate.png",          "UI_Questlog_Msg_ChooseTele.png",
    "UI_Questlog_Msg_GoToTele.png",   "UI_Questlog_Msg_GoToTeleTut.png"};

// A picture that fails to load keeps its place in the list with the default texture.
int32_t LoadOrDefault(const char* name)
{
    int32_t slot = 0;
    if (!Graphics::LoadTexture(name, slot, TextureCache::Mode2D))
        slot = 0;
    return slot;
}

// Scenes place the log on the 1280-wide screen; on a right half it keeps its distance from the
// right edge on any other width, so it neither leaves a narrower screen nor drifts inward.
constexpr float kAuthoredWidth = 1280.0f;

Vec2 OnScreen(Vec2 position)
{
    // On a 1920-wide screen x = 1094 becomes 1094 + 640 = 1734, still 186 from the right edge. A
    // position on the left half is returned unchanged.
    const float width = float(uint32_t(GameResolution::Width()));
    if (position.x > 0.5f * kAuthoredWidth)
        position.x += width - kAuthoredWidth;
    return position;
}

GUIImage* AddImage(Vec2 size, Vec2 position, int32_t zOrder)
{
    auto* image = new GUIImage();
    Engine::Instance()->GUI.Add(image);
    image->SetSize(size);
    image->SetPosition(position);
    image->ZOrder = zOrder;
    return image;
}
} // namespace

void UI_Questlog::Init()
{
    Alpha = 0.0f;
    Timer = 0.0f;
    State = QuestPanelIdle;
    MessageIndex = NO_MESSAGE;
    const Vec2 at = OnScreen(Position);
    Overlay = AddImage(Vec2(270.0f, 110.0f), at, 0);
    Overlay->SetTexture("UI_Questlog_Overlay.png");
    // The sign lies inside the message's area: from the box centre it spans x -95.5 to -65.5, the
    // message -98.5 to 117.5. The two overlap, so their z orders must stay different.
    VerdictImage = AddImage(Vec2(30.0f, 31.0f), Vec2(at.x - 80.5f, at.y + 5.0f), 2);
    VerdictImage->Colour.a = 0.0f;
    VerdictImage->Active = false;
    MessageImage = AddImage(Vec2(216.0f, 57.0f), Vec2(at.x + 9.5f, at.y + 9.5f), 1);
    MessageImage->Colour.a = 0.0f;
    MessageImage->Active = false;
    MessageTextures.clear();
    for (const char* name : kMessagePictures)
        MessageTextures.push_back(LoadOrDefault(name));
    VerdictTextures = {LoadOrDefault("UI_Questlog_Cross.png"), LoadOrDefault("UI_Questlog_Tick.png")};
}

void UI_Questlog::ChangeMessage(int32_t index, bool succeeded)
{
    if (!MessageImage || index < 0 || index > NO_MESSAGE)
        return;
    // With no message there is no old task to judge, so the sign is skipped and succeeded is not
    // used. MessageIndex is already NO_MESSAGE while a message is on its way out to be hidden, so
    // a new task arriving then cuts that short.
    if (MessageIndex == NO_MESSAGE)
    {
        ShowMessageNow(index);
        return;
    }
    // A change during a fade brings the picture on show back to full strength and starts the
    // sequence again. If two changes come before the fade out ends, the first one's picture is
    // never shown, because only the latest index is kept.
    Alpha = 1.0f;
    MessageImage->Colour.a = 1.0f;
    MessageImage->Active = true;
    VerdictImage->Active = true;
    VerdictImage->Texture = VerdictTextures[succeeded ? 1 : 0];
    VerdictImage->Colour.a = 1.0f;
    Timer = 0.0f;
    State = QuestPanelShowingVerdict;
    MessageIndex = index;
}

void UI_Questlog::ShowMessageNow(int32_t index)
{
    if (!MessageImage || index < 0 || index > NO_MESSAGE)
        return;
    Alpha = 0.0f;
    MessageImage->Colour.a = 0.0f;
    MessageImage->Active = true;
    VerdictImage->Active = false;
    VerdictImage->Colour.a = 0.0f;
    MessageIndex = index;
    if (index == NO_MESSAGE)
    {
        MessageImage->Active = false;
        State = QuestPanelIdle;
        return;
    }
    State = QuestPanelFadingIn;
    // The check at the top lets NO_MESSAGE through, but that case has returned by now, so the
    // index is within the texture list.
    MessageImage->Texture = MessageTextures[size_t(index)];
}

void UI_Questlog::Update(float dt)
{
    if (!MessageImage)
        return;
    switch (State)
    {
    case QuestPanelShowingVerdict:
        Timer += dt;
        if (Timer >= TickPause)
        {
            Timer = 0.0f;
            State = QuestPanelFadingOut;
        }
        break;
    case QuestPanelFadingOut:
        // FadeRate is alpha per second: at 2 each fade takes half a second, and a whole change
        // with the 0.25 second pause takes about 1.25 seconds.
        Alpha -= FadeRate * dt;
        MessageImage->Colour.a = Alpha;
        VerdictImage->Colour.a = Alpha;
        if (Alpha <= 0.0f)
        {
            Alpha = 0.0f;
            MessageImage->Colour.a = 0.0f;
            VerdictImage->Colour.a = 0.0f;
            VerdictImage->Active = false;
            // Hiding a message goes through the same sign and fade out as replacing it; the two
            // part only here.
            if (MessageIndex == NO_MESSAGE)
            {
                MessageImage->Active = false;
                State = QuestPanelIdle;
            }
            else
            {
                State = QuestPanelFadingIn;
                // The picture is swapped while its alpha is 0, so the change itself is not seen.
                MessageImage->Texture = MessageTextures[size_t(MessageIndex)];
            }
        }
        break;
    case QuestPanelFadingIn:
        Alpha += FadeRate * dt;
        MessageImage->Colour.a = Alpha;
        if (Alpha >= 1.0f)
        {
            Alpha = 1.0f;
            MessageImage->Colour.a = 1.0f;
            State = QuestPanelIdle;
        }
        break;
    default:
        break;
    }
}

void UI_Questlog::BuildFields()
{
    using namespace FieldText;
    using C = UI_Questlog;
    // Position is read once, in Init, so setting it later does not move the images. TickPause and
    // FadeRate are read as Update runs and take effect at once.
    AddField(MakeFieldDescriptor<C>("Position", FieldKind::Vec2, &Vec2ToText<C>, &Vec2ByValueFromText<C>,
                                    &C::GetPosition, &C::SetPosition));
    AddField(MakeFieldDescriptor<C>("TickPause", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetTickPause, &C::SetTickPause));
    AddField(MakeFieldDescriptor<C>("FadeRate", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetFadeRate, &C::SetFadeRate));
}
