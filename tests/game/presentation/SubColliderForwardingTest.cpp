#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/enemies/fishtank/FishTankMain.h"
#include "game/player/economy/CoinInterface.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/presentation/FishTankSubCollider.h"
#include "game/presentation/ShellFishSubCollider.h"
#include "game/presentation/SubCompCollider.h"
#include "tests/game/presentation/ContactStandIns.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using qwtest::ContactCall;
using qwtest::ContactCalls;

class SubColliderForwardingTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        std::string missing;
        ASSERT_TRUE(qwtest::StandInsAreRegistered(missing))
            << missing << " is registered by the game now: delete its stand-in in ContactStandIns";
        ContactCalls().clear();
    }

    Collision3D* ColliderOf(const char* name) { return FindGameObject(name)->GetCollision3D(); }

    // The calls that reached the target since the last Take, in order.
    std::vector<ContactCall> Take()
    {
        std::vector<ContactCall> calls;
        calls.swap(ContactCalls());
        return calls;
    }
    static int Count(const std::vector<ContactCall>& calls, const std::string& target, char kind)
    {
        int n = 0;
        for (const ContactCall& c : calls)
            n += c.Target == target && c.Kind == kind;
        return n;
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
    EXPECT_TRUE(Take().empty()) << "no stand-in stands on the tank";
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
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(mount->PickedUpThisFrame) << "the started mount hears the part's Stay";

    wallet->Active = 1;
    Step();
    wallet->Active = 0;
    mount->Active = 0;
    sub->OnCollisionStay(coin);
    sub->OnCollisionExit(coin);
    sub->OnCollisionEnter(nullptr);
    EXPECT_EQ(wallet->Coins, 1) << "the started wallet hears the part's Stay while inactive";

    FindGameObject("GunEmplacSys")->Destroy();
    Step();
    sub->OnCollisionEnter(other);
    sub->OnCollisionStay(coin);
    Find<SubCompCollider>("LonePart")->OnCollisionStay(other);
    EXPECT_TRUE(Take().empty()) << "handles of a destroyed object no longer resolve";
}

// The enemy sub-colliders pass contacts to the main component of their direct parent only,
// once it has started; Exits are not passed on.
TEST_F(SubColliderForwardingTest, EnemyPartsForwardToTheirParentsMainComponent)
{
    LoadReadable("object Shell\n"
                 "  component ShellFishMain\n"
                 "  object Claw\n"
                 "    component ShellFishSubCollider\n"
                 "object Sleeper\n"
                 "  component ShellFishMain\n"
                 "    Active = 0\n"
                 "  object Nap\n"
                 "    component ShellFishSubCollider\n"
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
                 "  component Collision3D\n");
    Step();
    Collision3D* ball = ColliderOf("Ball");
    auto hitAll = [&]
    {
        for (const char* part : {"Claw", "Nap", "Orphan", "Wrong", "Leaf"})
        {
            ShellFishSubCollider* sub = Find<ShellFishSubCollider>(part);
            sub->OnCollisionEnter(ball);
            sub->OnCollisionStay(ball);
            sub->OnCollisionExit(ball);
        }
    };
    hitAll();
    EXPECT_EQ(Take(), (std::vector<ContactCall>{{"ShellFishMain", 'E', ball}, {"ShellFishMain", 'S', ball}}))
        << "only the claw's parent has a started main component";
    EXPECT_TRUE(Find<ShellFishSubCollider>("Orphan")->Main.IsEmpty());
    EXPECT_TRUE(Find<ShellFishSubCollider>("Wrong")->Main.IsEmpty());
    EXPECT_TRUE(Find<ShellFishSubCollider>("Leaf")->Main.IsEmpty()) << "the grandparent is not looked at";
    EXPECT_EQ(Find<FishTankSubCollider>("Fin")->Main.Get(), Find<FishTankMain>("Mixed"))
        << "each sub-collider finds the main class it is made for";

    Find<qwtest::ContactStandIn<StandInNames::ShellFishMain>>("Sleeper")->Active = 1;
    Step();
    hitAll();
    EXPECT_EQ(Count(Take(), "ShellFishMain", 'S'), 2) << "forwarded once the main component has started";
    EXPECT_EQ(FishTankSubCollider::MainTypeId, HashName("FishTankMain"));
    EXPECT_EQ(ShellFishSubCollider::MainTypeId, HashName("ShellFishMain"));
}

} // namespace
