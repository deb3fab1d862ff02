/*
 * Counts the tank's coins, draws the count and spends it at shop stands. Init builds the counter
 * and looks up the components that purchases need; after that the collision callback does the
 * work, sending a coin to TakeCoin and a stand to TellPrice and then Shop. Update clears
 * PurchaseDone, the flag that holds the callbacks between two updates to one purchase attempt.
 * Code that changes Coins must call RefreshText afterwards, because the counter does not follow
 * the number by itself.
 */
#include "game/player/economy/CoinInterface.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/input/Input.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "game/player/economy/Buyable.h"
#include "game/rules/PlayerEvents.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/presentation/UI_InteractionNotification.h"
#include "game/presentation/UI_Warning_Notification.h"

#include <string>

REGISTER_COMPONENT(CoinInterface);

namespace
{
constexpr int32_t CoinLayer = 9, StandLayer = 13;
constexpr int KeySpace = 0x39, KeyLeftCtrl = 0x1D, KeyJ = 0x24;
constexpr int AudioLevelsUp = 7;
} // namespace

void CoinInterface::Init()
{
    PurchaseDone = false;
    GUIManager& gui = Engine::Instance()->GUI;
    CounterImage = gui.CreateImage();
    CounterImage->SetTexture("UI_Coin_Interface.png");
    CounterImage->SetSize({239.0f, 67.0f});
    // Under the isometric tank's health frame (which reaches y 95.5), not over it.
    CounterImage->SetPosition({210.0f, 131.0f});
    const int32_t font = Engine::Instance()->Fonts.LoadFont("Assets\\Fonts\\TER_____.ttf");
    CounterText = gui.CreateText(font);
    // The text is placed from the image's position doubled: {210, 131} gives {421, 292}. Moving
    // the image moves the text with it, but the two offsets are in the text's own units.
    CounterText->SetPosition({2.0f * CounterImage->Position.x + 1.0f, 2.0f * CounterImage->Position.y + 30.0f});
    CounterText->ZOrder = 1;
    RefreshText();

    const GameObject* owner = GetOwner();
    WeaponMount = CompHandle<CustomComponent>(owner ? owner->Get<TankWeapPickUp>() : nullptr);
    Warning = CompHandle<CustomComponent>(owner ? owner->Get<UI_Warning_Notification>() : nullptr);
    const Transform* up = owner ? owner->GetTransform() : nullptr;
    Notice = {};
    // The search starts at the tank part's own transform and climbs until an object carries the
    // notification, so the nearest one wins; with none up to the root the handle stays empty.
    for (const Transform* t = up; t && !Notice.Get(); t = t->GetParent())
        if (const GameObject* o = t->GetOwner())
            Notice = CompHandle<CustomComponent>(o->Get<UI_InteractionNotification>());
    // The climb stops early when a parent is missing, which leaves the carrier null and the wallet
    // silent. Putting an object into or taking one out of this chain changes which Audio is found.
    for (int i = 0; i < AudioLevelsUp && up; ++i)
        up = up->GetParent();
    const GameObject* carrier = up ? up->GetOwner() : nullptr;
    Sound = CompHandle<Audio>(carrier ? carrier->GetAudio() : nullptr);
}

void CoinInterface::Update(float)
{
    PurchaseDone = false;
    if (Input::IsKeyDown(KeyLeftCtrl) && Input::WasKeyPressed(KeyJ))
        AddCoins(100);
}

void CoinInterface::OnCollisionStay(Collision3D* other)
{
    if (!other)
        return;
    if (other->MaskLayer == CoinLayer)
        TakeCoin(other);
    else if (other->MaskLayer == StandLayer)
    {
        // The price is told before the purchase is tried, so on the frame of a purchase the prompt
        // still shows the count from before it.
        TellPrice(other);
        Shop(other);
    }
}

void CoinInterface::TellPrice(const Collision3D* stand) const
{
    auto* notice = static_cast<UI_InteractionNotification*>(Notice.Get());
    const GameObject* object = stand->GetOwner();
    if (!notice || !object)
        return;
    // Stays at -1 when the object is no stand, and nothing is shown then. A cost of 0 is still
    // told as a price.
    int32_t cost = -1;
    if (const Buyable* weapon = object->Get<Buyable>())
        cost = weapon->Cost;
    else if (const ShopItem* item = object->Get<ShopItem>())
        cost = item->Cost;
    if (cost < 0)
        return;
    // A cost of 1 with no coins reads "1 COIN - YOU HAVE 0"; a cost of 5 with 5 coins reads "BUY
    // FOR 5 COINS".
    const std::string price = std::to_string(cost) + (cost == 1 ? " COIN" : " COINS");
    if (Coins < cost)
        notice->ShowDetail(price + " - YOU HAVE " + std::to_string(Coins), Color{1.0f, 0.45f, 0.35f, 1.0f});
    else
        notice->ShowDetail("BUY FOR " + price, Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void CoinInterface::TakeCoin(Collision3D* coin)
{
    GameObject* object = coin->GetOwner();
    // Two colliders of the tank on one coin in one frame would otherwise count it twice.
    if (!object || object->DestroyPending)
        return;
    Coins += 1;
    RefreshText();
    object->Destroy();
    Play(SndCoin);
}

void CoinInterface::Shop(Collision3D* stand)
{
    if (!Active || !Input::WasKeyReleased(KeySpace) || PurchaseDone)
        return;
    // Set before the outcome is known, so a refused attempt uses up the frame too. Without it, a
    // second collider contact in the same frame could charge twice for one release of Space.
    PurchaseDone = true;
    const GameObject* object = stand->GetOwner();
    if (!object)
        return;
    if (const Buyable* weapon = object->Get<Buyable>())
    {
        auto* mount = static_cast<TankWeapPickUp*>(WeaponMount.Get());
        // The order decides the message: too few coins is reported even when the slots are full as
        // well. A missing mount ends the attempt with no message and no charge.
        if (Coins < weapon->Cost)
            ShowWarning(WarningNotEnoughCoins);
        else if (!mount)
            return;
        else if (!mount->HasFreeSlot())
            ShowWarning(WarningNoFreeSlot);
        // The coins go only for a weapon that was mounted: a prefab missing from the cache
        // would otherwise take the price and give nothing.
        else if (mount->InstallWeapon(weapon->Weap))
        {
            Coins -= weapon->Cost;
            RefreshText();
            // SndHappy is skipped while the source is busy. The test comes before SndBuy is
            // started, so it judges what was playing before this purchase.
            if (Audio* sound = Sound.Get(); sound && !sound->IsPlaying())
                sound->PlayOneShot(SndHappy);
            Play(SndBuy);
        }
        // An object carrying both components is handled as a Buyable alone, the same precedence
        // TellPrice uses for the price.
        return;
    }
    if (const ShopItem* item = object->Get<ShopItem>())
    {
        if (Coins < item->Cost)
        {
            ShowWarning(WarningNotEnoughCoins);
            return;
        }
        Coins -= item->Cost;
        RefreshText();
        // The price is already paid when the event is queued, so whoever handles it has only to
        // grant the goods.
        QueuePlayerEvent(PLAYER_BUY);
    }
}

void CoinInterface::AddCoins(int32_t amount)
{
    Coins += amount;
    RefreshText();
    Play(SndCoin);
}

void CoinInterface::RefreshText()
{
    if (CounterText)
        CounterText->SetText(std::to_string(Coins));
}

void CoinInterface::ShowWarning(int32_t kind)
{
    if (auto* warning = static_cast<UI_Warning_Notification*>(Warning.Get()))
        warning->Show(kind);
}

void CoinInterface::Play(const AudioClip& clip)
{
    if (Audio* sound = Sound.Get())
        sound->PlayOneShot(clip);
}

void CoinInterface::BuildFields()
{
    using T = CoinInterface;
    using namespace FieldText;
    auto clip = [](const char* name, const AudioClip& (T::*get)() const, void (T::*set)(const AudioClip&))
    {
        AddField(MakeFieldDescriptor<T>(name, FieldKind::AudioClip, &AudioClipToText<T>, &AudioClipRefFromText<T>, get,
                                        set));
    };
    clip("SndCoin", &T::GetSndCoin, &T::SetSndCoin);
    clip("SndBuy", &T::GetSndBuy, &T::SetSndBuy);
    clip("SndHappy", &T::GetSndHappy, &T::SetSndHappy);
}
