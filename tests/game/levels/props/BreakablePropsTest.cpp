/*
 * Covers scenery that reacts to being hit: trees that sink and topple, crates that turn into
 * debris, and a shield whose opacity flares. Each test loads its own scene as text, steps once or
 * more so that components can start, then delivers a hit with Enter or ApplyDamage and watches
 * positions, live counts or colour over time. Expected values follow from the scene's numbers, so
 * a changed position, speed or limit must be carried into the checks.
 */
#include "game/levels/props/Collapsible.h"
#include "game/levels/props/Destructible.h"
#include "game/levels/props/ShieldFlicker.h"
#include "engine/core/audio/Audio.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Renderer.h"
#include "game/rules/GenericHealth.h"
#include "tests/game/levels/WorldHarness.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

class BreakablePropsTest : public qwtest::WorldHarness
{
protected:
    // The tree's world position is (10, 0, 0) + (2, 0, 3) = (12, 0, 3). Tank stands one unit to
    // its -x side and Centre exactly on it, which decides the lean. The step lets Collapsible put
    // its pivot in place before a test looks for it.
    void LoadTree()
    {
        LoadReadable("object Grove\n  position 10 0 0\n"
                     "  object Tree\n    position 2 0 3\n"
                     "    component Collision3D\n      Type = 2\n      Dimensions = 0.5 3 0.5\n      MaskLayer = 1\n"
                     "    component Collapsible\n      EmptyObj = PivotEmpty\n      DescendSpd = 2\n"
                     "      DescendLimit = 1\n" +
                     Hitter("Wall", 0, "12 0 0") + Hitter("Shield", 2, "12 0 0") + Hitter("Tank", 3, "11 0 3") +
                     Hitter("Centre", 4, "12 0 3"));
        Step();
    }
    // The text starts at column zero, so each hitter is a root object with world coordinates, not
    // a child of Grove.
    static std::string Hitter(const char* name, int layer, const char* position)
    {
        return std::string("object ") + name + "\n  position " + position + "\n  component Collision3D\n    MaskLayer = " +
               std::to_string(layer) + "\n";
    }
};

TEST_F(BreakablePropsTest, TreeHangsUnderAPivotWhereItStoodWithItsFallSound)
{
    LoadTree();
    Transform* tree = TransformOf("Tree");
    Transform* pivot = tree->GetParent();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->GetOwner()->GetName(), "PivotEmpty");
    EXPECT_EQ(pivot->GetParent(), TransformOf("Grove"));
    // The pivot takes over the tree's local position and the tree drops to zero below it, so the
    // sum 10 + 2 + 0 still gives world x = 12.
    EXPECT_FLOAT_EQ(pivot->Position.x, 2.0f);
    EXPECT_FLOAT_EQ(tree->Position.x, 0.0f);
    Step();
    EXPECT_NEAR(tree->GetWorldPosition().x, 12.0f, 1e-4f);
    Audio* sound = FindGameObject("Tree")->GetAudio();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetClipName(), "trees_fall.ogg");
}

TEST_F(BreakablePropsTest, OnlyLayersOneToFourAndNotTheShieldKnockATreeOver)
{
    LoadTree();
    Enter("Tree", "Wall");
    // Layer 2 lies within the accepted range and is refused on its own, while layer 0 is outside
    // it.
    Enter("Tree", "Shield");
    EXPECT_FALSE(Find<Collapsible>("Tree")->Collapsing);
    Enter("Tree", "Tank");
    auto* tree = Find<Collapsible>("Tree");
    EXPECT_TRUE(tree->Collapsing);
    // Once falling, the tree no longer takes part in collisions.
    EXPECT_FALSE(ColliderOf("Tree")->IsActive());
    // The direction points from the hitter to the tree: 12 - 11 = 1 along x and 3 - 3 = 0 along z.
    EXPECT_FLOAT_EQ(tree->TiltDirection.x, 1.0f);
    EXPECT_FLOAT_EQ(tree->TiltDirection.z, 0.0f);
    // Sinks and leans away (about -z for a hit from -x), then goes; its pivot stays.
    StepSecondsOf(0.2f);
    Transform* pivot = TransformOf("Tree")->GetParent();
    // DescendSpd 2 for 0.2 seconds lowers the pivot by 0.4. The limit of 1 is reached after 0.5
    // seconds, so the 0.6 seconds stepped in total are enough for the tree to go.
    EXPECT_NEAR(pivot->Position.y, -0.4f, 1e-3f);
    EXPECT_LT(pivot->GetEulerDegrees().z, 0.0f);
    StepSecondsOf(0.4f);
    EXPECT_EQ(CountLive("Tree"), 0);
    EXPECT_EQ(CountLive("PivotEmpty"), 1);
}

// Hitter and tree share one position, so the direction has no length. Normalising it blindly would
// give NaN, which would fail both comparisons below.
TEST_F(BreakablePropsTest, HitAtTheCentreSinksStraightDown)
{
    LoadTree();
    Enter("Tree", "Centre");
    StepSecondsOf(0.2f);
    const Vec3 lean = TransformOf("Tree")->GetParent()->GetEulerDegrees();
    EXPECT_NEAR(lean.x, 0.0f, 1e-4f);
    EXPECT_NEAR(lean.z, 0.0f, 1e-4f);
}

TEST_F(BreakablePropsTest, CrateBreaksIntoDebrisOnceItsHealthIsGone)
{
    LoadReadable("object Crate\n  position 4 0 -2\n  component GenericHealth\n    Health = 2\n"
                 "  component Destructible\n    Debris = CrateDebris\n"
                 "object Unset\n  component GenericHealth\n  component Destructible\n    Debris = CrateDebris\n");
    // Debris is counted from this baseline, so anything of that name already in the scene does not
    // upset the result.
    const int before = CountLive("CrateDebris");
    Step();
    Step();
    EXPECT_EQ(CountLive("Unset"), 0) << "a crate whose scene sets no Health breaks at once";
    EXPECT_EQ(CountLive("Crate"), 1);
    // Damage of 5 against a health of 2: overshooting zero must break the crate just as reaching
    // it would.
    Find<GenericHealth>("Crate")->ApplyDamage(5.0f);
    Step();
    Step();
    Step();
    EXPECT_EQ(CountLive("Crate"), 0);
    // One piece from Unset, which broke at the start, and one from Crate.
    EXPECT_EQ(CountLive("CrateDebris"), before + 2);
    // Crate stood at x = 4 and Unset at the origin, so exactly one piece may lie at 4.
    int atCrate = 0;
    for (GameObject* debris : Named("CrateDebris"))
        atCrate += std::fabs(debris->GetTransform()->GetWorldPosition().x - 4.0f) < 1e-4f;
    EXPECT_EQ(atCrate, 1);
}

// A crate broken in its very first frame leaves its debris where it stood, also when it stands
// below a parent.
TEST_F(BreakablePropsTest, CrateBrokenInItsFirstFrameLeavesDebrisWhereItStood)
{
    LoadReadable("object Loose\n  position 4 0 -2\n  component GenericHealth\n"
                 "  component Destructible\n    Debris = CrateDebris\n"
                 "object Stack\n  position 1 1 1\n  object Held\n    position 2 0 4\n"
                 "    component GenericHealth\n    component Destructible\n      Debris = CrateDebris\n");
    Step();
    Step();
    EXPECT_EQ(CountLive("Loose"), 0);
    EXPECT_EQ(CountLive("Held"), 0);
    std::vector<Vec3> left;
    for (GameObject* debris : Named("CrateDebris"))
        left.push_back(debris->GetTransform()->GetWorldPosition());
    // Only a lower bound, and the search below ignores order: what matters is that each expected
    // place has debris.
    ASSERT_GE(left.size(), 2u);
    // Held stood at (1, 1, 1) + (2, 0, 4) = (3, 1, 5). Debris at (2, 0, 4) would mean that the
    // local position was used.
    for (const Vec3 expected : {Vec3(4, 0, -2), Vec3(3, 1, 5)})
    {
        bool found = false;
        for (const Vec3& p : left)
            found = found || Vec3Length(p - expected) < 1e-4f;
        EXPECT_TRUE(found) << "no debris at " << expected.x << ", " << expected.y << ", " << expected.z;
    }
}

TEST_F(BreakablePropsTest, ShieldFlickerFlaresAndFadesBack)
{
    LoadReadable("object Dome\n  component Renderer\n    MeshPath = Primitives.obj\n    MeshName = Sphere\n"
                 "  component ShieldFlicker\n    MaskId = 5\n    ObjectOpacity = 0.2\n    FlickerOpacity = 1\n"
                 "    FlickerDuration = 0.5\n    FlickerLimited = 1\n" +
                 std::string("object Bolt\n  component Collision3D\n    MaskLayer = 5\n"
                             "object Other\n  component Collision3D\n    MaskLayer = 4\n"));
    Step();
    // Reads the colour afresh at each call, since it changes with the frames and the hits.
    auto alpha = [&] { return FindGameObject("Dome")->GetRenderer()->RenderData.Colour.a; };
    EXPECT_FLOAT_EQ(alpha(), 0.2f);
    Enter("Dome", "Other");
    EXPECT_FLOAT_EQ(alpha(), 0.2f);
    Enter("Dome", "Bolt");
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    StepSecondsOf(0.24f);
    // With 0.26 of the 0.5 seconds left, the fade stands at 0.2 + 0.8 * 0.52 = 0.616. The
    // tolerance allows for the steps not hitting 0.24 exactly.
    EXPECT_NEAR(alpha(), 0.2f + 0.8f * 0.26f / 0.5f, 0.02f);
    Enter("Dome", "Bolt"); // limited: no restart
    // A restarted flare would be back at 1.
    EXPECT_LT(alpha(), 0.9f);
    // 0.64 seconds in all is past the duration, so the opacity must stop at its resting value and
    // not fall below it.
    StepSecondsOf(0.4f);
    EXPECT_FLOAT_EQ(alpha(), 0.2f);
    // Duration 0: the flare stays.
    Find<ShieldFlicker>("Dome")->FlickerDuration = 0.0f;
    Enter("Dome", "Bolt");
    StepFrames(3);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

} // namespace
