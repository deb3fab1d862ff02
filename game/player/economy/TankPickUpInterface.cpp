/*
 * Runs the weapon wheel, a ring of eight slot buttons on which weapons are looked at, dragged to
 * another slot or sold. Init builds the GUI elements hidden, and Update drives a state machine:
 * Closed, Opening, FadingIn, Active, with Dragging as a side state, then FadingOut and Closing.
 * The mount's sockets hold the real weapons; the pictures and descriptions here are a copy, read
 * again at each opening and kept in step by Sell and Swap. A hit or a starting cinematic closes
 * the wheel at once, without the fade.
 */
#include "game/player/economy/TankPickUpInterface.h"

#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/input/Input.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "game/player/economy/CoinInterface.h"
#include "game/player/tank/TankControllerIso.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/player/weapons/WeapPickUp_UIDesc.h"
#include "game/presentation/UI_CursorExtendedUI.h"
#include "game/rules/CineMgr.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(TankPickUpInterface);

namespace
{
constexpr int KeyTab = 0x0F;
constexpr float Pi = 3.14159265f;

// Gates the opening of the wheel and, once it is active, forces it to fade out as soon as a
// cinematic runs.
bool CinematicIdle()
{
    return CineMgr::Instance().State == CineMgrState::Idle;
}

template <typename E> E* Place(E* element, const char* texture, Vec2 centre, Vec2 size, int32_t zOrder)
{
    element->SetTexture(texture);
    element->SetSize(size);
    element->SetPosition(centre);
    element->ZOrder = zOrder;
    // Elements start hidden; Open and Hover decide when they appear.
    element->Active = false;
    return element;
}

GUIImage* NewImage(const char* texture, Vec2 centre, Vec2 size, int32_t zOrder)
{
    return Place(Engine::Instance()->GUI.CreateImage(), texture, centre, size, zOrder);
}

GUIButton* NewButton(const char* texture, Vec2 centre, Vec2 size, int32_t zOrder)
{
    return Place(Engine::Instance()->GUI.CreateButton(), texture, centre, size, zOrder);
}

bool Inside(const GUIButton* button)
{
    return button && button->ButtonState == ButtonState::Inside;
}

void ShowElement(GUIBase* element, bool active)
{
    if (element)
        element->Active = active;
}

void SetAlpha(GUIBase* element, float alpha)
{
    if (element)
        element->Colour.a = alpha;
}

// Moves the object's transform among the roots, keeping its local values.
void Detach(GameObject* object)
{
    Transform* transform = object ? object->GetTransform() : nullptr;
    // A negative Parent marks a root, which needs no move.
    if (transform && transform->Parent >= 0)
        TransformSystem::Instance()->SetParent(transform->Index, -1);
}
} // namespace

void TankPickUpInterface::Init()
{
    const GameObject* tank = FindGameObjectHandle("TankPlayer").Get();
    TankIso = CompHandle<CustomComponent>(tank ? tank->Get<TankControllerIso>() : nullptr);
    // Its order of 128 puts the dragged picture above the wheel's own elements, which use 0 to 4.
    DragImage = NewImage(EmptyImage, {0.0f, 0.0f}, {64.0f, 64.0f}, 128);
    const GameObject* owner = GetOwner();
    Wallet = CompHandle<CustomComponent>(owner ? owner->Get<CoinInterface>() : nullptr);
    CursorPanel = CompHandle<CustomComponent>(owner ? owner->Get<UI_CursorExtendedUI>() : nullptr);
    Mount = CompHandle<CustomComponent>(owner ? owner->Get<TankWeapPickUp>() : nullptr);
    SlotCount = 8;
    State = WheelState::Closed;
    DraggedSlot = -1;

    const float w = float(GameResolution::Width()), h = float(GameResolution::Height());
    const Vec2 centre{w / 2.0f, h / 2.0f};
    InterfaceOverlay = NewImage("UI_WW_InterfOverlay.png", centre, {w, h}, 0);
    SellButton = NewButton("UI_WW_Sell_Btn.png", {179.0f, 470.0f}, {89.6f, 89.6f}, 0);
    Description = Engine::Instance()->GUI.CreateText(Engine::Instance()->Fonts.LoadFont("Assets\\Fonts\\TER_____.ttf"));
    Description->SetText(EmptyText);
    // At a resolution of 1920 by 1080 this gives {144, 2025}. The y beyond the screen height fits
    // the doubled coordinates that the coin counter also uses for its text.
    Description->SetPosition({0.15f * w / 2.0f, 3.75f * h / 2.0f});
    Description->Colour = Color{253.0f / 255.0f, 180.0f / 255.0f, 5.0f / 255.0f, 1.0f};
    Description->Active = false;
    GunOverlay = NewImage("UI_WW_Overlay_Gun.png", centre, {604.8f, 606.0f}, 1);
    GunOverlay->Colour.a = 0.25f;
    Overlay = NewImage("UI_WW_Overlay.png", centre, {201.6f, 202.0f}, 0);

    SlotButtons.clear();
    IdleHighlights.clear();
    ActiveHighlights.clear();
    SlotDescriptions.assign(size_t(SlotCount), EmptyText);
    for (int32_t i = 0; i < SlotCount; ++i)
    {
        // Slot 0 sits at the top and the others follow clockwise in steps of 45 degrees. Slot 2
        // has t = 0 and lies 279 to the right of the centre. The sine is subtracted because y
        // grows downward on the screen.
        const float t = Pi / 2.0f - float(i) * Pi / 4.0f;
        auto at = [&](float r) { return Vec2{centre.x + r * std::cos(t), centre.y - r * std::sin(t)}; };
        SlotButtons.push_back(NewButton(EmptyImage, at(279.0f), {85.4f, 85.4f}, 2));
        GUIImage* idle = NewImage("UI_WW_Weap_Idle.png", at(200.0f), {99.4f, 258.3f}, 3);
        GUIImage* lit = NewImage("UI_WW_Weap_Active.png", at(197.5f), {99.4f, 261.8f}, 4);
        for (GUIImage* highlight : {idle, lit})
        {
            // Slot 0 keeps the picture upright and slot 2 turns it by -90 degrees. Rotation is
            // written straight to the field, so Dirty has to be set by hand.
            highlight->Rotation = t - Pi / 2.0f;
            highlight->Dirty = true;
        }
        IdleHighlights.push_back(idle);
        ActiveHighlights.push_back(lit);
    }
    // The callbacks are only prepared here. Open subscribes them and Close unsubscribes them, so a
    // closed wheel does not react to hits or cinematics.
    HitSubscription.Reset(MakeCallbackCell<TankPickUpInterface>(this, &TankPickUpInterface::OnHitEvent));
    CinematicSubscription.Reset(MakeCallbackCell<TankPickUpInterface>(this, &TankPickUpInterface::OnCinematicEvent));
}

void TankPickUpInterface::Update(float dt)
{
    switch (State)
    {
    case WheelState::Closed:
        // Opening is a state of its own, so the wheel is set up in the update after Tab is
        // released.
        if (Input::WasKeyReleased(KeyTab) && CinematicIdle())
            State = WheelState::Opening;
        break;
    case WheelState::Opening:
        Open();
        break;
    case WheelState::FadingIn:
    {
        // Progress and the alphas advance by the same step: a FadeRate of 2 with dt 0.05 adds 0.1,
        // about ten updates for the whole fade.
        const float step = FadeRate * dt;
        Progress += step;
        FadeAll(step);
        if (Progress >= 1.0f)
            State = WheelState::Active;
        break;
    }
    case WheelState::Active:
        Hover();
        if (Input::WasKeyReleased(KeyTab) || !CinematicIdle())
        {
            // Hover may have begun a drag in this same update. The drag cursor it pushed must be
            // popped here, because the state is about to leave Dragging without passing through
            // Drag.
            if (State == WheelState::Dragging)
            {
                Engine::Instance()->GUI.PopCursor();
                DraggedSlot = -1;
            }
            // The fade-in can overshoot, for example 0.95 + 0.1 = 1.05; starting from exactly 1
            // keeps the length of the fade-out independent of that.
            Progress = 1.0f;
            State = WheelState::FadingOut;
        }
        break;
    // Tab is not read during a drag. Drag ends it when the button is up, and a cinematic that
    // starts meanwhile arrives through OnCinematicEvent.
    case WheelState::Dragging:
        Drag();
        break;
    case WheelState::FadingOut:
    {
        const float step = FadeRate * dt;
        Progress -= step;
        FadeAll(-step);
        if (Progress <= 0.0f)
            State = WheelState::Closing;
        break;
    }
    case WheelState::Closing:
        // When a cinematic caused the fade-out, the cursor is hidden along with the wheel.
        if (!CinematicIdle())
            ShowElement(Engine::Instance()->GUI.GetCursor(), false);
        Close();
        break;
    }
}

void TankPickUpInterface::OnDestroy()
{
    HitSubscription.Unsubscribe();
    HitSubscription.Reset(nullptr);
    CinematicSubscription.Unsubscribe();
    CinematicSubscription.Reset(nullptr);
}

void TankPickUpInterface::SetSlot(int32_t slot, const GameObjectHandle& weapon)
{
    const GameObject* object = weapon.Get();
    const WeapPickUp_UIDesc* desc = object ? object->Get<WeapPickUp_UIDesc>() : nullptr;
    // Without a description component or a valid slot the button keeps its present picture and
    // text.
    if (!desc || !ValidSlot(slot))
        return;
    SlotButtons[size_t(slot)]->SetTexture(desc->ImgName);
    SlotDescriptions[size_t(slot)] = desc->Desc;
}

void TankPickUpInterface::ClearSlot(int32_t slot)
{
    if (!ValidSlot(slot))
        return;
    SlotButtons[size_t(slot)]->SetTexture(EmptyImage);
    SlotDescriptions[size_t(slot)] = EmptyText;
}

void TankPickUpInterface::Hover()
{
    // The player data restore calls it on a wheel that may never have started.
    if (!Description || !DragImage)
        return;
    bool hovered = false;
    for (int32_t i = 0; i < SlotCount && size_t(i) < SlotButtons.size(); ++i)
    {
        GUIButton* button = SlotButtons[size_t(i)];
        GUIImage* lit = ActiveHighlights[size_t(i)];
        if (!Inside(button))
        {
            lit->Active = false;
            continue;
        }
        // The slot's weapon is not tested, so an empty slot can be dragged too; Sell ignores it
        // and Swap treats it as an empty side.
        if (Input::WasButtonPressed(0))
        {
            DraggedSlot = i;
            DragImage->TextureName = button->TextureName;
            DragImage->Texture = button->Texture;
            // This push needs one matching PopCursor on whichever path ends the drag: Drag, the
            // Active case of Update, or one of the two event handlers.
            Engine::Instance()->GUI.PushCursor(DragImage, 0.0f, 0.0f);
            State = WheelState::Dragging;
        }
        hovered = true;
        // The text is set only when the highlight goes from off to on. Code that changes a slot's
        // description must therefore switch its highlight off, or the old text stays while the
        // pointer rests there.
        if (!lit->Active)
        {
            lit->Active = true;
            Description->Active = true;
            Description->SetText(SlotDescriptions[size_t(i)]);
        }
    }
    if (!hovered)
        Description->Active = false;
}

void TankPickUpInterface::SyncSlots()
{
    const auto* mount = static_cast<TankWeapPickUp*>(Mount.Get());
    if (!mount)
        return;
    for (int32_t i = 0; i < SlotCount && size_t(i) < mount->Sockets.size(); ++i)
    {
        const GameObject* weapon = GetSocketWeapon(mount->Sockets[size_t(i)]);
        if (weapon)
            SetSlot(i, GameObjectHandle(weapon));
        else
            ClearSlot(i);
    }
}

void TankPickUpInterface::Open()
{
    DraggedSlot = -1;
    // The mount tells no one what it installs or loses, so the ring is read from the sockets.
    SyncSlots();
    for (GUIBase* element : {static_cast<GUIBase*>(Overlay), static_cast<GUIBase*>(InterfaceOverlay),
                             static_cast<GUIBase*>(GunOverlay), static_cast<GUIBase*>(SellButton)})
    {
        // Shown at alpha 0, so that FadeAll can bring the elements up from nothing.
        ShowElement(element, true);
        SetAlpha(element, 0.0f);
    }
    SetAlpha(Description, 0.0f);
    for (size_t i = 0; i < SlotButtons.size(); ++i)
    {
        // The active highlights get their alpha reset but are not shown; Hover turns on the one
        // under the pointer.
        SetAlpha(ActiveHighlights[i], 0.0f);
        ShowElement(IdleHighlights[i], true);
        SetAlpha(IdleHighlights[i], 0.0f);
        ShowElement(SlotButtons[i], true);
        SetAlpha(SlotButtons[i], 0.0f);
    }
    State = WheelState::FadingIn;
    SetFiring(false);
    Progress = 0.0f;
    HitSubscription.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_UPDATE));
    CinematicSubscription.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_START));
}

// Reached from the Closing state and straight from both event handlers, so it must work from a
// half-finished fade. Progress and alphas can be left as they are, since Open resets them.
void TankPickUpInterface::Close()
{
    for (GUIBase* element :
         {static_cast<GUIBase*>(Overlay), static_cast<GUIBase*>(Description), static_cast<GUIBase*>(GunOverlay),
          static_cast<GUIBase*>(InterfaceOverlay), static_cast<GUIBase*>(SellButton)})
        ShowElement(element, false);
    for (size_t i = 0; i < SlotButtons.size(); ++i)
    {
        ShowElement(ActiveHighlights[i], false);
        ShowElement(IdleHighlights[i], false);
        ShowElement(SlotButtons[i], false);
    }
    SetFiring(true);
    State = WheelState::Closed;
    // Safe inside the delivery that called it: the bus removes a callback after its walk.
    HitSubscription.Unsubscribe();
    CinematicSubscription.Unsubscribe();
}

// Open switches both firing flags off and Close switches them on again. A path that set the state
// to Closed without calling Close would leave the tank unable to fire.
void TankPickUpInterface::SetFiring(bool enabled)
{
    if (auto* mount = static_cast<TankWeapPickUp*>(Mount.Get()))
        mount->FiringEnabled = enabled;
    if (auto* tank = static_cast<TankControllerIso*>(TankIso.Get()))
        tank->FiringEnabled = enabled;
}

void TankPickUpInterface::Drag()
{
    if (Input::IsButtonDown(0))
        return;
    // If the button is up but its release was not seen in this update, the drag ends without
    // selling or swapping.
    if (Input::WasButtonReleased(0) && ValidSlot(DraggedSlot))
    {
        if (Inside(SellButton))
            Sell();
        else
        {
            for (int32_t i = 0; i < SlotCount && size_t(i) < SlotButtons.size(); ++i)
                if (Inside(SlotButtons[size_t(i)]))
                {
                    // Dropping a weapon on its own slot also comes here: it is detached, returns
                    // to the same socket, and the picture swaps with itself.
                    Swap(i);
                    break;
                }
        }
    }
    // Runs for each outcome once the button is up, including a drop on empty space, so the pushed
    // cursor is popped exactly once.
    DraggedSlot = -1;
    Engine::Instance()->GUI.PopCursor();
    State = WheelState::Active;
}

void TankPickUpInterface::Sell()
{
    auto* mount = static_cast<TankWeapPickUp*>(Mount.Get());
    GameObject* weapon = mount ? GetSocketWeapon(mount->Sockets[size_t(DraggedSlot)]) : nullptr;
    // Dropping an empty slot on the sell button pays nothing.
    if (!weapon)
        return;
    const size_t slot = size_t(DraggedSlot);
    ActiveHighlights[slot]->Active = false;
    SlotButtons[slot]->SetTexture(EmptyImage);
    SlotDescriptions[slot] = EmptyText;
    // Detached before Destroy, so the socket is free at once and does not depend on when the
    // destruction takes effect.
    Detach(weapon);
    weapon->Destroy();
    if (auto* panel = static_cast<UI_CursorExtendedUI*>(CursorPanel.Get()))
    {
        // The clamp keeps the panel's count at 0 when it is already there, instead of going to -1.
        panel->WeaponsHeld = std::max(0, panel->WeaponsHeld - 1);
        panel->NeedsRefresh = true;
    }
    // The refund is the one configured amount, whatever the weapon cost. AddCoins also redraws the
    // counter and plays the coin sound.
    if (auto* wallet = static_cast<CoinInterface*>(Wallet.Get()))
        wallet->AddCoins(WeapRefundAmt);
}

void TankPickUpInterface::Swap(int32_t target)
{
    auto* mount = static_cast<TankWeapPickUp*>(Mount.Get());
    if (!mount)
        return;
    const GameObjectHandle targetSocket = mount->Sockets[size_t(target)],
                           draggedSocket = mount->Sockets[size_t(DraggedSlot)];
    // Both weapons are looked up before either is moved; once one had changed sockets, the second
    // look-up could find the wrong one.
    GameObject* wt = GetSocketWeapon(targetSocket);
    GameObject* wd = GetSocketWeapon(draggedSocket);
    Detach(wt);
    Detach(wd);
    // Either side may be empty, which turns the swap into a move: dragging slot 2 onto empty slot
    // 5 puts the weapon in socket 5 and leaves socket 2 free.
    if (wt)
        wt->GetTransform()->SetParentHandle(draggedSocket);
    if (wd)
        wd->GetTransform()->SetParentHandle(targetSocket);
    GUIButton* a = SlotButtons[size_t(target)];
    GUIButton* b = SlotButtons[size_t(DraggedSlot)];
    // Name and texture travel together, so that each button's name still matches the picture it
    // shows.
    std::swap(a->TextureName, b->TextureName);
    std::swap(a->Texture, b->Texture);
    std::swap(SlotDescriptions[size_t(target)], SlotDescriptions[size_t(DraggedSlot)]);
    // Switched off so that the next Hover sees the highlight come on again and fetches the swapped
    // description.
    ActiveHighlights[size_t(target)]->Active = false;
    ActiveHighlights[size_t(DraggedSlot)]->Active = false;
}

void TankPickUpInterface::FadeAll(float delta)
{
    for (GUIImage* image : {Overlay, InterfaceOverlay, static_cast<GUIImage*>(SellButton)})
        if (image)
            image->AddAlpha(delta);
    if (Description)
        Description->Colour.a += delta;
    // Scaled so that a full fade ends at 0.25, the alpha Init gives this overlay: a delta of 0.1
    // adds 0.025 here.
    if (GunOverlay)
        GunOverlay->AddAlpha(delta * 0.25f);
    for (size_t i = 0; i < SlotButtons.size(); ++i)
    {
        ActiveHighlights[i]->AddAlpha(delta);
        IdleHighlights[i]->AddAlpha(delta);
        SlotButtons[i]->AddAlpha(delta);
    }
}

void TankPickUpInterface::OnHitEvent(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!Active || !name || *name != OnHitId)
        return;
    // The drag image is on the cursor only while dragging; popping in another state would remove a
    // cursor this wheel did not push.
    if (State == WheelState::Dragging)
        Engine::Instance()->GUI.PopCursor();
    DraggedSlot = -1;
    Close();
}

void TankPickUpInterface::OnCinematicEvent(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!name || *name != CineMgr::Instance().PlayEventName)
        return;
    if (State == WheelState::Dragging)
    {
        GUIManager& gui = Engine::Instance()->GUI;
        // Popped first, so that GetCursor returns the cursor beneath the drag image and that one
        // is hidden for the cinematic.
        gui.PopCursor();
        ShowElement(gui.GetCursor(), false);
    }
    DraggedSlot = -1;
    Close();
}

void TankPickUpInterface::BuildFields()
{
    using T = TankPickUpInterface;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("OnHitId", FieldKind::Plain, &StringToText<T>, &StringFromText<T>, &T::GetOnHitId,
                                    &T::SetOnHitId));
    // FadeRate is progress per second, so a value of 2 fades the wheel in or out in half a second.
    AddField(MakeFieldDescriptor<T>("FadeRate", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetFadeRate, &T::SetFadeRate));
    AddField(MakeFieldDescriptor<T>("WeapRefundAmt", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetWeapRefundAmt, &T::SetWeapRefundAmt));
}
