#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/EnemyEvents.h"
#include "game/rules/GenericHealth.h"
#include "game/enemies/seahorse/SeahorseLaser.h"
#include "game/enemies/seahorse/SeahorseMain.h"
#include "game/presentation/LockOntoTarget.h"
#include "tests/support/EnemyFixture.h"
#include "tests/support/EventRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

constexpr double kStep = 1.0 / 64.0;

int64_t SeahorseKindOf(const EventType& event)
{
    const auto* data = dynamic_cast<const EnemyEventData*>(event.GetData());
    return data ? data->Kind : -1;
}

class SeahorseTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        StepSeconds = kStep;
        EnemyFixture::SetUp();
        Recorder.Listen(EnemyEventType::KeyOf(EnemyEventCode::Created));
        Recorder.Listen(EnemyEventType::KeyOf(EnemyEventCode::Destroyed));
    }

    // A sea-horse below a root of the scale, facing +z, with the tank straight ahead; without
    // withLaser there is no beam object.
    static std::string Source(const std::string& rootScale, const std::string& fields, bool withLaser = true)
    {
        std::string s = "object Base\n  scale " + rootScale +
                        "\n  object Seahorse\n    component SeahorseMain\n      PlayerTankName = TankPlayer\n" + fields +
                        "    component LockOntoTarget\n      RotateXAxis = 0\n      TurnSpeedYAxis = 20\n"
                        "    component Renderer\n    component GenericHealth\n      Health = 60\n    component Audio\n"
                        "    object Turret_Head\n      component Renderer\n"
                        "    object TubePivot\n      component LockOntoTarget\n        RotateYAxis = 0\n"
                        "      object Turret_Tube\n        component Renderer\n"
                        "      object Cue_Laser\n        component Renderer\n          Active = 0\n"
                        "      object SeahorsePE\n        component Renderer\n          Active = 0\n";
        if (withLaser)
            s += "      object Laser\n        component Collision3D\n          Active = 0\n          Type = 2\n"
                 "          MaskLayer = 2\n        component SeahorseLaser\n          Active = 0\n"
                 "        object LaserBeam\n          component Renderer\n            Active = 0\n";
        return s;
    }

    Renderer* RendererOf(const char* name) { return FindGameObject(name)->GetRenderer(); }

    qwtest::EventRecorder Recorder{&Frame, &SeahorseKindOf};
};

// The default cycle: aim until the head is locked, 0.25 s of charge with the aiming line and
// the particles on, a 0.125 s beam fading from 1 to 0, and the next aim no sooner than 1 s
// after the shot. The line and the beam are distance / root z scale long, centred half that
// plus "LaserOffset" along the tube.
TEST_F(SeahorseTest, AimsChargesFiresAFadingBeamOfTheTanksDistance)
{
    LoadTankStandIn("0 0 20");
    LoadReadable(Source("2 2 2", ""));
    Step();
    SeahorseMain* seahorse = Find<SeahorseMain>("Seahorse");
    std::vector<std::pair<int32_t, int>> states{{seahorse->State, Frame}};
    std::vector<float> alphas;
    bool lineDuringCharge = true, particlesDuringCharge = true;
    for (int i = 0; i < 64 * 3; ++i)
    {
        Step();
        if (seahorse->State != states.back().first)
            states.push_back({seahorse->State, Frame});
        if (seahorse->State == 2)
        {
            lineDuringCharge = lineDuringCharge && RendererOf("Cue_Laser")->Active;
            particlesDuringCharge = particlesDuringCharge && RendererOf("SeahorsePE")->Active;
            const Transform* line = TransformOf("Cue_Laser");
            EXPECT_NEAR(line->Scale.z, 10.0f, 1e-3f) << "20 away over a root z scale of 2";
            EXPECT_NEAR(line->Position.z, 2.5f, 1e-3f);
        }
        if (seahorse->State == 3 && states.size() <= 3)
            alphas.push_back(RendererOf("LaserBeam")->GetColor().a);
    }
    // The first frame already sees the tank in range: Aim from the start.
    ASSERT_GE(states.size(), 5u);
    std::vector<int32_t> order;
    for (const auto& s : states)
        order.push_back(s.first);
    EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + 5), (std::vector<int32_t>{1, 2, 3, 0, 1}));
    EXPECT_EQ(states[2].second - states[1].second, 16) << "0.25 s of charge";
    EXPECT_EQ(states[3].second - states[2].second, 8) << "0.125 s of beam";
    EXPECT_GE(states[4].second - states[2].second, 64) << "the cooldown of 1 s from the shot";
    EXPECT_TRUE(lineDuringCharge);
    EXPECT_TRUE(particlesDuringCharge);
    ASSERT_EQ(alphas.size(), 8u);
    for (size_t k = 0; k < alphas.size(); ++k)
        EXPECT_NEAR(alphas[k], 1.0f - float(k) / 8.0f, 1e-4f) << "linear fade from 1, frame " << k;
}

// A tank exactly at "AttackRange" is attacked, one 0.001 beyond it is not.
TEST_F(SeahorseTest, RangeIsInclusive)
{
    for (const char* z : {"30", "30.001"})
    {
        SCOPED_TRACE(z);
        LoadTankStandIn(std::string("0 0 ") + z);
        LoadReadable(Source("1 1 1", "      AttackRange = 30\n"));
        Step(3);
        EXPECT_EQ(Find<SeahorseMain>("Seahorse")->State != 0, std::string(z) == "30");
        FindGameObject("Base")->Destroy();
        FindGameObject("TankPlayer")->Destroy();
        Step();
    }
}

// The beam touching the tank switches itself off at once; at the end of its time the
// sea-horse switches it off too and puts it back at "LaserOffset".
TEST_F(SeahorseTest, BeamGoesOffOnTheTankAndAtTheEnd)
{
    LoadTankStandIn("0 0 20");
    LoadReadable(Source("1 1 1", "      LaserTime = 1\n"));
    Step();
    SeahorseMain* seahorse = Find<SeahorseMain>("Seahorse");
    for (int i = 0; i < 200 && seahorse->State != 3; ++i)
        Step();
    ASSERT_EQ(seahorse->State, 3);
    SeahorseLaser* laser = Find<SeahorseLaser>("Laser");
    EXPECT_TRUE(laser->Active);
    laser->OnCollisionStay(FindGameObject("TankPlayer")->GetCollision3D());
    EXPECT_FALSE(laser->Active);
    EXPECT_FALSE(FindGameObject("Laser")->GetCollision3D()->Active);
    for (int i = 0; i < 100 && seahorse->State == 3; ++i)
        Step();
    EXPECT_EQ(seahorse->State, 0);
    EXPECT_FALSE(RendererOf("LaserBeam")->Active);
    EXPECT_EQ(TransformOf("Laser")->Position.z, -2.5f);
}

// Without a beam object the shot ends at once: back to Idle, and it attacks again.
TEST_F(SeahorseTest, WithoutABeamItReturnsToIdleAndAttacksAgain)
{
    LoadTankStandIn("0 0 20");
    LoadReadable(Source("1 1 1", "", false));
    Step();
    SeahorseMain* seahorse = Find<SeahorseMain>("Seahorse");
    int charges = 0;
    for (int i = 0; i < 64 * 4; ++i)
    {
        const int32_t before = seahorse->State;
        Step();
        charges += before != 2 && seahorse->State == 2;
    }
    EXPECT_GE(charges, 3) << "one charge per cooldown";
}

// Death: the explosions at the root, the drop at height 2.1 whatever the sea-horse's height, no
// enemy event, and the root stays.
TEST_F(SeahorseTest, DeathDropsAtFixedHeightWithoutEvents)
{
    QueueDraws({0, 0});                                     // the drop rule: a temporary drop, the first
    QueueDrawSequence(400, [](int) { return 0; });          // the explosions' debris
    LoadReadable(Source("1 1 1", "").replace(0, 12, "object Base\n  position 3 9 4\n"));
    Step();
    ASSERT_NE(Find<GenericHealth>("Seahorse"), nullptr);
    Find<GenericHealth>("Seahorse")->Health = 0.0f;
    Step();
    EXPECT_EQ(FindGameObject("Seahorse"), nullptr);
    EXPECT_NE(FindGameObject("Base"), nullptr);
    EXPECT_TRUE(Recorder.Records.empty());
    const GameObject* drop = FindGameObject("Drop_Temp_Shield");
    ASSERT_NE(drop, nullptr);
    EXPECT_NEAR(drop->GetTransform()->Position.y, 2.1f, 1e-5f);
    EXPECT_NEAR(drop->GetTransform()->Position.x, 3.0f, 1e-5f);
}

// "ActiveDuration" and "ActiveTimer" keep their value when data gives a negative one.
TEST_F(SeahorseTest, LaserTimesRefuseNegativeValues)
{
    LoadReadable("object L\n  component SeahorseLaser\n    ActiveDuration = -1\n    ActiveTimer = 2\n");
    EXPECT_EQ(Find<SeahorseLaser>("L")->ActiveDuration, 0.0f);
    EXPECT_EQ(Find<SeahorseLaser>("L")->ActiveTimer, 2.0f);
}

} // namespace
