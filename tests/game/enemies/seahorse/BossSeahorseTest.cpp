#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Renderer.h"
#include "game/rules/GenericHealth.h"
#include "game/enemies/seahorse/BossSeahorseMain.h"
#include "game/presentation/LockOntoTarget.h"
#include "game/rules/AreaTrackerScenario.h"
#include "tests/support/EnemyFixture.h"

#include <gtest/gtest.h>
#include <string>


namespace
{

class BossSeahorseTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        StepSeconds = 1.0 / 64.0;
        EnemyFixture::SetUp();
    }

    // A target object whose health sits on a grandchild, at the position.
    void LoadTarget(const std::string& name, const std::string& position, float health)
    {
        LoadReadable("object " + name + "\n  position " + position + "\n  object " + name +
                     "Hull\n    object " + name + "Core\n      component GenericHealth\n        Health = " +
                     std::to_string(health) + "\n");
    }

    // The sea-horse facing +z with a fast head lock and, below a tube with its own lock, the
    // charge particles and the beam.
    void LoadSeahorse(const std::string& fields)
    {
        LoadReadable("object Boss\n  component BossSeahorseMain\n" + fields +
                     "  component LockOntoTarget\n    RotateXAxis = 0\n    TurnSpeedYAxis = 50\n"
                     "  object Tube\n    component LockOntoTarget\n      RotateYAxis = 0\n      TurnSpeedXAxis = 50\n"
                     "    object SeahorsePE\n      component Renderer\n        Active = 0\n"
                     "    object Laser\n      object LaserBeam\n        component Renderer\n          Active = 0\n");
        Step();
        Boss = Find<BossSeahorseMain>("Boss");
        ASSERT_NE(Boss, nullptr);
    }

    float HealthOf(const std::string& name) { return Find<GenericHealth>((name + "Core").c_str())->Health; }

    // Frames until the next shot (the cooldown timer jumps up), at most limit; false without one.
    bool StepToShot(int limit = 400)
    {
        for (int i = 0; i < limit; ++i)
        {
            const float before = Boss->AttackCooldownTimer;
            Step();
            if (Boss->AttackCooldownTimer > before)
                return true;
        }
        return false;
    }

    BossSeahorseMain* Boss = nullptr;
};

// Without a tracker the default target is fought: aim, charge, a beam stretched to it that
// fades, and "AttackDamage" x "DefaultDamageMultiplier" off its health (found below it) per
// shot, ending at exactly 0. The locks come back on when the beam ends.
TEST_F(BossSeahorseTest, FightsTheDefaultTargetWithoutATracker)
{
    LoadTarget("Dummy", "0 0 20", 12.0f);
    LoadSeahorse("    AttackDamage = 10\n    DefaultDamageMultiplier = 0.5\n    DefaultTargetName = Dummy\n"
                 "    TrackerName = NoSuchTracker\n");
    ASSERT_TRUE(StepToShot());
    EXPECT_FLOAT_EQ(HealthOf("Dummy"), 7.0f);
    EXPECT_NEAR(TransformOf("Laser")->Scale.z, 20.0f, 1e-2f);
    EXPECT_NEAR(TransformOf("Laser")->Position.z, 10.0f - 2.5f, 1e-2f);
    EXPECT_TRUE(FindGameObject("LaserBeam")->GetRenderer()->Active);
    EXPECT_FALSE(Find<LockOntoTarget>("Boss")->Active) << "the locks rest during the beam";
    Step(3); // the fade began in the frame of the shot
    EXPECT_NEAR(FindGameObject("LaserBeam")->GetRenderer()->GetColor().a, 1.0f - 4.0f / 8.0f, 1e-4f);
    Step(6);
    EXPECT_FALSE(FindGameObject("LaserBeam")->GetRenderer()->Active);
    EXPECT_FLOAT_EQ(TransformOf("Laser")->Position.z, -2.5f);
    EXPECT_TRUE(Find<LockOntoTarget>("Boss")->Active);
    ASSERT_TRUE(StepToShot());
    ASSERT_TRUE(StepToShot());
    EXPECT_EQ(HealthOf("Dummy"), 0.0f) << "7 - 5 - 5 ends at exactly 0";
}

// No target at all: nothing is aimed, charged or fired.
TEST_F(BossSeahorseTest, WithoutAnyTargetItHoldsFire)
{
    LoadSeahorse("    AttackDamage = 10\n");
    EXPECT_FALSE(StepToShot(200));
    EXPECT_FALSE(FindGameObject("SeahorsePE")->GetRenderer()->Active);
}

// "DefaultTargetName" set before Init only stores the name; set on a running sea-horse it
// re-targets at once.
TEST_F(BossSeahorseTest, DefaultTargetNameRetargetsARunningSeahorse)
{
    LoadTarget("First", "0 0 20", 100.0f);
    LoadTarget("Second", "20 0 0", 100.0f);
    LoadSeahorse("    AttackDamage = 10\n    DefaultTargetName = First\n");
    EXPECT_EQ(Boss->DefaultTarget.Get(), FindGameObject("First"));
    Boss->SetDefaultTargetName("Second");
    EXPECT_EQ(Boss->DefaultTarget.Get(), FindGameObject("Second"));
    ASSERT_TRUE(StepToShot());
    EXPECT_FLOAT_EQ(HealthOf("First"), 100.0f);
    EXPECT_FLOAT_EQ(HealthOf("Second"), 90.0f);
    Boss->SetDefaultTargetName("NoSuchObject");
    EXPECT_EQ(Boss->DefaultTarget.Get(), FindGameObject("Second")) << "a name that finds nothing keeps the target";
}

// A tracker with three objects: the target is drawn as a draw mod 3 and kept until it is
// gone, then another is drawn; tracked targets take the full damage. An empty tracker falls
// back to the default target.
TEST_F(BossSeahorseTest, FightsTrackedObjectsUntilTheyAreGone)
{
    for (const char* name : {"A", "B", "C"})
        LoadTarget(name, std::string(name) == "A" ? "0 0 20" : (std::string(name) == "B" ? "20 0 0" : "-20 0 0"), 100.0f);
    LoadTarget("Dummy", "0 0 -20", 100.0f);
    LoadReadable("object Tracker\n  component AreaTrackerScenario\n");
    LoadSeahorse("    AttackDamage = 10\n    DefaultDamageMultiplier = 0.5\n    DefaultTargetName = Dummy\n"
                 "    TrackerName = Tracker\n");
    auto* tracker = Find<AreaTrackerScenario>("Tracker");
    ASSERT_NE(tracker, nullptr);
    tracker->Active = false; // the list is the test's
    for (const char* name : {"A", "B", "C"})
        tracker->Tracked.push_back(GameObjectHandle(FindGameObject(name)));
    QueueDraws({4, 3}); // 4 mod 3 picks "B"; after "B" is gone, 3 mod 3 picks "A"
    ASSERT_TRUE(StepToShot());
    ASSERT_TRUE(StepToShot());
    EXPECT_FLOAT_EQ(HealthOf("B"), 80.0f);
    EXPECT_FLOAT_EQ(HealthOf("A"), 100.0f);
    FindGameObject("B")->Destroy();
    Step();
    ASSERT_TRUE(StepToShot());
    EXPECT_FLOAT_EQ(HealthOf("A"), 90.0f);
    EXPECT_FLOAT_EQ(HealthOf("Dummy"), 100.0f);
    tracker->Tracked.clear();
    FindGameObject("A")->Destroy();
    Step();
    ASSERT_TRUE(StepToShot());
    EXPECT_FLOAT_EQ(HealthOf("Dummy"), 95.0f);
}

} // namespace
