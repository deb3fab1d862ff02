#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/EnemyEvents.h"
#include "game/enemies/fishtank/FishTankMain.h"
#include "game/enemies/fishtank/FishTankRedMain.h"
#include "game/enemies/fishtank/FishTankShopCustom.h"
#include "game/rules/GenericEffectStatus.h"
#include "game/rules/GenericHealth.h"
#include "game/enemies/attacks/ProjectileMortar.h"
#include "tests/support/EnemyFixture.h"
#include "tests/support/EventRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

int64_t KindOf(const EventType& event)
{
    const auto* data = dynamic_cast<const EnemyEventData*>(event.GetData());
    return data ? data->Kind : -1;
}

class FishTankBehaviourTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        StepSeconds = 0.02;
        EnemyFixture::SetUp();
        Recorder.Listen(EnemyEventType::KeyOf(EnemyEventCode::Created));
        Recorder.Listen(EnemyEventType::KeyOf(EnemyEventCode::Destroyed));
        // Every random range draws 0: the idle looks come on the half second.
        QueueDrawSequence(4000, [](int) { return 0; });
        Shell = WritePrefab("Shell", "object Shell\n  component BasicRocket\n    Speed = 0\n    NoLifeSpan = 1\n");
    }

    // A fish tank "Fish" with its cannon "FTankCannon" below "MeshPivot".
    std::string TankSource(const std::string& behaviour, const std::string& weapon,
                           const qwtest::EnemyTreeOptions& options = {})
    {
        std::string source = EnemyTreeSource("Fish", behaviour, options);
        const std::string pivot = "  object MeshPivot\n";
        const size_t at = source.find(pivot);
        if (at != std::string::npos)
            source.insert(at + pivot.size(), "    object FTankCannon\n      component " + weapon + "\n");
        return source;
    }

    int Raised(EnemyEventCode code) const
    {
        int n = 0;
        for (const qwtest::EventRecord& r : Recorder.Records)
            n += r.Code == static_cast<int32_t>(code);
        return n;
    }
    int Created() const { return Raised(EnemyEventCode::Created); }
    int Destroyed() const { return Raised(EnemyEventCode::Destroyed); }

    std::string Shell;
    qwtest::EventRecorder Recorder{&Frame, &KindOf};
};

// Idle notices the player inside "Chasing Range" on a half-second look, chases, engages inside
// "Chasing Limit", brakes to a stop, charges behind the cue once locked on and fires one shell
// when the charge time is up; the next charge waits for "Attack Rate" from the previous start.
TEST_F(FishTankBehaviourTest, NoticesChasesEngagesChargesAndFires)
{
    LoadTankStandIn("0 0 60");
    LoadReadable(TankSource("  component FishTankMain\n", "FishTankWeap\n        Cannon Prefab = " + Shell + "\n"));
    Step();
    FishTankMain* tank = Find<FishTankMain>("Fish");
    ASSERT_NE(tank, nullptr);
    ASSERT_TRUE(tank->Started);
    EXPECT_EQ(Created(), 1);

    std::vector<int32_t> states{tank->State};
    std::vector<int> chargeFrames;
    int firstShellFrame = -1;
    for (int i = 0; i < 250; ++i)
    {
        Step();
        if (tank->State != states.back())
        {
            states.push_back(tank->State);
            if (tank->State == static_cast<int32_t>(FishTankState::Charge))
                chargeFrames.push_back(Frame);
        }
        if (firstShellFrame < 0 && CountLive("Shell") > 0)
            firstShellFrame = Frame;
        EXPECT_LE(tank->DesiredVelocity.z, tank->MaximumSpeed + 1e-5f);
    }
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(std::vector<int32_t>(states.begin(), states.begin() + 5), (std::vector<int32_t>{0, 1, 2, 3, 2}));
    ASSERT_GE(chargeFrames.size(), 2u);
    EXPECT_GE((chargeFrames[1] - chargeFrames[0]) * 0.02, 1.0 - 1e-6) << "the attack rate from one charge start";
    EXPECT_EQ(firstShellFrame - chargeFrames[0], 25) << "0.5 s of charge at 0.02 s a frame";
    const float distance = WorldPositionOf("TankPlayer").z - WorldPositionOf("Fish").z;
    EXPECT_LT(distance, 35.0f);
    EXPECT_GT(distance, 15.0f) << "braked to a stop near the limit";
}

// Without "TankPlayer" the tank stays idle and never charges.
TEST_F(FishTankBehaviourTest, StaysIdleWithoutATarget)
{
    LoadReadable(TankSource("  component FishTankMain\n", "FishTankWeap\n        Cannon Prefab = " + Shell + "\n"));
    Step();
    FishTankMain* tank = Find<FishTankMain>("Fish");
    ASSERT_TRUE(tank->Started);
    Step(200);
    EXPECT_EQ(tank->State, 0);
    EXPECT_EQ(CountLive("Shell"), 0);
}

// A stun returns a chasing tank to Idle every frame and holds it still; zero health kills it in
// that same frame although stunned, with only its own "DeathExplosion", one Destroyed, and the
// object gone at the end of the frame.
TEST_F(FishTankBehaviourTest, StunHoldsItIdleAndDeathComesEvenWhileStunned)
{
    const std::string boom = WriteMarkerPrefab("Boom");
    LoadTankStandIn("0 0 80");
    LoadReadable(TankSource("  component FishTankMain\n    Drops Item = 0\n    DeathExplosion = " + boom + "\n",
                            "FishTankWeap\n"));
    Step();
    FishTankMain* tank = Find<FishTankMain>("Fish");
    Step(40);
    ASSERT_EQ(tank->State, 1);
    ASSERT_GT(tank->DesiredVelocity.z, 0.0f);

    auto* status = FindGameObject("CBody")->Get<GenericEffectStatus>();
    status->ActiveEffects |= EffectBit(StatusEffectKind::Stun);
    Step(5);
    EXPECT_EQ(tank->State, 0);
    EXPECT_EQ(tank->DesiredVelocity.z, 0.0f);

    FindGameObject("CBody")->Get<GenericHealth>()->Health = 0.0f;
    Step();
    EXPECT_EQ(FindGameObject("Fish"), nullptr);
    EXPECT_EQ(CountLive("Boom"), 1);
    EXPECT_EQ(CountLive("Explosion_RingSphere"), 0) << "the own explosion replaces the common ones";
    EXPECT_EQ(Destroyed(), 1);
    Step(3);
    EXPECT_EQ(Destroyed(), 1);
}

// A stun in the middle of a charge does not leave the tank unable to aim: once the stun ends it
// locks on again and charges again.
TEST_F(FishTankBehaviourTest, StunDuringAChargeLetsItLockAndChargeAgain)
{
    LoadTankStandIn("0 0 30");
    LoadReadable(TankSource("  component FishTankMain\n", "FishTankWeap\n        Cannon Prefab = " + Shell + "\n"));
    Step();
    FishTankMain* tank = Find<FishTankMain>("Fish");
    for (int i = 0; i < 300 && tank->State != static_cast<int32_t>(FishTankState::Charge); ++i)
        Step();
    ASSERT_EQ(tank->State, static_cast<int32_t>(FishTankState::Charge));
    auto* status = FindGameObject("CBody")->Get<GenericEffectStatus>();
    status->ActiveEffects |= EffectBit(StatusEffectKind::Stun);
    Step(3);
    status->ActiveEffects &= ~EffectBit(StatusEffectKind::Stun);
    EXPECT_EQ(CountLive("Shell"), 0) << "the interrupted charge fired nothing";
    bool charged = false;
    for (int i = 0; i < 300 && !charged; ++i)
    {
        Step();
        charged = tank->State == static_cast<int32_t>(FishTankState::Charge);
    }
    EXPECT_TRUE(charged);
}

// Death without an explosion of its own leaves the ring blast and the screws.
TEST_F(FishTankBehaviourTest, DeathWithoutOwnExplosionLeavesTheCommonOnes)
{
    LoadReadable(TankSource("  component FishTankMain\n    Drops Item = 0\n", "FishTankWeap\n"));
    Step();
    FindGameObject("CBody")->Get<GenericHealth>()->Health = 0.0f;
    Step();
    EXPECT_EQ(CountLive("Explosion_RingSphere"), 1);
    EXPECT_EQ(CountLive("Explosion_Screws"), 1);
}

// The red tank waits "Attack Rate" plus its random part from the Idle entry before its first
// charge, then lobs a mortar shell at the player.
TEST_F(FishTankBehaviourTest, RedTankWaitsItsAttackRateThenLobsAtThePlayer)
{
    LoadTankStandIn("0 0 20");
    LoadReadable(TankSource("  component FishTankRedMain\n",
                            "FishTankRedWeap\n        CannonPrefab = MortarShell\n"));
    Step();
    FishTankRedMain* tank = Find<FishTankRedMain>("Fish");
    ASSERT_TRUE(tank->Started);
    EXPECT_NEAR(tank->AttackTimer, 4.0f - 0.02f, 1e-5f) << "4.0 plus a draw of 0, counted once since";
    int chargeFrame = -1;
    for (int i = 0; i < 400 && chargeFrame < 0; ++i)
    {
        Step();
        if (tank->State == static_cast<int32_t>(FishTankState::Charge))
            chargeFrame = Frame;
    }
    ASSERT_GT(chargeFrame, 0);
    EXPECT_GE((chargeFrame - 1) * 0.02, 4.0 - 1e-6);
    Step(26);
    ASSERT_EQ(CountLive("MortarShell"), 1);
    GameObject* shell = nullptr;
    for (GameObject& object : engine->Objects.Objects)
        if (object.Alive && object.Name == "MortarShell")
            shell = &object;
    EXPECT_GT(shell->Get<ProjectileMortar>()->FlightTime, 0.0f);
}

// The shop tank chases the object "TargetName" names; a new name retargets at once, the same
// name changes nothing, an empty one means the player. It leaves a coin magnet, not a roll.
TEST_F(FishTankBehaviourTest, ShopTankChasesItsNamedTarget)
{
    LoadTankStandIn("0 0 50");
    LoadReadable("object Decoy\n  position 30 0 0\n");
    LoadReadable(TankSource("  component FishTankShopCustom\n    TargetName = Decoy\n", "FishTankWeap\n"));
    Step();
    auto* tank = Find<FishTankShopCustom>("Fish");
    ASSERT_TRUE(tank->Started);
    EXPECT_EQ(tank->Parts.Target(), FindGameObject("Decoy")->GetTransform());
    tank->SetTargetName("");
    EXPECT_EQ(tank->Parts.Target(), FindGameObject("TankPlayer")->GetTransform());
    tank->SetTargetName("Nobody");
    EXPECT_EQ(tank->Parts.Target(), nullptr);
    tank->SetTargetName("Decoy");
    const CompHandle<Transform> before = tank->Parts.TargetHandle;
    tank->SetTargetName("Decoy");
    EXPECT_EQ(tank->Parts.TargetHandle, before);
    EXPECT_EQ(FieldTexts(tank).back(), (std::pair<std::string, std::string>{"TargetName", "Decoy"}));
}

// A layer-12 contact level with or behind the shop tank steps it one unit away in its own axes
// and stops it; one ahead steps it back but keeps its speed.
TEST_F(FishTankBehaviourTest, ShopTankBumpsAwayFromBodies)
{
    LoadReadable(TankSource("  component FishTankShopCustom\n", "FishTankWeap\n"));
    LoadReadable("object Behind\n  position 0 0 -3\n  component Collision3D\n    Type = 2\n    Dimensions = 1 1 1\n"
                 "    MaskLayer = 12\n"
                 "object Ahead\n  position 0 0 3\n  component Collision3D\n    Type = 2\n    Dimensions = 1 1 1\n"
                 "    MaskLayer = 12\n");
    Step();
    auto* tank = Find<FishTankShopCustom>("Fish");
    Transform* own = FindGameObject("Fish")->GetTransform();

    tank->DesiredVelocity = {0, 0, 5};
    tank->BumpAway(FindGameObject("Ahead")->GetCollision3D());
    EXPECT_NEAR(own->Position.z, -1.0f, 1e-5f);
    EXPECT_EQ(tank->DesiredVelocity.z, 5.0f) << "a contact ahead keeps a moving tank's speed";

    own->Position = {};
    own->Dirty = 1;
    Step();
    tank->DesiredVelocity = {0, 0, 5};
    tank->BumpAway(FindGameObject("Behind")->GetCollision3D());
    EXPECT_NEAR(own->Position.z, 1.0f, 1e-5f);
    EXPECT_EQ(tank->DesiredVelocity.z, 0.0f) << "touched from behind it stops";
}

} // namespace
