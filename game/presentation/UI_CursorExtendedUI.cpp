/*
 * Init makes all the images the panel will need, and from then on the code only moves, recolours
 * and toggles them. Redraws go through NeedsRefresh: whoever changes what should be lit sets it,
 * and Update calls RefreshBlips once the ring may be seen. Shown records hiding by a cinematic
 * alone; a pause works on the Active flags and leaves Shown as it was. The event handlers compare
 * names and state with CineMgr to decide whether an event concerns them.
 */
#include "game/presentation/UI_CursorExtendedUI.h"

#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/input/Input.h"
#include "engine/core/components/Registration.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "game/rules/CineMgr.h"

REGISTER_COMPONENT(UI_CursorExtendedUI);

namespace
{

GUIImage* NewImage()
{
    auto* image = new GUIImage();
    Engine::Instance()->GUI.Add(image);
    return image;
}

// Loads a texture once so that many images can share its slot number.
int32_t LoadSlot(const char* name)
{
    int32_t slot = 0;
    Graphics::LoadTexture(name, slot, TextureCache::Mode2D);
    return slot;
}

} // namespace

void UI_CursorExtendedUI::Init()
{
    const Vec2 centre(float(uint32_t(GameResolution::Width())) * 0.5f,
                      float(uint32_t(GameResolution::Height())) * 0.5f);
    Blips.clear();
    WeaponBars.clear();
    Overlay = NewImage();
    Overlay->SetTexture("UI_cursorEUI_Overlay.png");
    Overlay->SetSize(Vec2(128.0f, 128.0f));
    Overlay->SetPosition(centre);
    Overlay->ZOrder = 5;

    WeaponColour = Color(0.16862746f, 0.5137255f, 0.8156863f, 1.0f);
    HealthColour = Color(0.0f, 1.0f, 0.0f, 1.0f);

    const int32_t blipTexture = LoadSlot("UI_cursorEUI_healthBlip.png");
    const int32_t endTexture = LoadSlot("UI_HealthBar_WeapEnd.png");
    const int32_t midTexture = LoadSlot("UI_HealthBar_WeapMid.png");
    // The defaults give 3 + 8 = 11 passes, and the first 8 also make a segment, so Blips gets 11
    // entries and WeaponBars 8.
    for (int32_t i = 0; i < MaxHealthBlips + MaxWeaponBlips; ++i)
    {
        GUIImage* blip = NewImage();
        Blips.push_back(blip);
        blip->Texture = blipTexture;
        blip->SetPosition(centre);
        blip->SetSize(Vec2(13.0f, 128.0f));
        // In radians, 80 degrees plus 20 for each blip: blip 5 stands at 180.
        blip->Rotation = 1.3962634f + 0.34906584f * float(i);
        blip->Dirty = true;
        blip->ZOrder = 4;
        const bool health = i < MaxHealthBlips;
        blip->Colour = health ? HealthColour : WeaponColour;
        // Matches the default counters, three health and no weapons, so the ring is right before
        // any refresh.
        blip->Active = health;
        if (i < MaxWeaponBlips)
        {
            GUIImage* segment = NewImage();
            WeaponBars.push_back(segment);
            segment->Texture = midTexture;
            segment->SetSize(Vec2(20.25f, 25.0f));
            // The step equals the segment width, so the segments join into one strip: the first is
            // at x 123, the last at 123 + 141.75 = 264.75.
            segment->SetPosition(Vec2(123.0f + 20.25f * float(i), 66.25f));
            segment->ZOrder = 4;
            segment->Active = false;
        }
    }
    // Both ends share one texture, the right one mirrored by its negative width. The check is
    // needed because front and back are undefined on an empty vector, which a MaxWeaponBlips of 0
    // would give.
    if (!WeaponBars.empty())
    {
        WeaponBars.back()->Texture = endTexture;
        WeaponBars.back()->SetSize(Vec2(-20.25f, 25.0f));
        WeaponBars.front()->Texture = endTexture;
    }

    // Only a cinematic under way hides the ring here. None (no borders made yet) counts as
    // Idle: the level manager may start after the tank, and a level without cinematics would
    // then never send the "CineMgrIdle" that brings the ring back.
    const CineMgrState state = CineMgr::Instance().State;
    if (state == CineMgrState::Entering || state == CineMgrState::Playing || state == CineMgrState::Leaving)
    {
        for (GUIImage* blip : Blips)
            blip->Active = false;
        Overlay->Active = false;
        // OnCinematicEnd ignores its event while Shown is true, so without this the ring would not
        // come back after the cinematic.
        Shown = false;
    }

    PauseSubscription.Reset(MakeCallbackCell(this, &UI_CursorExtendedUI::OnPauseEvent));
    PauseSubscription.Subscribe(LevelEventType::KeyOf(LEVEL_PAUSE));
    CinematicStartSubscription.Reset(MakeCallbackCell(this, &UI_CursorExtendedUI::OnCinematicStart));
    CinematicStartSubscription.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_START));
    CinematicEndSubscription.Reset(MakeCallbackCell(this, &UI_CursorExtendedUI::OnCinematicEnd));
    CinematicEndSubscription.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
}

void UI_CursorExtendedUI::Update(float)
{
    const Vec2 mouse(Input::GameMouseX, Input::GameMouseY);
    for (GUIImage* blip : Blips)
    {
        // Lit blips form an unbroken run from index 0, as RefreshBlips leaves them, so the first
        // dark one ends the work. Code that lights blips with gaps between them would leave the
        // later ones behind the cursor.
        if (!blip->Active)
            break;
        blip->SetPosition(mouse);
    }
    if (Overlay)
        Overlay->SetPosition(mouse);
    // A request made during a cinematic stays set and is carried out in the first update after the
    // ring returns.
    if (NeedsRefresh && Shown)
    {
        NeedsRefresh = false;
        RefreshBlips();
    }
}

void UI_CursorExtendedUI::RefreshBlips()
{
    // With HealthBlips 2 and WeaponsHeld 3, blips 0 and 1 turn green, 2 to 4 blue and the rest go
    // dark. The segments count weapons from 0 without the health offset, so segments 0 to 2 light.
    for (int32_t i = 0; i < int32_t(Blips.size()); ++i)
    {
        GUIImage* blip = Blips[size_t(i)];
        if (i < HealthBlips)
        {
            blip->Active = true;
            blip->Colour = HealthColour;
        }
        else if (i < HealthBlips + WeaponsHeld)
        {
            blip->Active = true;
            blip->Colour = WeaponColour;
        }
        else
            blip->Active = false;
        if (i < int32_t(WeaponBars.size()))
            WeaponBars[size_t(i)]->Active = i < WeaponsHeld;
    }
}

void UI_CursorExtendedUI::OnPauseEvent(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (CineMgr::Instance().State != CineMgrState::Idle || !name || !Overlay)
        return;
    if (*name == "F")
    {
        Overlay->Active = true;
        // Which blips and segments come back depends on the counters, which may have changed, so
        // they are left to RefreshBlips.
        NeedsRefresh = true;
    }
    else if (*name == "T")
    {
        Overlay->Active = false;
        for (GUIImage* blip : Blips)
            blip->Active = false;
        for (GUIImage* segment : WeaponBars)
            segment->Active = false;
    }
}

void UI_CursorExtendedUI::OnCinematicStart(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!name || !Shown || !Overlay || *name != CineMgr::Instance().PlayEventName)
        return;
    for (GUIImage* blip : Blips)
        blip->Active = false;
    Overlay->Active = false;
    Shown = false;
}

void UI_CursorExtendedUI::OnCinematicEnd(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!name || Shown || !Overlay || *name != CineMgr::Instance().IdleEventName)
        return;
    Overlay->Active = true;
    // Update redraws only when NeedsRefresh and Shown are both true, so the blips stay dark unless
    // both are set here.
    NeedsRefresh = true;
    Shown = true;
}

void UI_CursorExtendedUI::OnDestroy()
{
    // The callback cells were made with a pointer to this object, so no event may reach them once
    // it is gone.
    PauseSubscription.Unsubscribe();
    CinematicStartSubscription.Unsubscribe();
    CinematicEndSubscription.Unsubscribe();
}
