#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "game/rules/EnemyEvents.h"
#include "game/rules/GenericEffectStatus.h"
#include "game/rules/GenericHealth.h"
#include "game/enemies/helishark/HeliSharkMain.h"
#include "game/enemies/helishark/HeliSharkRedMain.h"
#include "game/enemies/helishark/HeliSharkRedWeap.h"
#include "game/enemies/helishark/HeliSharkRise.h"
#include "game/rules/BasicRocket.h"
#include "game/presentation/LockOntoTarget.h"
#include "tests/support/EnemyFixture.h"
#include "tests/support/EventRecorder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The cast yields null both for an event without data and for data of another type, so either case
// gives -1 instead of a crash.
int64_t HeliKindOf(const EventType& event)
{
    const auto* data = dynamic_cast<const EnemyEventData*>(event.GetData());
    return data ? data->Kind : -1;
}

// Frames of 1/64 s, so the charge and shot times below are whole frame counts.
constexpr double kStep = 1.0 / 64.0;

// Adds an event log and a scene builder to the enemy fixture. The log registers for the Created
// and Destroyed codes alone, so a test that counts another code has to add its key in SetUp first;
// otherwise its count stays 0.
class HeliSharkTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        StepSeconds = kStep;
        EnemyFixture::SetUp();
        Recorder.Listen(EnemyEventType::KeyOf(EnemyEventCode::Created));
        Recorder.Listen(EnemyEventType::KeyOf(EnemyEventCode::Destroyed));
    }

    // A heli-shark "Shark" at height 7 facing +z with both pods; behaviour and pod lines are
    // indented as components of the root and of a pod.
    static std::string SharkSource(const std::string& behaviour, const std::string& leftPod, const std::string& rightPod,
                                   const std::string& rootExtra = "")
    {
        // The text is position-sensitive. Two spaces of indent make a component of the root and
        // six make one of a pod, so an empty pod argument leaves that pod object without a weapon.
        // Two tests search this text for "TurnSpeedYAxis = 20" and "position 0 7 0" and overwrite
        // exactly that many characters. Rewording either here makes the find return npos and the
        // replace throw std::out_of_range.
        return "object Shark\n  position 0 7 0\n" + rootExtra + behaviour +
               "  component Enemy_AtkCue\n"
               "  component LockOntoTarget\n    RotateXAxis = 0\n    TurnSpeedYAxis = 20\n"
               "  component GenericHealth\n    Health = 60\n"
               "  component GenericEffectStatus\n  component GenericStatsChange\n  component RigidBody\n"
               "  object MeshPivot\n"
               "    object Shark_Body001\n      component Renderer\n        Color = 0.3 0.4 0.6 1\n"
               "    object HSharkPodLeft\n      position -1 0 0\n" + leftPod +
               "    object HSharkPodRight\n      position 1 0 0\n" + rightPod +
               "  object SNDDamage\n    component Audio\n";
    }

    // Counts over the whole log, not since the last step, so a looping test must clear
    // Recorder.Records before each case to get a count of its own.
    int Raised(EnemyEventCode code) const
    {
        int n = 0;
        for (const qwtest::EventRecord& r : Recorder.Records)
            n += r.Code == static_cast<int32_t>(code);
        return n;
    }

    // Takes the address of Frame, not its value. Frame belongs to the base fixture, which is
    // constructed before this member and destroyed after it, so the pointer stays valid for the
    // recorder's whole life.
    qwtest::EventRecorder Recorder{&Frame, &HeliKindOf};
};

const std::string kPlainPod = "      component HeliSharkWeap\n";

// Heading in degrees, 0 facing +z and +90 facing +x, in the range -180 to 180. Subtracting two
// results is only meaningful while the turn does not cross 180: from 170 to -170 reads as -340,
// not 20.
float YawDegrees(const Transform& t)
{
    const Vec3 f = t.GetWorldForward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

// "MinEngageRange" and "MaxEngageRange" are kept squared and read back as written.
TEST_F(HeliSharkTest, EngageRangesAreKeptSquared)
{
    LoadReadable("object A\n  component HeliSharkMain\n    MinEngageRange = 30\n"
                 "object B\n  component HeliSharkRedMain\n    MaxEngageRange = 12\n    MinEngageRange = 4\n");
    EXPECT_EQ(Find<HeliSharkMain>("A")->MinEngageRangeSq, 900.0f);
    EXPECT_EQ(Find<HeliSharkRedMain>("B")->MaxEngageRangeSq, 144.0f);
    EXPECT_EQ(Find<HeliSharkRedMain>("B")->MinEngageRangeSq, 16.0f);
    // The field list must give the written 30, not the stored 900. Index 1 also pins the field's
    // place in the list, so adding a field ahead of it breaks this check.
    const auto texts = FieldTexts(Find<HeliSharkMain>("A"));
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1], (std::pair<std::string, std::string>{"MinEngageRange", "30"}));
}

// A missing part leaves the heli-shark inert: no Created, no movement, no attack.
TEST_F(HeliSharkTest, MissingPartsLeaveItInertWithoutCreated)
{
    const struct
    {
        const char* Name;
        std::string Source;
    } cases[] = {
        {"no player", SharkSource("  component HeliSharkMain\n", kPlainPod, kPlainPod)},
        {"no right pod weapon", SharkSource("  component HeliSharkMain\n", kPlainPod, "")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The tank is left out of the first case alone, so each case lacks a single part and the
        // failure to initialise can be put down to that part.
        if (std::string(c.Name) != "no player")
            LoadTankStandIn("0 0 20");
        LoadReadable(c.Source);
        Step(30);
        HeliSharkMain* shark = Find<HeliSharkMain>("Shark");
        ASSERT_NE(shark, nullptr);
        EXPECT_FALSE(shark->Initialised);
        EXPECT_EQ(Raised(EnemyEventCode::Created), 0);
        EXPECT_EQ(CountLive("HomingRocket"), 0);
        FindGameObject("Shark")->Destroy();
        if (GameObject* tank = FindGameObject("TankPlayer"))
            tank->Destroy();
        Step();
    }
}

// The plain cycle: no attack until locked on and in range; once locked the charge runs
// "AtkChargeTime", both pods fire in the same frame, the shark turns exactly "RotateMaxAngle"
// to the side the draw's parity picks, and after the cooldown it is back in Approach aiming at
// the player.
TEST_F(HeliSharkTest, PlainCycleChargesFiresBothPodsTurnsAwayAndComesBack)
{
    for (const int draw : {1, 2})
    {
        SCOPED_TRACE(draw);
        Recorder.Records.clear();
        // Queued before the shark exists so that the draw is waiting when the volley picks its
        // turning side. Its parity is what counts: 1 for one side, 2 for the other.
        QueueDraws({draw});
        LoadTankStandIn("0 0 20");
        // With a top speed of 0 the shark stays where it was loaded, so the tank remains in range
        // and the change in yaw comes from turning alone.
        LoadReadable(SharkSource("  component HeliSharkMain\n    SpeedMax = 0\n", kPlainPod, kPlainPod));
        Step();
        HeliSharkMain* shark = Find<HeliSharkMain>("Shark");
        ASSERT_TRUE(shark->Initialised);
        EXPECT_EQ(Raised(EnemyEventCode::Created), 1);
        Transform* own = TransformOf("Shark");
        int salvoFrame = -1, fireFrame = -1, backFrame = -1;
        float yawAtFire = 0.0f, turned = 0.0f;
        for (int i = 0; i < 400 && backFrame < 0; ++i)
        {
            // State and rocket count are taken before the step so that changes can be dated to
            // this very frame: 0 to 4 starts the charge, 3 to 0 ends the cooldown.
            const int32_t before = shark->State;
            const int rocketsBefore = CountLive("HomingRocket");
            Step();
            if (before == 0 && shark->State == 4)
                salvoFrame = Frame;
            if (CountLive("HomingRocket") > rocketsBefore)
            {
                EXPECT_EQ(fireFrame, -1) << "one volley";
                EXPECT_EQ(CountLive("HomingRocket") - rocketsBefore, 2) << "both pods in one frame";
                fireFrame = Frame;
                yawAtFire = YawDegrees(*own);
            }
            // Zero doubles as "not measured yet". If TurnDirection is still 0 in the frame of the
            // volley, the difference is exactly 0 and the test simply tries again, until the turn
            // has ended at a different yaw.
            if (fireFrame > 0 && turned == 0.0f && shark->TurnDirection == 0)
                turned = YawDegrees(*own) - yawAtFire;
            if (before == 3 && shark->State == 0)
                backFrame = Frame;
        }
        ASSERT_GT(salvoFrame, 0);
        // 0.5 s * 64 = 32 frames, and the cooldown below is 2 s * 64 = 128. A step of 1/64 is a
        // power of two, so sums of it carry no rounding error and the counts can be compared
        // exactly.
        EXPECT_EQ(fireFrame - salvoFrame, 32) << "0.5 s of charge";
        ASSERT_GT(backFrame, 0);
        EXPECT_EQ(backFrame - fireFrame, 128) << "2 s of cooldown";
        EXPECT_NEAR(std::fabs(turned), 90.0f, 0.5f);
        const LockOntoTarget* lock = FindGameObject("Shark")->Get<LockOntoTarget>();
        EXPECT_TRUE(lock->Active);
        EXPECT_EQ(lock->Target.Get(), TransformOf("TankPlayer"));
        // Static so that the turn measured for draw 1 survives into the pass for draw 2, which
        // makes the order of the draws matter. Opposite turns have a negative product, for example
        // 90 * -90 = -8100.
        static float firstTurn = 0.0f;
        if (draw == 1)
            firstTurn = turned;
        else
            EXPECT_LT(firstTurn * turned, 0.0f) << "odd and even draws turn to opposite sides";
        FindGameObject("Shark")->Destroy();
        FindGameObject("TankPlayer")->Destroy();
        for (GameObject* rocket : Named("HomingRocket"))
            rocket->Destroy();
        Step();
    }
}

// Out of range or not locked on, the shark never attacks however long it flies: a lock that
// cannot turn (rate 0) toward a tank behind it never locks, though the tank is well in range.
TEST_F(HeliSharkTest, NoAttackWithoutLockOrOutOfRange)
{
    // LocksOn is the expected lock, and it differs between the cases: the first is locked but 80
    // units away, the second is near but unable to turn. Each therefore tests one condition for
    // attacking while the other is met.
    const struct
    {
        const char* Name;
        const char* Tank;
        const char* TurnSpeed;
        bool LocksOn;
    } cases[] = {{"out of range", "0 0 80", "20", true}, {"in range, not locked", "0 0 -20", "0", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LoadTankStandIn(c.Tank);
        std::string source = SharkSource("  component HeliSharkMain\n    SpeedMax = 0\n", kPlainPod, kPlainPod);
        // 19 is the length of "TurnSpeedYAxis = 20", so the old number goes out together with the
        // name.
        source.replace(source.find("TurnSpeedYAxis = 20"), 19, std::string("TurnSpeedYAxis = ") + c.TurnSpeed);
        LoadReadable(source);
        // 200 frames are 3.125 s, far more than the 32 frames of charge, so an attack that wrongly
        // began would have shown its rockets by now.
        Step(200);
        const HeliSharkMain* shark = Find<HeliSharkMain>("Shark");
        ASSERT_TRUE(shark->Initialised);
        const LockOntoTarget* lock = FindGameObject("Shark")->Get<LockOntoTarget>();
        EXPECT_EQ(lock->IsLockedOn, c.LocksOn);
        EXPECT_TRUE(lock->Active) << "the lock is still trying";
        EXPECT_EQ(shark->State, 0);
        EXPECT_EQ(CountLive("HomingRocket"), 0);
        FindGameObject("Shark")->Destroy();
        FindGameObject("TankPlayer")->Destroy();
        Step();
    }
}

// A stunned frame stops the shark and empties its lock, without touching its state or timers;
// once the stun ends the lock aims at the player again, so it still attacks.
TEST_F(HeliSharkTest, StunHoldsItStillAndTheTargetComesBackAfterwards)
{
    LoadTankStandIn("0 0 20");
    LoadReadable(SharkSource("  component HeliSharkMain\n", kPlainPod, kPlainPod));
    Step();
    HeliSharkMain* shark = Find<HeliSharkMain>("Shark");
    auto* status = FindGameObject("Shark")->Get<GenericEffectStatus>();
    // Sets the stun bit directly, so the stun lasts until the test clears the same bit; the other
    // effect bits are left as they were.
    status->ActiveEffects |= EffectBit(StatusEffectKind::Stun);
    Step(20);
    const LockOntoTarget* lock = FindGameObject("Shark")->Get<LockOntoTarget>();
    EXPECT_EQ(shark->State, 0);
    EXPECT_EQ(shark->Parts.Speed, 0.0f);
    EXPECT_FALSE(lock->Target.IsValid());
    status->ActiveEffects &= ~EffectBit(StatusEffectKind::Stun);
    QueueDraws({1});
    Step();
    EXPECT_EQ(lock->Target.Get(), TransformOf("TankPlayer"));
    // Together with the step above this makes 61 frames, enough to lock on and charge for 32 but
    // too few for the 128 frames of cooldown, so exactly one volley of two can have gone out.
    Step(60);
    EXPECT_EQ(CountLive("HomingRocket"), 2) << "it locked on again and fired";
}

// The red salvo: "NumberOfShots" rockets, left first and alternating, one every
// "WeaponShotInterval", the first one interval after the charge; then Approach with the
// cooldown running, Hold without a target inside "MinEngageRange", and back to the player once
// farther than "MaxEngageRange" in 3-D.
TEST_F(HeliSharkTest, RedSalvoAlternatesPodsThenFliesPast)
{
    // Different prefab names for the two pods let the test tell from the live counts which side
    // fired.
    const std::string left = WriteMarkerPrefab("RktL"), right = WriteMarkerPrefab("RktR");
    LoadTankStandIn("0 0 14");
    LoadReadable(SharkSource("  component HeliSharkRedMain\n    WeaponShotInterval = 0.125\n    SpeedMax = 10\n",
                             "      component HeliSharkRedWeap\n        Weapon = " + left + "\n",
                             "      component HeliSharkRedWeap\n        Weapon = " + right + "\n"));
    Step();
    HeliSharkRedMain* shark = Find<HeliSharkRedMain>("Shark");
    ASSERT_TRUE(shark->Initialised);
    std::vector<std::pair<char, int>> shots;
    int salvoFrame = -1, holdFrame = -1, backFrame = -1;
    for (int i = 0; i < 2000 && backFrame < 0; ++i)
    {
        const int32_t before = shark->State;
        const int l = CountLive("RktL"), r = CountLive("RktR");
        Step();
        if (before == 0 && shark->State == 4)
            salvoFrame = Frame;
        // Adds one entry per new rocket, so two shots from one pod in the same frame would show up
        // as two entries and upset the expected count or order.
        for (int n = l; n < CountLive("RktL"); ++n)
            shots.push_back({'L', Frame});
        for (int n = r; n < CountLive("RktR"); ++n)
            shots.push_back({'R', Frame});
        if (before == 0 && shark->State == 3 && holdFrame < 0)
        {
            holdFrame = Frame;
            EXPECT_FALSE(FindGameObject("Shark")->Get<LockOntoTarget>()->Target.IsValid());
        }
        if (before == 3 && shark->State == 0)
            backFrame = Frame;
    }
    ASSERT_EQ(shots.size(), 6u);
    for (size_t k = 0; k < shots.size(); ++k)
    {
        EXPECT_EQ(shots[k].first, k % 2 == 0 ? 'L' : 'R') << k;
        // 32 frames of charge and 0.125 s * 64 = 8 frames per shot, less one: the six shots fall
        // 39, 47, 55, 63, 71 and 79 frames after the salvo state begins.
        EXPECT_EQ(shots[k].second - salvoFrame, 32 + 8 * int(k + 1) - 1) << "charge, then one interval per shot";
    }
    ASSERT_GT(holdFrame, 0);
    ASSERT_GT(backFrame, 0);
    const Vec3 d = WorldPositionOf("TankPlayer") - WorldPositionOf("Shark");
    // Compares squared lengths, height included. 900 is 30 units squared, and the 2 % margin lets
    // the distance be as low as about 29.7. The scene does not set MaxEngageRange, so this rests
    // on the component's default.
    EXPECT_GT(Vec3Dot(d, d), 900.0f * 0.98f);
    EXPECT_EQ(FindGameObject("Shark")->Get<LockOntoTarget>()->Target.Get(), TransformOf("TankPlayer"));
}

// The red pod's rocket: the pod's orientation turned "Projectile Angle" about the pod's x axis,
// at the pod's position, with "Projectile Speed".
TEST_F(HeliSharkTest, RedPodTurnsItsRocketAboutThePodsXAxis)
{
    // The prefab's own speed is 0, so the 12 read from the shot can only have come from the pod.
    const std::string rocket = WritePrefab("Rkt", "object Rkt\n  component BasicRocket\n    Speed = 0\n    NoLifeSpan = 1\n");
    LoadReadable("object Pod\n  position 3 7 1\n  rotation 0.7071068 0 0.7071068 0\n"
                 "  component HeliSharkRedWeap\n    Projectile Speed = 12\n    Projectile Angle = 90\n    Weapon = " +
                 rocket + "\n");
    Step();
    auto* pod = Find<HeliSharkRedWeap>("Pod");
    for (const float angle : {0.0f, 90.0f})
    {
        SCOPED_TRACE(angle);
        pod->ProjectileAngle = angle;
        pod->Fire();
        // The shot of the first angle is still alive in the second pass, so this relies on Named
        // listing the newest object last. No frame runs after Fire, so the rocket is read where it
        // was placed.
        GameObject* shot = Named("Rkt").back();
        Transform* t = shot->GetTransform();
        EXPECT_EQ(shot->Get<BasicRocket>()->Speed, 12.0f);
        const Vec3 p = t->Position;
        EXPECT_NEAR(p.x, 3.0f, 1e-4f);
        EXPECT_NEAR(p.y, 7.0f, 1e-4f);
        const Vec3 podForward = TransformOf("Pod")->GetWorldForward();
        const Vec3 podUp = TransformOf("Pod")->GetWorldUp();
        // Turning 0 degrees leaves the nose along the pod's forward; turning 90 about its x axis
        // brings it to straight down, the negative of the pod's up. Both are unit vectors, so a
        // dot product of 1 means the same direction.
        const Vec3 expected = angle == 0.0f ? podForward : podUp * -1.0f;
        EXPECT_NEAR(Vec3Dot(QuaternionRotate(t->Rotation, Vec3(0, 0, 1)), expected), 1.0f, 1e-4f) << "a positive turn tips the nose down";
    }
}

// The entry: the object sinks "Height" at "Speed", then its components start (Created only
// then) and it stands at height 7.
TEST_F(HeliSharkTest, RiseSwitchesTheSharkOnAtFlightHeight)
{
    // At 64 units/s a frame of 1/64 s sinks 1 unit, so a height of 5 takes 5 frames. A height of 0
    // arrives in the first frame, and a speed of 0 never does.
    const struct
    {
        float Height, Speed;
        int ArrivalFrame; // -1: never
    } cases[] = {{0.0f, 10.0f, 1}, {5.0f, 64.0f, 5}, {5.0f, 0.0f, -1}};
    LoadTankStandIn("0 0 200");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Height);
        Recorder.Records.clear();
        std::string source = SharkSource("  component HeliSharkMain\n    Active = 0\n", kPlainPod, kPlainPod,
                                         "  component HeliSharkRise\n    Height = " + std::to_string(c.Height) +
                                             "\n    Speed = " + std::to_string(c.Speed) + "\n");
        // The start height of 57 less a sink of 0 or 5 is not 7, so the height check below fails
        // for an entry that merely sinks and is not put at flight height.
        source.replace(source.find("position 0 7 0"), 14, "position 0 57 0");
        LoadReadable(source);
        const int start = Frame;
        int arrived = -1;
        for (int i = 0; i < 40 && arrived < 0; ++i)
        {
            Step();
            if (!Find<HeliSharkRise>("Shark")->Active)
                arrived = Frame - start;
        }
        EXPECT_EQ(arrived, c.ArrivalFrame);
        if (c.ArrivalFrame > 0)
        {
            Step(0);
            EXPECT_NEAR(WorldPositionOf("Shark").y, 7.0f, 1e-4f);
            EXPECT_TRUE(Find<HeliSharkMain>("Shark")->Active);
            EXPECT_EQ(Raised(EnemyEventCode::Created), 0) << "the behaviour starts in the next pass";
            Step();
            EXPECT_EQ(Raised(EnemyEventCode::Created), 1);
        }
        else
            EXPECT_EQ(Raised(EnemyEventCode::Created), 0);
        FindGameObject("Shark")->Destroy();
        Step();
    }
}

// Death: the red shark's drop comes by its percentage, "player y + 3" high; both kinds raise
// Destroyed once and go.
TEST_F(HeliSharkTest, DeathDropsByChanceAndRaisesDestroyedOnce)
{
    // The two red cases sit on the edges of the roll: 99 must pass a chance of 100 and 0 must fail
    // a chance of 0, which fits "draw < chance" but not "draw <= chance".
    const struct
    {
        const char* Behaviour;
        int Draw; // -1: none taken
        bool Drops;
    } cases[] = {{"  component HeliSharkRedMain\n    DropChancePercent = 100\n", 99, true},
                 {"  component HeliSharkRedMain\n    DropChancePercent = 0\n", 0, false},
                 {"  component HeliSharkMain\n", -1, false}};
    LoadTankStandIn("0 2 300");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Behaviour);
        Recorder.Records.clear();
        const bool red = std::string(c.Behaviour).find("Red") != std::string::npos;
        const std::string pod = red ? "      component HeliSharkRedWeap\n" : kPlainPod;
        LoadReadable(SharkSource(c.Behaviour, pod, pod));
        Step();
        // Goes in ahead of the zeros for the debris, so that the drop's roll comes first in the
        // queue. The plain shark queues none because it rolls for no drop.
        if (c.Draw >= 0)
            QueueDraws({c.Draw});
        QueueDrawSequence(400, [](int) { return 0; }); // the explosions' debris
        FindGameObject("Shark")->Get<GenericHealth>()->Health = 0.0f;
        Step();
        EXPECT_EQ(Raised(EnemyEventCode::Destroyed), 1);
        EXPECT_EQ(FindGameObject("Shark"), nullptr);
        GameObject* drop = FindGameObject("Drop_HS_MkIII");
        EXPECT_EQ(drop != nullptr, c.Drops);
        if (drop)
        {
            // The tank stands at y = 2, so the drop belongs at 2 + 3 = 5, whatever the shark's own
            // height of 7.
            EXPECT_NEAR(drop->GetTransform()->Position.y, 5.0f, 1e-4f);
            // A drop left behind would be found by name in the next case, which expects none.
            drop->Destroy();
        }
        Step();
    }
}

} // namespace
