/*
 * Fades a prompt in while qualifying contacts last and out when they stop. The collision callbacks
 * count contacts and start the fade; Update acts on the count, then sets it to 0, so contacts must
 * be reported anew before each update to keep the prompt up. PlaceDetail runs last, so that the
 * text line copies the position and alpha the image has just been given.
 */
#include "game/presentation/UI_InteractionNotification.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/graphics/gui/FontLibrary.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "game/rules/CineMgr.h"

REGISTER_COMPONENT(UI_InteractionNotification);

namespace
{
// The prompt's words sit in its upper part; the line goes below them.
constexpr float kDetailDrop = 0.22f;
} // namespace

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
    // Half the image height, -0.5 x 133 = -66.5, which is upward because y grows downward. It
    // reads Size, so SetSize must come first.
    SlideOffset = -0.5f * Image->Size.y;
    RestPosition = Image->Position;
    Engine& engine = *Engine::Instance();
    Detail = engine.GUI.CreateText(engine.Fonts.LoadFont("Assets\\Fonts\\TER_____.ttf"));
    Detail->ZOrder = Image->ZOrder + 1;
    Detail->Colour.a = 0.0f;
    DetailFrames = 0;
}

void UI_InteractionNotification::ShowDetail(const std::string& text, const Color& colour)
{
    if (!Detail)
        return;
    Detail->Colour = Color{colour.r, colour.g, colour.b, Detail->Colour.a};
    // The next two updates count this down to 0 and the third clears the text, so a caller must
    // keep calling to keep the line.
    DetailFrames = 2;
    if (text == Detail->Text)
        return;
    // Told every frame the tank stands at a stand: the line is measured only when it changes.
    Detail->SetText(text);
    const Vec2 at = Detail->Position;
    // Measured from the origin, the box gives offsets from the line's start: edges at 0 and 100
    // pixels have their middle at 50, which is 100 half pixels.
    Detail->SetPosition(Vec2(0.0f, 0.0f));
    TextBox box;
    // The middle of the line from its start, in the text's half pixels.
    DetailCentre = Detail->GlyphBox(Engine::Instance()->Fonts, 0.0f, box) ? box.Left + box.Right : 0.0f;
    Detail->SetPosition(at);
}

void UI_InteractionNotification::PlaceDetail()
{
    if (!Detail || !Image)
        return;
    if (DetailFrames > 0)
        --DetailFrames;
    else
        Detail->Text.clear();
    Detail->Colour.a = Image->Colour.a;
    // Text positions are in half pixels, their baseline at the position.
    const Vec2 at = Image->Position + Vec2(0.0f, kDetailDrop * Image->Size.y);
    // For an image at x 960 and a DetailCentre of 100 the line starts at 1920 - 100 = 1820 half
    // pixels, or pixel 910, which puts its middle at 960.
    Detail->SetPosition(Vec2(2.0f * at.x - DetailCentre, 2.0f * at.y + 12.0f));
}

void UI_InteractionNotification::Update(float dt)
{
    if (!Image)
        return;
    // A hidden prompt goes this way too, but its alpha is already 0, so the same update returns it
    // to Hidden, the state OnCollisionStay looks for.
    if (ContactCount <= 0)
        State = InteractionNoticeState::FadingOut;
    if (State == InteractionNoticeState::FadingIn)
    {
        // Slide and fade advance by the same share: at FadeSpeed x dt = 0.1 the image moves 6.65
        // up and gains 0.1 alpha, so both finish together. The end values are then set exactly,
        // removing any overshoot.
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
    PlaceDetail();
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
    // A contact that began during a cinematic was turned away in OnCollisionEnter, and this brings
    // its prompt up afterwards. A prompt still fading out is left to finish before it starts
    // again.
    if (State == InteractionNoticeState::Hidden)
    {
        Restart();
        State = InteractionNoticeState::FadingIn;
    }
    ++ContactCount;
}

bool UI_InteractionNotification::Qualifies(const Collision3D* other) const
{
    // Contacts during a cinematic are not counted, so a prompt already up fades out.
    if (!other || !Image || CineMgr::Instance().State != CineMgrState::Idle)
        return false;
    return other->MaskLayer == 8 || other->MaskLayer == 13;
}

// Uses Image unchecked, so callers must have passed Qualifies first.
void UI_InteractionNotification::Restart()
{
    Image->SetPosition(RestPosition);
    Image->Colour.a = 0.0f;
}
