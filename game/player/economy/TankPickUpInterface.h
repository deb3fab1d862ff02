#pragma once
// The weapon wheel, on "GunEmplacSys" beside the weapon mount and the wallet: a full-screen
// overlay that Tab opens (only while the cinematic borders are idle) showing the eight sockets in
// a ring, slot 0 at the top and on clockwise. Hovering a slot lights it and shows its weapon's
// description; dragging with the left button moves a weapon to another slot, and dropping it on
// the sell button sells it for "WeapRefundAmt" coins. While open it holds the fire of the mount
// and of the isometric tank; a hit ("OnHitId") or a cinematic start closes it at once.
//
// The GUI elements belong to the GUIManager (they go at scene unload); the wheel keeps plain
// pointers to them.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "game/rules/Scenario.h"

#include <cstdint>
#include <string>
#include <vector>

class GUIButton;
class GUIImage;
class GUIText;

namespace ComponentNames
{
inline constexpr char TankPickUpInterface[] = "TankPickUpInterface";
}

enum class WheelState : int32_t
{
    Closed = 0,
    Opening = 1,
    Active = 2,
    Closing = 3,
    Dragging = 4,
    FadingIn = 5,
    FadingOut = 6,
};

class TankPickUpInterface : public GameComponent<TankPickUpInterface, ComponentNames::TankPickUpInterface>
{
public:
    static constexpr const char* EmptyImage = "UI_WW_Weap_Btn_Empty.png";
    static constexpr const char* EmptyText = "Empty Slot";

    // Takes the handles and builds every element, inactive: the drag image, the interface
    // overlay, sell button, description, gun overlay and overlay, then per slot its button,
    // idle and active highlight.
    void Init() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // The slot shows the weapon's picture and description (its WeapPickUp_UIDesc); a weapon
    // without one, or a slot outside the ring, leaves it as it is.
    void SetSlot(int32_t slot, const GameObjectHandle& weapon);
    // The slot shows the empty image and "Empty Slot".
    void ClearSlot(int32_t slot);
    // The hovered slot lit with its description; a new left press on a slot starts a drag.
    void Hover();
    void Open();
    void Close();
    // While dragging: on release over the sell button the dragged weapon is sold, over a slot
    // the two slots swap; anywhere else nothing moves and the weapon stays in its slot.
    void Drag();
    void FadeAll(float delta);

    // LEVEL_EVENT_UPDATE named "OnHitId" (while active) and LEVEL_EVENT_START "CineMgrPlay"
    // (always): closed at once, a drag dropped; the cinematic also hides the cursor.
    void OnHitEvent(const EventType& event);
    void OnCinematicEvent(const EventType& event);

    // "OnHitId", "FadeRate", "WeapRefundAmt" after "Active".
    static void BuildFields();

    const std::string& GetOnHitId() const { return OnHitId; }
    void SetOnHitId(const std::string& v) { OnHitId = v; }
    float GetFadeRate() const { return FadeRate; }
    void SetFadeRate(float v) { FadeRate = v; }
    int32_t GetWeapRefundAmt() const { return WeapRefundAmt; }
    void SetWeapRefundAmt(int32_t v) { WeapRefundAmt = v; }

    std::string OnHitId;
    float FadeRate = 4.0f;
    int32_t WeapRefundAmt = 20;

    ::WheelState State = ::WheelState::Closed;
    int32_t SlotCount = 8;
    int32_t DraggedSlot = -1;
    CompHandle<CustomComponent> TankIso;     // TankControllerIso of "TankPlayer"
    CompHandle<CustomComponent> Wallet;      // CoinInterface of the own object
    CompHandle<CustomComponent> Mount;       // TankWeapPickUp
    CompHandle<CustomComponent> CursorPanel; // UI_CursorExtendedUI
    std::vector<GUIImage*> IdleHighlights;
    std::vector<GUIImage*> ActiveHighlights;
    std::vector<GUIButton*> SlotButtons;
    std::vector<std::string> SlotDescriptions;
    GUIImage* Overlay = nullptr;
    GUIImage* GunOverlay = nullptr;
    GUIImage* InterfaceOverlay = nullptr;
    GUIButton* SellButton = nullptr;
    GUIText* Description = nullptr;
    GUIImage* DragImage = nullptr;
    float Progress = 1.0f;
    ScenarioSubscription HitSubscription;
    ScenarioSubscription CinematicSubscription;

private:
    bool ValidSlot(int32_t slot) const { return slot >= 0 && slot < SlotCount && size_t(slot) < SlotButtons.size(); }
    void SetFiring(bool enabled);
    // Every slot's picture and description from the weapon its socket holds now.
    void SyncSlots();
    void Sell();
    void Swap(int32_t target);
};
