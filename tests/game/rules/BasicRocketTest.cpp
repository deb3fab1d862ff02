/*
 * Flies rockets through small text scenes at 60 steps a second and checks flight, placement, hits
 * and trails. Hits are made by calling OnCollisionEnter directly with a target's collider, so
 * damage, explosions and the pending mark can be read before a step removes the rocket. The hit
 * and placement tests step once after loading, so that the components have started and a rocket
 * has looked up its trail.
 */
#include "game/rules/BasicRocket.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/TimedDestroy.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{

// A quaternion holds half the angle, so these 45 degrees make a turn of 90.
constexpr float Half = 0.70710678f; // cos and sin of 45 degrees

class BasicRocketTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        // Set ahead of the base SetUp, so the harness already starts with this step length. The
        // frame counts below depend on it.
        StepSeconds = 1.0 / 60.0;
        ScenarioHarness::SetUp();
    }

    BasicRocket* Rocket(const std::string& name) { return Find<BasicRocket>(name.c_str()); }
    // A missing object gives null, which OnCollisionEnter takes as no hit.
    Collision3D* ColliderOf(const std::string& name)
    {
        GameObject* object = FindGameObject(name);
        return object ? object->GetCollision3D() : nullptr;
    }

    // Live objects of that name, pending destruction or not.
    int CountNamed(const std::string& name)
    {
        int n = 0;
        // The list can hold dead entries, hence the Alive test. A search by name would not do,
        // since all explosions share one name.
        for (GameObject& object : engine->Objects.Objects)
            n += object.Alive && object.Name == name;
        return n;
    }

    // A rocket that stays where it is, and a target collider with 100 health, for each name.
    static std::string RocketAndTarget(const std::string& name, int layer, const char* rocketFields = "",
                                       int damage = 10)
    {
        // rocketFields lands between the rocket's own fields and the target, so it can carry more
        // fields or, indented by two spaces, child objects. It must end with a line break, or the
        // target's first line would run into it.
        return "object Rocket" + name +
               "\n  component BasicRocket\n    NoLifeSpan = 1\n    Damage = " + std::to_string(damage) + "\n" +
               rocketFields + "object Target" + name +
               "\n  component Collision3D\n    MaskLayer = " + std::to_string(layer) +
               "\n  component GenericHealth\n    Health = 100\n";
    }
};

// Each rocket flies along its own +z at its speed until its flight time reaches its life span,
// and goes at the end of that very frame.
TEST_F(BasicRocketTest, FliesAlongItsForwardAxisUntilItsLifeSpanEnds)
{
    struct Case
    {
        const char* Name;
        const char* Fields;
        // Repeats the value in Fields for the check below; the two must be changed together.
        float LifeSpan;
        // The rocket's forward axis, not its course: Backwards keeps +z here and the sign comes
        // from its speed.
        Vec3 Direction;
    } cases[] = {
        {"Half", "    LifeSpan = 0.5\n    Speed = 10\n", 0.5f, {0, 0, 1}},
        {"Turned", "    LifeSpan = 0.25\n    Speed = 8\n", 0.25f, {1, 0, 0}},
        {"Zero", "    LifeSpan = 0\n    Speed = 6\n", 0.0f, {0, 0, 1}},
        {"Backwards", "    LifeSpan = 0.1\n    Speed = -3\n", 0.1f, {0, 0, 1}}, // a negative speed flies back
    };
    std::string scene;
    for (const Case& c : cases)
    {
        scene += std::string("object ") + c.Name + "\n";
        if (c.Direction.x != 0)
            scene += "  rotation 0.70710678 0 0.70710678 0\n"; // 90 degrees about y: +z becomes +x
        scene += "  component BasicRocket\n" + std::string(c.Fields);
    }
    // Parked has a life span of 0.1 s as well, which NoLifeSpan must override.
    scene += "object Parked\n  position 1 2 3\n  component BasicRocket\n    LifeSpan = 0.1\n    NoLifeSpan = 1\n";
    LoadReadable(scene);

    float flown = 0.0f;
    std::map<std::string, bool> gone;
    // 40 frames of 1/60 s are about 0.67 s, past the longest life span of 0.5 s.
    for (int frame = 1; frame <= 40; ++frame)
    {
        Step();
        // Adds up the same frame times in the same order as the rocket does, so both sums round
        // alike and FlightTime can be compared exactly below.
        flown += FrameTimer::DeltaTime;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            BasicRocket* rocket = Rocket(c.Name);
            // Reaching the life span is enough, so a life span of 0 is due in the very first
            // frame.
            const bool due = flown >= c.LifeSpan;
            // A rocket seen to go is not looked up again.
            if (gone[c.Name])
                continue;
            if (due)
            {
                EXPECT_EQ(rocket, nullptr) << "destroyed in frame " << frame;
                gone[c.Name] = true;
                continue;
            }
            ASSERT_NE(rocket, nullptr) << "still flying in frame " << frame;
            EXPECT_EQ(rocket->FlightTime, flown);
            const Vec3 p = TransformOf(c.Name)->Position;
            // The position grows by one small move a frame while this is a single product, hence
            // the tolerance. Backwards after 3 frames: -3 x 0.05 = -0.15 along z.
            const float distance = rocket->Speed * rocket->FlightTime;
            EXPECT_NEAR(p.x, c.Direction.x * distance, 1e-4f);
            EXPECT_NEAR(p.z, c.Direction.z * distance, 1e-4f);
        }
    }
    // Without this a rocket that never came due would pass unnoticed.
    for (const Case& c : cases)
        EXPECT_TRUE(gone[c.Name]) << c.Name;
    ASSERT_NE(Rocket("Parked"), nullptr) << "no life span: never destroyed by time";
    EXPECT_EQ(Rocket("Parked")->FlightTime, 0.0f);
    EXPECT_EQ(TransformOf("Parked")->Position, (Vec3{1, 2, 3}));
}

// Three kinds of parent are covered: one turned, scaled and shifted, one scaled to nothing, and
// none at all. The rotation is stored as given, relative to the parent, while the point is
// converted.
TEST_F(BasicRocketTest, PlaceAtTakesAWorldPointIntoItsParentsSpaceAndKeepsTheRotation)
{
    LoadReadable("object Rig\n"
                 "  position 10 0 0\n"
                 "  scale 2 2 2\n"
                 "  rotation 0.70710678 0 0.70710678 0\n"
                 "  object Child\n"
                 "    component BasicRocket\n"
                 "      NoLifeSpan = 1\n"
                 "object Flat\n"
                 "  scale 0 0 0\n"
                 "  object Squashed\n"
                 "    position 7 7 7\n"
                 "    component BasicRocket\n"
                 "      NoLifeSpan = 1\n"
                 "object Root\n"
                 "  component BasicRocket\n"
                 "    NoLifeSpan = 1\n");
    Step();
    const Quaternion turn{Half, Half, 0.0f, 0.0f}; // w first: 90 degrees about x
    const Vec3 point{4, 1, 2};
    for (const char* name : {"Child", "Squashed", "Root"})
        Rocket(name)->PlaceAt(turn, point);
    for (const char* name : {"Child", "Squashed", "Root"})
    {
        SCOPED_TRACE(name);
        Transform* t = TransformOf(name);
        // Looked at before the next step, which rebuilds the world matrices.
        EXPECT_TRUE(t->Dirty);
        EXPECT_EQ(t->Rotation.w, turn.w);
        EXPECT_EQ(t->Rotation.x, turn.x);
        EXPECT_EQ(t->Rotation.y, turn.y);
        EXPECT_EQ(t->Rotation.z, turn.z);
    }
    EXPECT_EQ(TransformOf("Root")->Position, point);
    EXPECT_EQ(TransformOf("Squashed")->Position, point) << "a parent without inverse leaves the point as given";
    // The world position is current only after this step. Child's local place is (-1, 0.5, -3):
    // the point less the parent's 10 along x is (-6, 1, 2), turned back by 90 degrees about y is
    // (-2, 1, -6), and halved for the scale.
    Step();
    const Vec3 world = TransformOf("Child")->GetWorldPosition();
    EXPECT_NEAR(world.x, point.x, 1e-4f);
    EXPECT_NEAR(world.y, point.y, 1e-4f);
    EXPECT_NEAR(world.z, point.z, 1e-4f);
}

// Every layer from 0 to 15 (and none): only 1, 3, 7, 10, 11, 12 and 14 make the rocket explode
// where it is, take its damage and go.
TEST_F(BasicRocketTest, ReactsOnlyToItsLayers)
{
    std::string scene;
    // Names are the layer plus one, which keeps a minus sign out of them: Rocket0 faces the target
    // without a layer, Rocket2 the one on layer 1.
    for (int layer = -1; layer <= 15; ++layer)
        scene += RocketAndTarget(std::to_string(layer + 1), layer);
    LoadReadable(scene);
    Step();
    int explosions = 0;
    for (int layer = -1; layer <= 15; ++layer)
    {
        SCOPED_TRACE(layer);
        const std::string name = std::to_string(layer + 1);
        const bool reacts =
            layer == 1 || layer == 3 || layer == 7 || layer == 10 || layer == 11 || layer == 12 || layer == 14;
        EXPECT_EQ(BasicRocket::ReactsToLayer(layer), reacts);
        // Each rocket gets its layer as x, so an explosion can be traced to the rocket that made
        // it.
        TransformOf("Rocket" + name)->Position = Vec3{static_cast<float>(layer), 2.0f, 5.0f};
        TransformOf("Rocket" + name)->Dirty = 1;
        // No step runs between the hits, so the world matrix is brought up to date by hand;
        // otherwise it would still hold the old place.
        engine->Transforms.UpdateWorldMatrixNow(TransformOf("Rocket" + name));
        Rocket("Rocket" + name)->OnCollisionEnter(ColliderOf("Target" + name));
        EXPECT_EQ(Find<GenericHealth>(("Target" + name).c_str())->Health, reacts ? 90.0f : 100.0f);
        EXPECT_EQ(FindGameObject("Rocket" + name)->DestroyPending, reacts ? 1 : 0);
        explosions += reacts;
        // The count runs on over all layers, since without a step no explosion has time to end.
        ASSERT_EQ(CountNamed("Explosion_BigHit"), explosions);
    }
    // Rocket0 has hit nothing so far, so an explosion here could come from this call alone.
    Rocket("Rocket0")->OnCollisionEnter(nullptr);
    EXPECT_EQ(CountNamed("Explosion_BigHit"), explosions) << "a call without a collider does nothing";
    // The newest explosion stands where the layer-14 rocket was.
    GameObject* last = nullptr;
    // Runs to the end without a break to take the last match, which is the newest as long as new
    // objects come later in the list.
    for (GameObject& object : engine->Objects.Objects)
        if (object.Alive && object.Name == "Explosion_BigHit")
            last = &object;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetTransform()->Position, (Vec3{14, 2, 5}));
    // Hit rockets were just marked until now; this step removes Rocket2 (layer 1) and leaves
    // Rocket1 (layer 0).
    Step();
    EXPECT_EQ(Rocket("Rocket2"), nullptr);
    EXPECT_NE(Rocket("Rocket1"), nullptr);
}

TEST_F(BasicRocketTest, DamageTimesFactorAndPenetration)
{
    LoadReadable(RocketAndTarget("Heavy", 12, "", 35) + RocketAndTarget("Light", 12, "", 35) +
                 RocketAndTarget("Drill", 10, "    Penetrative = 1\n") +
                 "object TargetDrill2\n  component Collision3D\n    MaskLayer = 10\n  component GenericHealth\n"
                 "    Health = 5\n"
                 "object TargetDrill3\n  component Collision3D\n    MaskLayer = 12\n  component GenericHealth\n"
                 "    Health = 100\n");
    Step();
    // 35 x 2 = 70 is more than these 50, and health stops at 0 instead of going to -20. The Light
    // target below starts at 100 and keeps 30.
    Find<GenericHealth>("TargetHeavy")->Health = 50.0f;
    Rocket("RocketHeavy")->DamageFactor = 2.0f;
    Rocket("RocketHeavy")->OnCollisionEnter(ColliderOf("TargetHeavy"));
    EXPECT_EQ(Find<GenericHealth>("TargetHeavy")->Health, 0.0f);
    Rocket("RocketLight")->DamageFactor = 2.0f;
    Rocket("RocketLight")->OnCollisionEnter(ColliderOf("TargetLight"));
    EXPECT_EQ(Find<GenericHealth>("TargetLight")->Health, 30.0f);

    BasicRocket* drill = Rocket("RocketDrill");
    drill->OnCollisionEnter(ColliderOf("TargetDrill"));
    // The same rocket hits again with no step between. 5 health less 10 damage ends at 0.
    drill->OnCollisionEnter(ColliderOf("TargetDrill2"));
    // Heavy, Light and the drill's two hits so far; a penetrative hit explodes too.
    EXPECT_EQ(CountNamed("Explosion_BigHit"), 4);
    EXPECT_EQ(Find<GenericHealth>("TargetDrill")->Health, 90.0f);
    EXPECT_EQ(Find<GenericHealth>("TargetDrill2")->Health, 0.0f);
    EXPECT_FALSE(FindGameObject("RocketDrill")->DestroyPending) << "a penetrative rocket flies on";
    drill->OnCollisionEnter(ColliderOf("TargetDrill3"));
    EXPECT_TRUE(FindGameObject("RocketDrill")->DestroyPending) << "but not through an enemy body";
    EXPECT_EQ(CountNamed("Explosion_BigHit"), 5);
}

// A trail with a TimedDestroy is set free at a hit and outlives the rocket by its own time; one
// without stays attached and goes with the rocket.
TEST_F(BasicRocketTest, TrailIsSetFreeOnlyWhenItCanRemoveItself)
{
    // The trails' TimedDestroy components start inactive, so their time does not run before a hit
    // frees them. A can free its trail, B has a child of another name, C has a trail without the
    // component, and D names its child itself.
    LoadReadable(RocketAndTarget("A", 1,
                                 "  object Trail\n    position 0 0 -1\n    component TimedDestroy\n"
                                 "      Active = 0\n      KillTime = 0.09\n") +
                 RocketAndTarget("B", 1,
                                 "  object Smoke\n    component TimedDestroy\n"
                                 "      Active = 0\n") +
                 RocketAndTarget("C", 1, "  object Trail\n") +
                 "object RocketD\n  component BasicRocket\n    TrailChildName = Smoke\n"
                 "  object Smoke\n    component TimedDestroy\n      Active = 0\n");
    Step();
    // Taken by child index, because RocketA and RocketC both have a child called Trail.
    GameObject* trail = FindGameObject("RocketA")->GetTransform()->GetChild(0)->GetOwner();
    ASSERT_EQ(Rocket("RocketA")->TrailHandle, GameObjectHandle(trail));
    EXPECT_TRUE(Rocket("RocketB")->TrailHandle.IsEmpty()) << "no child named Trail";
    EXPECT_TRUE(Rocket("RocketC")->TrailHandle.IsEmpty()) << "a trail without TimedDestroy is not kept";
    EXPECT_FALSE(Rocket("RocketD")->TrailHandle.IsEmpty()) << "the name comes from TrailChildName";

    Rocket("RocketA")->OnCollisionEnter(ColliderOf("TargetA"));
    Rocket("RocketC")->OnCollisionEnter(ColliderOf("TargetC"));
    EXPECT_TRUE(Rocket("RocketA")->TrailHandle.IsEmpty());
    Transform* t = trail->GetTransform();
    EXPECT_EQ(t->Parent, -1);
    EXPECT_EQ(t->Position, (Vec3{0, 9999, 0}));
    EXPECT_TRUE(trail->Get<TimedDestroy>()->Active);
    EXPECT_FALSE(trail->DestroyPending);
    // Handles are made before the step because they can still be asked afterwards, when a raw
    // pointer might refer to a destroyed object.
    const GameObjectHandle trailHandle(trail);
    const GameObjectHandle cTrail(FindGameObject("RocketC")->GetTransform()->GetChild(0)->GetOwner());
    Step();
    EXPECT_EQ(Rocket("RocketA"), nullptr);
    EXPECT_TRUE(trailHandle.IsValid()) << "the freed trail outlives its rocket";
    EXPECT_FALSE(cTrail.IsValid()) << "an attached trail goes with its rocket";
    // With the step above this makes 5 frames, 5 / 60 = 0.083 s and short of 0.09; the sixth
    // reaches 0.1 s.
    Step(4);
    EXPECT_TRUE(trailHandle.IsValid());
    Step();
    EXPECT_FALSE(trailHandle.IsValid()) << "gone once its 0.09 s have run (six frames)";
}

} // namespace
