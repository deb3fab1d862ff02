#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/enemies/fishtank/FishTankMain.h"
#include "game/enemies/shellfish/ShellFishMain.h"
#include "game/player/economy/CoinInterface.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/presentation/FishTankSubCollider.h"
#include "game/presentation/ShellFishSubCollider.h"
#include "game/presentation/SubCompCollider.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class SubColliderForwardingTest : public qwtest::ScenarioHarness
{
protected:
    Collision3D* ColliderOf(const char* name) { return FindGameObject(name)->GetCollision3D(); }

    // A shell-fish with the parts it needs to start, its sub-collider part below it.
    static std::string ShellFishSource(const std::string& name, const std::string& part, bool active = true)
    {
        return "object " + name + "\n  component ShellFishMain\n" + (active ? "" : "    Active = 0\n") +
               "  component Enemy_AtkCue\n  component LockOntoTarget\n  object Shield\n"
               "  object Body\n    component Collision3D\n      MaskLayer = 12\n"
               "  object " + part + "\n    component ShellFishSubCollider\n";
    }

    // The tank with its own collider and a part collider, both against a shop stand.
    static constexpr const char* TankScene = "object TankPlayer\n"
                                             "  component Collision3D\n"
                                             "    Type = 2\n"
                                             "    Dimensions = 1 0.5 1\n"
                                             "    MaskLayer = 3\n"
                                             "  component TankControllerIso\n"
                                             "  component TankController\n"
                                             "  object Hull\n"
                                             "    position 0 1 0\n"
                                             "    component Collision3D\n"
                                             "      Type = 2\n"
                                             "      Dimensions = 1 0.5 1\n"
                                             "      MaskLayer = 3\n"
                                             "    component SubCompCollider\n"
                                             "  object GunEmplacSys\n"
                                             "    component TankWeapPickUp\n"
                                             "    component CoinInterface\n"
                                             "object Stand\n"
                                             "  position 1.5 0.5 0\n"
                                             "  component Collision3D\n"
                                             "    Type = 2\n"
                                             "    Dimensions = 1 1 1\n"
                                             "    MaskLayer = 13\n"
                                             "object Coin\n"
                                             "  position 0 1.3 0\n"
                                             "  component Collision3D\n"
                                             "    Type = 2\n"
                                             "    Dimensions = 0.3 0.3 0.3\n"
                                             "    MaskLayer = 9\n";
};

// A coin touching only a part of the tank reaches the wallet through it, once; the free-aim
// controller on "TankPlayer" is left to the tank's own collider.
TEST_F(SubColliderForwardingTest, TankPartContactsReachEachTargetOnce)
{
    engine->Collisions.SetLayerPair(3, 13);
    engine->Collisions.SetLayerPair(3, 9);
    LoadReadable(TankScene);
    Step();
    EXPECT_TRUE(Find<SubCompCollider>("Hull")->FreeAimController.IsEmpty())
        << "the controller on TankPlayer hears the tank's own collider only";
    Step(3);
    EXPECT_EQ(Find<CoinInterface>("GunEmplacSys")->Coins, 1) << "the coin on the part reached the wallet once";
    EXPECT_EQ(FindGameObject("Coin"), nullptr);
}

// The rules of one forwarding call: targets that have not started are skipped whatever their
// Active flag says, and started ones are called even when inactive; gone and missing targets
// are skipped without harm.
TEST_F(SubColliderForwardingTest, OnlyStartedTargetsAreCalled)
{
    LoadReadable("object TankPlayer\n"
                 "  component TankControllerIso\n"
                 "object GunEmplacSys\n"
                 "  component TankWeapPickUp\n"
                 "  component CoinInterface\n"
                 "    Active = 0\n"
                 "object Part\n"
                 "  component Collision3D\n"
                 "    MaskLayer = 8\n"
                 "  component Weap_Drop\n"
                 "  component SubCompCollider\n"
                 "object Coin\n"
                 "  component Collision3D\n"
                 "    MaskLayer = 9\n"
                 "object LonePart\n"
                 "  component SubCompCollider\n");
    Step();
    SubCompCollider* sub = Find<SubCompCollider>("Part");
    Collision3D* other = ColliderOf("Part");
    Collision3D* coin = ColliderOf("Coin");
    auto* wallet = Find<CoinInterface>("GunEmplacSys");
    EXPECT_TRUE(sub->IsoController.IsEmpty()) << "the controllers on TankPlayer are left to its own collider";
    EXPECT_TRUE(sub->FreeAimController.IsEmpty());
    EXPECT_FALSE(sub->Wallet.IsEmpty()) << "an inactive wallet is still found";
    // The part looks like a weapon drop to the mount, which shows what it heard by its pick-up.
    auto* mount = Find<TankWeapPickUp>("GunEmplacSys");
    SetKey(TankWeapPickUp::KeySpace, true);
    Step();
    sub->OnCollisionEnter(other);
    sub->OnCollisionStay(coin);
    EXPECT_EQ(wallet->Coins, 0) << "the wallet has not started";
    EXPECT_FALSE(mount->PickedUpThisFrame) << "the mount picks up on Stay only";
    sub->OnCollisionStay(other);
    EXPECT_TRUE(mount->PickedUpThisFrame) << "the started mount hears the part's Stay";

    wallet->Active = 1;
    Step();
    wallet->Active = 0;
    mount->Active = 0;
    sub->OnCollisionStay(coin);
    sub->OnCollisionExit(coin);
    sub->OnCollisionEnter(nullptr);
    EXPECT_EQ(wallet->Coins, 1) << "the started wallet hears the part's Stay while inactive";

    // Handles of a destroyed object no longer resolve: a call reaching the freed wallet would be
    // a use after free, which the sanitizer run reports.
    FindGameObject("GunEmplacSys")->Destroy();
    Step();
    sub->OnCollisionEnter(other);
    sub->OnCollisionStay(coin);
    Find<SubCompCollider>("LonePart")->OnCollisionStay(other);
}

// The enemy sub-colliders pass contacts to the main component of their direct parent only,
// once it has started; Exits are not passed on. A player projectile's Enter flashes the
// shell-fish that hears it.
TEST_F(SubColliderForwardingTest, EnemyPartsForwardToTheirParentsMainComponent)
{
    LoadReadable("object TankPlayer\n"
                 "  position 0 0 50\n" +
                 ShellFishSource("Shell", "Claw") + ShellFishSource("Sleeper", "Nap", false) +
                 "object Orphan\n"
                 "  component ShellFishSubCollider\n"
                 "object Mixed\n"
                 "  component FishTankMain\n"
                 "  object Wrong\n"
                 "    component ShellFishSubCollider\n"
                 "  object Fin\n"
                 "    component FishTankSubCollider\n"
                 "object Grand\n"
                 "  component ShellFishMain\n"
                 "  object Mid\n"
                 "    object Leaf\n"
                 "      component ShellFishSubCollider\n"
                 "object Ball\n"
                 "  component Collision3D\n"
                 "    MaskLayer = 4\n");
    Step();
    Collision3D* ball = ColliderOf("Ball");
    auto hitAll = [&]
    {
        for (const char* part : {"Claw", "Nap", "Orphan", "Wrong", "Leaf"})
        {
            ShellFishSubCollider* sub = Find<ShellFishSubCollider>(part);
            sub->OnCollisionEnter(ball);
            sub->OnCollisionExit(ball);
        }
    };
    ShellFishMain* shell = Find<ShellFishMain>("Shell");
    ShellFishMain* sleeper = Find<ShellFishMain>("Sleeper");
    ASSERT_TRUE(shell->Ready);
    hitAll();
    EXPECT_TRUE(shell->Parts.Flash.IsFlashing()) << "the claw's hit reached its shell-fish";
    EXPECT_FALSE(sleeper->Parts.Flash.IsFlashing()) << "a main component that has not started hears nothing";
    EXPECT_EQ(Find<ShellFishSubCollider>("Claw")->Main.Get(), shell);
    EXPECT_TRUE(Find<ShellFishSubCollider>("Orphan")->Main.IsEmpty());
    EXPECT_TRUE(Find<ShellFishSubCollider>("Wrong")->Main.IsEmpty());
    EXPECT_TRUE(Find<ShellFishSubCollider>("Leaf")->Main.IsEmpty()) << "the grandparent is not looked at";
    EXPECT_EQ(Find<FishTankSubCollider>("Fin")->Main.Get(), Find<FishTankMain>("Mixed"))
        << "each sub-collider finds the main class it is made for";

    sleeper->Active = 1;
    Step();
    ASSERT_TRUE(sleeper->Ready);
    hitAll();
    EXPECT_TRUE(sleeper->Parts.Flash.IsFlashing()) << "forwarded once the main component has started";
    EXPECT_EQ(FishTankSubCollider::MainTypeId, HashName("FishTankMain"));
    EXPECT_EQ(ShellFishSubCollider::MainTypeId, HashName("ShellFishMain"));
}

} // namespace
