/*
 * Plays the ending as a timed chain of phases: fade from white, camera-like turn of the own
 * object, dark panel, rolling credits, fade to black, next scene. Init builds all images up front,
 * and Update moves one phase at a time on a single countdown. The credits roll is the exception,
 * as it ends by position. Images belong to the GUI, so they are looked up again at each use, and a
 * missing one is skipped while the phases run on.
 */
#include "game/front/ending/EndingSceneAnim.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/presentation/LiveComponent.h"
#include "game/front/ending/EndingFiles.h"
#include "game/rules/CineMgr.h"

#include <cstdio>

REGISTER_COMPONENT(EndingSceneAnim);

// The pointer is compared with what the GUI now holds at the remembered index and is not followed
// before that, so an image that was removed or replaced gives null.
GUIImage* EndingSceneAnim::Resolve(const ImageRef& ref)
{
    if (!ref.Image || Engine::Instance()->GUI.Element(ref.Index) != ref.Image)
        return nullptr;
    return ref.Image;
}

// Keeps the index next to the pointer, since Resolve needs both.
EndingSceneAnim::ImageRef EndingSceneAnim::Make(const char* texture, Vec2 position, Vec2 size, int32_t zOrder)
{
    GUIImage* image = Engine::Instance()->GUI.CreateImage();
    image->SetTexture(texture);
    image->SetSize(size);
    image->SetPosition(position);
    image->ZOrder = zOrder;
    return {image, image->Index};
}

GUIImage* EndingSceneAnim::Screen() const { return Resolve(ScreenImage); }
GUIImage* EndingSceneAnim::Borders() const { return Resolve(BordersImage); }
GUIImage* EndingSceneAnim::Panel() const { return Resolve(BlackPanel); }
GUIImage* EndingSceneAnim::Credit(size_t i) const { return i < Credits.size() ? Resolve(Credits[i]) : nullptr; }

void EndingSceneAnim::Init()
{
    const float w = static_cast<float>(GameResolution::Width()), h = static_cast<float>(GameResolution::Height());
    // The fade's full time is loaded here, before the Start phase runs.
    PhaseTimer = FadeInTime;
    Phase = EndingPhase::Start;

    // Positions are centres, so half the width and height with full size covers the screen. ZOrder
    // runs panel 1, credits 2, this fade image 3, borders 4.
    ScreenImage = Make("WhitePx.png", {w / 2, h / 2}, {w, h}, 3);
    ScreenImage.Image->Colour.a = 1.0f;
    BordersImage = Make("UI_CinematicBorders.png", {w / 2, h / 2}, {w, h}, 4);

    Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr;
    OwnTransform = CompHandle<Transform>(own);
    // The turn starts from the yaw the object has in the scene; without a Transform it is 0 and
    // goes unused.
    StartYaw = own ? own->GetEulerDegrees().y : 0.0f;

    // Covers the right half: at width 1280 the centre is 960 and the size 640, so it spans 640 to
    // 1280. It stays off and transparent until its fade begins.
    BlackPanel = Make("blackpixel.png", {0.75f * w, 0.5f * h}, {0.5f * w, h}, 1);
    BlackPanel.Image->Colour = {1.0f, 1.0f, 1.0f, 0.0f};
    BlackPanel.Image->Active = false;

    Credits.clear();
    std::string text;
    // Without a readable file the credits stay empty, and the ending still plays through.
    if (!ending::ReadEndingFile(CreditsFile, "EndingSceneAnim", text))
        return;
    int k = 0;
    for (const std::string& name : ending::ParseCreditsList(text))
    {
        // The names are joined onto the texture folder: one that would leave it is left out.
        if (!FieldText::IsSafeAssetName(name))
        {
            std::printf("EndingSceneAnim: refused the credit picture \"%s\"\n", name.c_str());
            continue;
        }
        // Counts accepted names only, so a refused one leaves no gap in the column.
        ++k;
        // Starts the column below the screen. With height 720, offset 10 and pictures 100 high,
        // the first two centres are at 830 and 930.
        Credits.push_back(Make(name.c_str(), {0.75f * w, h + YImageOffset + static_cast<float>(k) * ImageSize.y},
                               ImageSize, 2));
    }
}

// The last picture is left to Update, which stops it at mid-screen. Writing i + 1 < size also
// keeps an empty list from wrapping round, as size - 1 would.
void EndingSceneAnim::ScrollAllButLast(float dt)
{
    for (size_t i = 0; i + 1 < Credits.size(); ++i)
        if (GUIImage* image = Resolve(Credits[i]))
            image->SetPosition({image->Position.x, image->Position.y - ScrollSpeed * dt});
}

void EndingSceneAnim::Update(float dt)
{
    const float h = static_cast<float>(GameResolution::Height());
    PhaseTimer -= dt;
    // Tested before the divisions by phase times below, so a time of 0 ends its phase at once and
    // is not divided by.
    const bool over = PhaseTimer <= 0.0f;
    GUIImage* screen = Resolve(ScreenImage);
    switch (Phase)
    {
    case EndingPhase::Start:
        CineMgr::Instance().Play(0.0001f);
        // Gives back this frame's subtraction, so the fade begins with its full time.
        PhaseTimer += dt;
        Phase = EndingPhase::FromWhite;
        break;
    case EndingPhase::FromWhite:
        if (over)
        {
            // Each phase starts with its full time; the overshoot of the one before is dropped.
            PhaseTimer = StillTime1;
            if (screen)
                screen->Active = false;
            Phase = EndingPhase::Still1;
        }
        else if (screen)
            screen->Colour.a = PhaseTimer / FadeInTime;
        break;
    case EndingPhase::Still1:
        if (over)
        {
            PhaseTimer = TurnTime;
            Phase = EndingPhase::Turn;
        }
        break;
    case EndingPhase::Turn:
        // Only the rotation depends on the Transform; the phase change below happens without it
        // too.
        if (Transform* own = LiveComponent(OwnTransform))
        {
            // Blends from StartYaw to YRotateTo as the timer falls: from 90 to 30 with a quarter
            // of the time left gives 0.25 x 60 + 30 = 45. The last frame takes the end value
            // exactly.
            const float yaw = over ? YRotateTo : PhaseTimer / TurnTime * (StartYaw - YRotateTo) + YRotateTo;
            own->SetEulerDegreesVec({0.0f, yaw, 0.0f});
        }
        if (over)
        {
            PhaseTimer = StillTime2;
            Phase = EndingPhase::Still2;
        }
        break;
    case EndingPhase::Still2:
        if (over)
        {
            PhaseTimer = BlackFadeIn;
            if (GUIImage* panel = Resolve(BlackPanel))
                panel->Active = true;
            Phase = EndingPhase::PanelIn;
        }
        break;
    case EndingPhase::PanelIn:
        // Stops at half opacity. With a fade of 2 s and 0.5 s left, alpha is (1 - 0.25) x 0.5 =
        // 0.375.
        if (GUIImage* panel = Resolve(BlackPanel))
            panel->Colour.a = over ? 0.5f : (1.0f - PhaseTimer / BlackFadeIn) * 0.5f;
        // No time is loaded here, because the scroll does not look at the timer.
        if (over)
            Phase = EndingPhase::Scroll;
        break;
    case EndingPhase::Scroll:
    {
        ScrollAllButLast(dt);
        GUIImage* last = Credits.empty() ? nullptr : Resolve(Credits.back());
        // Smaller y is higher up, so the last picture climbs until it reaches the middle. An empty
        // list or a lost last image skips the wait and goes straight to Hold.
        if (!Credits.empty() && last && last->Position.y > 0.5f * h)
        {
            last->SetPosition({last->Position.x, last->Position.y - ScrollSpeed * dt});
            break;
        }
        // Removes the overshoot of the last step, so the picture rests exactly at mid-screen.
        if (last)
            last->SetPosition({last->Position.x, 0.5f * h});
        PhaseTimer = TextStop;
        Phase = EndingPhase::Hold;
        break;
    }
    case EndingPhase::Hold:
        // The earlier pictures keep moving up and away while the last one stands still.
        ScrollAllButLast(dt);
        if (over)
        {
            PhaseTimer = FadeOutTime;
            if (screen)
            {
                // The image that faded out the white is reused for the black. It was switched off
                // after the first fade, so it is switched on again, with alpha 0 to avoid a black
                // flash.
                screen->SetTexture("blackpixel.png");
                screen->Active = true;
                screen->Colour.a = 0.0f;
            }
            Phase = EndingPhase::FadeOut;
        }
        break;
    case EndingPhase::FadeOut:
        if (!over)
        {
            if (screen)
                screen->Colour.a = 1.0f - PhaseTimer / FadeOutTime;
            break;
        }
        // Sets full black before asking for the next scene, since the last blended value may fall
        // short of 1.
        if (screen)
            screen->Colour.a = 1.0f;
        RequestSceneLoad("Assets\\Scenes\\" + NextScene);
        break;
    default:
        break;
    }
}

// The order of these calls is the order of the fields, so a new field's place in the list matters.
void EndingSceneAnim::BuildFields()
{
    using namespace FieldText;
    using E = EndingSceneAnim;
    // Shortens the many float fields, which differ only in name, getter and setter.
    const auto plain = [](const char* name, float (E::*get)() const, void (E::*set)(float)) {
        AddField(MakeFieldDescriptor<E>(name, FieldKind::Plain, &FloatToText<E>, &FloatByValueFromText<E>, get, set));
    };
    plain("FadeInTime", &E::GetFadeInTime, &E::SetFadeInTime);
    plain("StillTime1", &E::GetStillTime1, &E::SetStillTime1);
    plain("TurnTime", &E::GetTurnTime, &E::SetTurnTime);
    plain("StillTime2", &E::GetStillTime2, &E::SetStillTime2);
    plain("FadeOutTime", &E::GetFadeOutTime, &E::SetFadeOutTime);
    plain("BlackFadeIn", &E::GetBlackFadeIn, &E::SetBlackFadeIn);
    AddField(MakeFieldDescriptor<E>("MaxLineNum", FieldKind::Plain, &IntToText<E>, &IntByValueFromText<E>,
                                    &E::GetMaxLineNum, &E::SetMaxLineNum));
    plain("YRotateTo", &E::GetYRotateTo, &E::SetYRotateTo);
    plain("ScrollSpeed", &E::GetScrollSpeed, &E::SetScrollSpeed);
    plain("YImageOffset", &E::GetYImageOffset, &E::SetYImageOffset);
    plain("TextStop", &E::GetTextStop, &E::SetTextStop);
    AddField(MakeFieldDescriptor<E>("ImageSize", FieldKind::Vec2, &Vec2ToText<E>, &Vec2FromText<E>,
                                    &E::GetImageSize, &E::SetImageSize));
    AddField(MakeFieldDescriptor<E>("CreditsFile", FieldKind::Plain, &StringToText<E>, &StringFromText<E>,
                                    &E::GetCreditsFile, &E::SetCreditsFile));
    AddField(MakeFieldDescriptor<E>("NextScene", FieldKind::Plain, &StringToText<E>, &StringFromText<E>,
                                    &E::GetNextScene, &E::SetNextScene));
}
