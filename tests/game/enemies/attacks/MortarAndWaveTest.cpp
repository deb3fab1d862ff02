// The mortar shell's ground indicator and its removal order, and the widening ground wave.

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/enemies/attacks/ProjectileMortar.h"
#include "game/enemies/attacks/Proj_Wave.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

class MortarTest : public qwtest::ScenarioHarness
{
protected:
    // A shell as the cannon leaves it: the root moved and turned away from the origin.
    static std::string Shell(bool rocket = true, bool indicator = true, bool ring = true)
    {
        std::string s = "object Shell\n  position 4 6 -3\n  rotation 0.9238795 0 0.3826834 0\n"
                        "  component ProjectileMortar\n";
        if (rocket)
            s += "  object Rocket\n    position 0 2 0\n";
        if (indicator)
            s += "  object TargetIndicator\n";
        if (indicator && ring)
            s += "    object Atk_RingS\n      scale 4 1 4\n";
        return s;
    }
    void Fire(float flightTime, const Vec3& impact)
    {
        auto* mortar = Find<ProjectileMortar>("Shell");
        mortar->FlightTime = flightTime;
        mortar->ImpactPoint = impact;
    }
    float RingScale() { return FindGameObject("Atk_RingS")->GetTransform()->Scale.x; }
    bool Exists(const char* name) { return FindGameObject(name) != nullptr; }
};

// The indicator stands at the impact point at y 0.01, whatever height the cannon gave, below a
// moved and turned shell.
TEST_F(MortarTest, IndicatorStandsOnTheGroundAtTheImpactPoint)
{
    LoadReadable(Shell());
    Fire(1.0f, Vec3(-7, 3.5f, 12));
    Step();
    const Vec3 at = FindGameObject("TargetIndicator")->GetTransform()->GetWorldPosition();
    EXPECT_NEAR(at.x, -7.0f, 1e-4f);
    EXPECT_NEAR(at.y, ProjectileMortar::IndicatorHeight, 1e-4f);
    EXPECT_NEAR(at.z, 12.0f, 1e-4f);
}

// Flight time and frame time against the ring after a number of frames: it shrinks
// geometrically by (1 - dt / flight time) per frame, never below 0; no flight time, no shrink.
TEST_F(MortarTest, RingShrinksGeometricallyOverTheFlight)
{
    struct Case
    {
        float FlightTime;
        double Dt;
        int Frames;
        float Factor; // of the authored scale
    } cases[] = {{1.0f, 1.0 / 60.0, 60, float(std::pow(1.0 - 1.0 / 60.0, 60.0))},
                 {0.5f, 0.02, 10, float(std::pow(0.96, 10.0))},
                 {0.0f, 0.02, 30, 1.0f},
                 {-1.0f, 0.02, 30, 1.0f},
                 {0.01f, 0.025, 3, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flight " << c.FlightTime << " dt " << c.Dt);
        StepSeconds = c.Dt;
        LoadReadable(Shell());
        Fire(c.FlightTime, Vec3(1, 0, 1));
        Step(c.Frames);
        EXPECT_NEAR(RingScale() / 4.0f, c.Factor, 1e-4f);
        EXPECT_GE(RingScale(), 0.0f);
        EXPECT_NEAR(FindGameObject("Atk_RingS")->GetTransform()->Scale.y, c.Factor, 1e-4f) << "every axis";
        FindGameObject("Shell")->Destroy();
        Step();
    }
    EXPECT_NEAR(std::pow(1.0 - 1.0 / 60.0, 60.0), 0.36, 0.01) << "about a third left after the flight";
}

// Rocket gone → the indicator goes in the same update → the shell goes in the next update.
// Without a rocket the indicator goes in the first update, without an indicator the shell.
TEST_F(MortarTest, RemovedInOrderRocketIndicatorShell)
{
    struct Case
    {
        const char* Name;
        bool Rocket, Indicator;
        int IndicatorGoneAfter, ShellGoneAfter; // frames from the start frame on
    } cases[] = {{"no rocket", false, true, 1, 2}, {"no indicator", true, false, 0, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LoadReadable(Shell(c.Rocket, c.Indicator, false));
        Step();
        EXPECT_EQ(Exists("TargetIndicator"), c.IndicatorGoneAfter > 1);
        EXPECT_EQ(Exists("Shell"), c.ShellGoneAfter > 1);
        Step();
        EXPECT_FALSE(Exists("TargetIndicator"));
        EXPECT_FALSE(Exists("Shell"));
    }

    LoadReadable(Shell());
    Fire(2.0f, Vec3(0, 0, 0));
    Step(10);
    ASSERT_TRUE(Exists("TargetIndicator"));
    FindGameObject("Rocket")->Destroy(); // the rocket hits: queued, still there this frame
    Step();
    EXPECT_FALSE(Exists("Rocket"));
    EXPECT_FALSE(Exists("TargetIndicator"));
    EXPECT_TRUE(Exists("Shell"));
    EXPECT_TRUE(FindGameObject("Shell")->DestroyPending == 0);
    Step();
    EXPECT_FALSE(Exists("Shell"));
}

class WaveTest : public qwtest::ScenarioHarness
{
};

// The wave's scale grows by 1 per second on every axis from whatever it was made with.
TEST_F(WaveTest, GrowsByOnePerSecondOnEveryAxis)
{
    StepSeconds = 1.0 / 64.0;
    LoadReadable("object Wave\n  component Proj_Wave\nobject Flat\n  scale 2 0.5 3\n  component Proj_Wave\n");
    Step(128);
    const Vec3 wave = FindGameObject("Wave")->GetTransform()->Scale;
    EXPECT_NEAR(wave.x, 3.0f, 1e-4f);
    EXPECT_NEAR(wave.y, 3.0f, 1e-4f);
    EXPECT_NEAR(wave.z, 3.0f, 1e-4f);
    const Vec3 flat = FindGameObject("Flat")->GetTransform()->Scale;
    EXPECT_NEAR(flat.x, 4.0f, 1e-4f);
    EXPECT_NEAR(flat.y, 2.5f, 1e-4f);
    EXPECT_NEAR(flat.z, 5.0f, 1e-4f);
}

} // namespace
