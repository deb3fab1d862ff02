#pragma once
// The tank's coin wallet, on "GunEmplacSys" beside the weapon mount. Coins (layer 9) are taken
// on contact; at a shop stand (layer 13) a release of Space buys: a Buyable's weapon goes on the
// mount, a ShopItem's price is paid and PLAYER_BUY queued. Too few coins or no free slot show
// the warning notice. The count is drawn at the top left of the screen (an image and a text,
// owned by the GUIManager). The weapon wheel's refunds and the debug key go through AddCoins;
// the player data carried across scenes reads and writes Coins directly.

#include "engine/core/audio/Audio.h"
#include "engine/core/audio/AudioClip.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

class Collision3D;
class GUIImage;
class GUIText;

namespace ComponentNames
{
inline constexpr char CoinInterface[] = "CoinInterface";
}

class CoinInterface : public GameComponent<CoinInterface, ComponentNames::CoinInterface>
{
public:
    // Builds the counter (image, then text) and takes the mount and warning of its own object
    // and the Audio seven parents up; a missing one leaves its handle empty.
    void Init() override;
    // A new frame allows a new purchase; Left Ctrl held with J newly pressed adds 100.
    void Update(float dt) override;
    // Coins and stands, by the other collider's layer; null and other layers are ignored. At a
    // stand the tank's prompt tells its price, and that the coins are too few.
    void OnCollisionStay(Collision3D* other) override;

    // The stand's price on the tank's prompt.
    void TellPrice(const Collision3D* stand) const;
    // Coins += amount (no lower bound), the counter redrawn, SndCoin played.
    void AddCoins(int32_t amount);
    // The counter text to the current count.
    void RefreshText();

    // "SndCoin", "SndBuy", "SndHappy" after "Active".
    static void BuildFields();

    const AudioClip& GetSndCoin() const { return SndCoin; }
    void SetSndCoin(const AudioClip& clip) { SndCoin = clip; }
    const AudioClip& GetSndBuy() const { return SndBuy; }
    void SetSndBuy(const AudioClip& clip) { SndBuy = clip; }
    const AudioClip& GetSndHappy() const { return SndHappy; }
    void SetSndHappy(const AudioClip& clip) { SndHappy = clip; }

    bool PurchaseDone = false; // a purchase was tried this frame
    AudioClip SndCoin;
    AudioClip SndBuy;
    AudioClip SndHappy;
    GUIImage* CounterImage = nullptr;
    GUIText* CounterText = nullptr;
    int32_t Coins = 0;
    CompHandle<CustomComponent> WeaponMount; // TankWeapPickUp of the own object
    CompHandle<CustomComponent> Notice;      // the tank's UI_InteractionNotification, on an object above
    CompHandle<Audio> Sound;                 // the tank's Audio, seven parents up
    CompHandle<CustomComponent> Warning;     // UI_Warning_Notification of the own object

private:
    void TakeCoin(Collision3D* coin);
    void Shop(Collision3D* stand);
    void ShowWarning(int32_t kind);
    void Play(const AudioClip& clip);
};
