/*
 * Tests two traps that run on a clock: a blade that travels between two end points and rests at
 * each, and a laser gate that warns, fires and goes dark in turn. The scenes are built from text
 * and run through one start step, after which time is advanced in frames of 0.02 s and positions
 * or active flags are read at chosen moments. Those moments lie inside a phase rather than on its
 * edge, so one frame more or less does not change the result. Contact damage is tested apart from
 * the timeline, with contacts handed in directly.
 */
#include "game/levels/traps/BladeSpinner.h"
#include "game/levels/traps/TimedColliderActivator.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/graphics/render/Renderer.h"
#include "game/rules/GenericHealth.h"
#include "tests/game/levels/WorldHarness.h"

#include <string>

namespace
{

class TimedTrapsTest : public qwtest::WorldHarness
{
protected:
    // The blade has no position of its own and so starts between the two points; the velocity
    // given should point at PointA, which is where the tests expect it first.
    void LoadBlade(const std::string& velocity, float a, float b, bool alongX)
    {
        // Places a point on the chosen axis: at(2) is "2.000000 0 0" along x and "0 0 2.000000"
        // along z.
        auto at = [&](float v) { return alongX ? std::to_string(v) + " 0 0" : "0 0 " + std::to_string(v); };
        LoadReadable("object Rig\n  component BladeSpinner\n    EndPointDelay = 0.5\n"
                     "  object PointA\n    position " + at(a) + "\n"
                     "  object PointB\n    position " + at(b) + "\n"
                     "  object Blade\n    component RigidBody\n      Drag = 0\n      Velocity = " + velocity + "\n");
        Step();
    }
    float BladeAt(bool alongX) const
    {
        const Vec3 p = TransformOf("Blade")->Position;
        return alongX ? p.x : p.z;
    }
};

TEST_F(TimedTrapsTest, BladeTravelsRestsAndTurnsBack)
{
    const struct
    {
        const char* Velocity;
        float A, B;
        bool AlongX;
    } cases[] = {{"4 0 0", 2.0f, -2.0f, true}, {"0 0 -4", -2.0f, 2.0f, false}, {"-4 0 0", -2.0f, 2.0f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Velocity);
        if (GameObject* old = FindGameObject("Rig"))
            old->Destroy();
        Step();
        LoadBlade(c.Velocity, c.A, c.B, c.AlongX);
        // 2 units at 4 per second into the arrival sphere, then 0.5 s of rest.
        StepSecondsOf(0.6f);
        // The blade arrives after some 0.42 s, 0.316 short of the end at most, hence the tolerance
        // of 0.35. It rests until about 0.92 s, so the checks at 0.6 s and 0.8 s both fall in the
        // rest. The way back takes about 1 s, which puts it at PointB by 2 s.
        EXPECT_NEAR(BladeAt(c.AlongX), c.A, 0.35f) << "resting at PointA";
        StepSecondsOf(0.2f);
        EXPECT_NEAR(BladeAt(c.AlongX), c.A, 0.35f) << "still resting";
        StepSecondsOf(1.2f);
        EXPECT_NEAR(BladeAt(c.AlongX), c.B, 0.35f) << "then at PointB";
        // The flag still names PointB while the blade rests there.
        EXPECT_FALSE(Find<BladeSpinner>("Rig")->ToPointA);
    }
}

TEST_F(TimedTrapsTest, BladeTooFastForTheArrivalSphereStillStopsAtItsEnd)
{
    // From 0 the frames land on 0.8, 1.6 and 2.4; the last two are each 0.4 from the end, so a
    // test of distance alone would miss it. The blade must be put exactly on 2.
    LoadBlade("40 0 0", 2.0f, -2.0f, true); // 0.8 a frame: it never lands within 0.316 of the end
    StepSecondsOf(0.1f);
    EXPECT_FLOAT_EQ(BladeAt(true), 2.0f);
    EXPECT_EQ(FindGameObject("Blade")->GetEngineComponent(SystemIndex::RigidBody) != nullptr, true);
    // 0.4 s in all is less than the 0.5 s of EndPointDelay, so it has not set off again.
    StepSecondsOf(0.3f);
    EXPECT_FLOAT_EQ(BladeAt(true), 2.0f) << "resting";
}

TEST_F(TimedTrapsTest, LaserGateFollowsItsTimeline)
{
    LoadReadable("object LaserGate\n  component Collision3D\n    Type = 2\n    Dimensions = 3 1 0.2\n    MaskLayer = 2\n"
                 "  component TimedColliderActivator\n"
                 "  object signal\n    component Renderer\n      MeshPath = Primitives.obj\n      MeshName = Sphere\n"
                 "  object lasers\n    component Renderer\n      MeshPath = Primitives.obj\n      MeshName = Box\n");
    Step();
    auto lit = [&](const char* n) { return FindGameObject(n)->GetRenderer()->IsActive(); };
    auto solid = [&] { return ColliderOf("LaserGate")->IsActive(); };
    EXPECT_FALSE(lit("lasers"));
    int flips = 0;
    bool last = lit("signal");
    // Start delay 0.5 s, all of it within the 0.7 s warning: a flip every 0.1 s.
    // The first update ran in the start frame.
    for (int i = 0; i < 23; ++i)
    {
        StepFrames(1);
        // Counts changes, not lit frames. 23 frames are 0.46 s, room for about four flips; three
        // are asked for.
        flips += lit("signal") != last;
        last = lit("signal");
    }
    EXPECT_GE(flips, 3);
    EXPECT_FALSE(lit("lasers"));
    StepFrames(2);
    EXPECT_TRUE(lit("lasers"));
    EXPECT_FALSE(lit("signal"));
    EXPECT_TRUE(solid()) << "the collider keeps the scene's setting at first";
    StepSecondsOf(2.0f);
    EXPECT_FALSE(lit("lasers"));
    // The collider goes off with the lasers here and comes back with them below.
    EXPECT_FALSE(solid());
    StepSecondsOf(1.04f); // a frame more: 50 steps of 0.02 fall just short of 1 s in floats
    EXPECT_TRUE(lit("lasers"));
    EXPECT_TRUE(solid());
}

TEST_F(TimedTrapsTest, LaserGateTakesOnePointPerContactDownToZero)
{
    LoadReadable("object LaserGate\n  component Collision3D\n    MaskLayer = 2\n  component TimedColliderActivator\n"
                 "object Body\n  component Collision3D\n    MaskLayer = 12\n  component GenericHealth\n    Health = 1.5\n"
                 "object Rocket\n  component Collision3D\n    MaskLayer = 4\n  component GenericHealth\n    Health = 3\n");
    Step();
    // One point for each contact: 1.5 becomes 0.5, and the second contact stops at 0 instead of
    // going to -0.5. The rocket, in layer 4, loses nothing.
    Enter("LaserGate", "Body");
    EXPECT_FLOAT_EQ(Find<GenericHealth>("Body")->Health, 0.5f);
    Enter("LaserGate", "Body");
    EXPECT_FLOAT_EQ(Find<GenericHealth>("Body")->Health, 0.0f);
    Enter("LaserGate", "Rocket");
    EXPECT_FLOAT_EQ(Find<GenericHealth>("Rocket")->Health, 3.0f);
}

} // namespace
