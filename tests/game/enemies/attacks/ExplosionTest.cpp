// The blast explosions: the ring and spheres that grow, turn and fade, and the debris carriers
// thrown up in a cone.

#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/base/HashName.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Renderer.h"
#include "game/enemies/attacks/Explosion_Debris.h"
#include "game/enemies/attacks/Explosion_RingSphere.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/ScenarioHarness.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

class RingSphereTest : public qwtest::ScenarioHarness
{
protected:
    Transform* Place(const char* name) { return FindGameObject(name)->GetTransform(); }
    float Alpha(const char* name) { return FindGameObject(name)->GetRenderer()->GetColor().a; }

    static std::string Indented(const std::string& lines)
    {
        std::string out;
        size_t start = 0;
        while (start < lines.size())
        {
            const size_t end = lines.find('\n', start);
            out += "  " + lines.substr(start, end - start + 1);
            start = end + 1;
        }
        return out;
    }
    static std::string Part(const char* name, float alpha)
    {
        return std::string("  object ") + name + "\n    component Renderer\n      Active = 1\n      Color = 1 1 1 " +
               std::to_string(alpha) + "\n";
    }
};

// 0.5 s of each speed: the ring widens on x and z only, the spheres on every axis and turn
// about their own y; alphas fade, held within 0 to 1 either way.
TEST_F(RingSphereTest, PartsGrowTurnAndFadeAtTheirSpeeds)
{
    LoadReadable("object Blast\n  component Explosion_RingSphere\n"
                 "    RingScaleSpeed = 2\n    RingFadeSpeed = 4\n"
                 "    InnerScaleSpeed = 1\n    InnerFadeSpeed = -4\n    InnerRotateSpeed = 90\n"
                 "    OuterScaleSpeed = -1\n    OuterFadeSpeed = 0.5\n    OuterRotateSpeed = -60\n"
                 "    DestroyTime = 10\n" +
                 Part("exp_ring", 1.0f) + Part("exp_inner", 0.5f) + "  object Shell\n" +
                 Indented(Part("exp_outer", 0.75f)));
    Step(25); // 0.5 s, the start frame included
    const Vec3 ring = Place("exp_ring")->Scale;
    EXPECT_NEAR(ring.x, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(ring.y, 1.0f);
    EXPECT_NEAR(ring.z, 2.0f, 1e-5f);
    EXPECT_EQ(Alpha("exp_ring"), 0.0f) << "faded past 0";
    for (float v : {Place("exp_inner")->Scale.x, Place("exp_inner")->Scale.y, Place("exp_inner")->Scale.z})
        EXPECT_NEAR(v, 1.5f, 1e-5f);
    EXPECT_EQ(Alpha("exp_inner"), 1.0f) << "a negative fade stops at 1";
    EXPECT_NEAR(Place("exp_inner")->GetEulerDegrees().y, 45.0f, 1e-3f);
    EXPECT_NEAR(Place("exp_outer")->Scale.y, 0.5f, 1e-5f) << "found below another child";
    EXPECT_NEAR(Alpha("exp_outer"), 0.5f, 1e-5f);
    EXPECT_NEAR(Place("exp_outer")->GetEulerDegrees().y, -30.0f, 1e-3f);
    const Color c = FindGameObject("exp_ring")->GetRenderer()->GetColor();
    EXPECT_EQ(c.r + c.g + c.b, 3.0f) << "only alpha fades";
}

// "DestroyTime" against the frame the blast is gone (frames of 1/64 s, exact in binary). A
// blast without parts only counts down.
TEST_F(RingSphereTest, GoesWhenItsTimeRunsOut)
{
    StepSeconds = 1.0 / 64.0;
    struct Case
    {
        const char* Time;
        int GoneAfter; // frames
    } cases[] = {{"0", 1}, {"-3", 1}, {"0.125", 8}, {"0.5", 32}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Time);
        LoadReadable(std::string("object Blast\n  component Explosion_RingSphere\n    DestroyTime = ") + c.Time +
                     "\n" + Part("exp_ring", 1.0f) + "object Empty\n  component Explosion_RingSphere\n    DestroyTime = " +
                     c.Time + "\n");
        Step(c.GoneAfter - 1);
        ASSERT_NE(FindGameObject("Blast"), nullptr);
        ASSERT_NE(FindGameObject("Empty"), nullptr);
        Step();
        EXPECT_EQ(FindGameObject("Blast"), nullptr);
        EXPECT_EQ(FindGameObject("exp_ring"), nullptr);
        EXPECT_EQ(FindGameObject("Empty"), nullptr);
    }
}

// The update that finds the time up queues the blast once and still animates every part.
TEST_F(RingSphereTest, TheLastUpdateStillAnimates)
{
    LoadReadable("object Blast\n  component Explosion_RingSphere\n    RingScaleSpeed = 10\n    RingFadeSpeed = 10\n"
                 "    InnerScaleSpeed = 10\n    DestroyTime = 5\n" +
                 Part("exp_ring", 1.0f) + Part("exp_inner", 1.0f));
    Step();
    auto* blast = Find<Explosion_RingSphere>("Blast");
    blast->DestroyTime = 0.01f;
    blast->Update(0.02f);
    blast->Update(0.02f);
    EXPECT_TRUE(FindGameObject("Blast")->DestroyPending);
    EXPECT_EQ(std::count(engine->Objects.DestroyQueue.begin(), engine->Objects.DestroyQueue.end(),
                         FindGameObject("Blast")->Index),
              1);
    EXPECT_NEAR(Place("exp_ring")->Scale.x, 1.0f + 10.0f * 0.06f, 1e-4f);
    EXPECT_NEAR(Place("exp_inner")->Scale.y, 1.0f + 10.0f * 0.06f, 1e-4f);
    EXPECT_NEAR(Alpha("exp_ring"), 1.0f - 10.0f * 0.06f, 1e-4f);
}

class DebrisTest : public qwtest::ScenarioHarness
{
protected:
    struct Carrier
    {
        GameObject* Object;
        std::string Piece; // the name of its one child, "" for none
    };

    // The "DebrisParent" objects below the blast, in child order.
    std::vector<Carrier> Carriers(const char* blast = "Blast")
    {
        std::vector<Carrier> out;
        GameObject* root = FindGameObject(blast);
        if (!root)
            return out;
        for (int32_t index : root->GetTransform()->Children)
        {
            GameObject* object = engine->Transforms.GetAt(index)->GetOwner();
            if (object->Name != "DebrisParent")
                continue;
            const Transform* piece = object->GetTransform()->GetChild(0);
            out.push_back({object, piece ? piece->GetOwner()->Name : ""});
        }
        return out;
    }

    // Seven draws per piece: four for the direction, one for the speed, two for the spin axis.
    static void QueuePieces(int pieces, int speedDraw = 0, int spinZDraw = 32767)
    {
        for (int i = 0; i < pieces; ++i)
            QueueDraws({0, 0, 0, 0, speedDraw, spinZDraw, 0});
    }

    static std::string Blast(const std::string& fields)
    {
        return "object Blast\n  position 3 1 -2\n  component Explosion_Debris\n    DestroyTime = 1\n" + fields;
    }
};

// Carriers per batch: "SpawnNumber" of each referenced prefab, "Debris1" first; a reference
// to nothing cached and a negative count make none, and a huge count is held to the cap.
TEST_F(DebrisTest, MakesSpawnNumberCarriersPerReferencedPrefab)
{
    struct Case
    {
        const char* Fields;
        int Screws, Nuts;
    } cases[] = {
        {"    SpawnNumber = 4\n    Debris1 = Debris_Screw\n    Debris2 = Debris_Nut\n", 4, 4},
        {"    SpawnNumber = 4\n    Debris1 = Debris_Screw\n", 4, 0},
        {"    SpawnNumber = 3\n    Debris2 = Debris_Nut\n", 0, 3},
        {"    SpawnNumber = 4\n    Debris1 = NoSuchPrefab\n    Debris2 = Debris_Nut\n", 0, 4},
        {"    SpawnNumber = -2\n    Debris1 = Debris_Screw\n    Debris2 = Debris_Nut\n", 0, 0},
        {"    SpawnNumber = 0\n    Debris1 = Debris_Screw\n", 0, 0},
        {"    SpawnNumber = 2000000000\n    Debris1 = Debris_Screw\n", Explosion_Debris::MaxPiecesPerPrefab, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Fields);
        LoadReadable(Blast(c.Fields));
        QueuePieces(c.Screws + c.Nuts);
        const int drawsBefore = TakenDraws();
        Step();
        EXPECT_EQ(TakenDraws() - drawsBefore, 7 * (c.Screws + c.Nuts));
        const std::vector<Carrier> carriers = Carriers();
        ASSERT_EQ(int(carriers.size()), c.Screws + c.Nuts);
        for (int i = 0; i < int(carriers.size()); ++i)
            EXPECT_EQ(carriers[size_t(i)].Piece, i < c.Screws ? "Debris_Screw" : "Debris_Nut") << i;
        FindGameObject("Blast")->Destroy();
        Step();
    }
}

// A reference hash with no cached prefab behind it skips its batch without drawing.
TEST_F(DebrisTest, UncachedReferenceSkipsItsBatch)
{
    LoadReadable(Blast("    SpawnNumber = 2\n    Debris2 = Debris_Nut\n"));
    Find<Explosion_Debris>("Blast")->Debris1 = HashName("NotCachedAnywhere");
    QueuePieces(2);
    Step();
    EXPECT_EQ(Carriers().size(), 2u);
    EXPECT_EQ(TakenDraws(), 14);
}

// Each carrier flies at "MinSpeed" + u ("MaxSpeed" - "MinSpeed") along its cone direction, with
// the blast's constant force and drag; its piece spins about the drawn axis; draws per piece go
// direction, speed, spin axis.
TEST_F(DebrisTest, CarriersFlyAtTheDrawnSpeedAndPiecesSpinAboutTheDrawnAxis)
{
    LoadReadable(Blast("    MinSpeed = 2\n    MaxSpeed = 12\n    RotationSpeedDeg = 180\n    ObjDrag = 0.5\n"
                       "    AngleFromUpDeg = 0\n    SpawnNumber = 3\n    ConstantForce = 0 -9 1\n"
                       "    Debris1 = Debris_Screw\n"));
    const int speedDraws[] = {0, 32767, 16384};
    for (int draw : speedDraws)
        QueueDraws({11, 22, 33, 44, draw, 32767, 5000});
    // Paused, the start pass runs but no body moves, so the launch values are read as set.
    SetGamePaused(true);
    Step();
    SetGamePaused(false);
    const std::vector<Carrier> carriers = Carriers();
    ASSERT_EQ(carriers.size(), 3u);
    for (size_t i = 0; i < carriers.size(); ++i)
    {
        SCOPED_TRACE(i);
        const auto* body = static_cast<RigidBody*>(carriers[i].Object->GetEngineComponent(SystemIndex::RigidBody));
        ASSERT_NE(body, nullptr);
        const float speed = 2.0f + 10.0f * float(speedDraws[i]) / 32767.0f;
        EXPECT_NEAR(body->Velocity.x, 0.0f, 1e-5f) << "an angle of 0 flies straight up";
        EXPECT_NEAR(body->Velocity.y, speed, 1e-4f);
        EXPECT_NEAR(body->Velocity.z, 0.0f, 1e-5f);
        EXPECT_EQ(body->ConstantForce, Vec3(0, -9, 1));
        EXPECT_EQ(body->Drag, 0.5f);
        const GameObject* piece = carriers[i].Object->GetTransform()->GetChild(0)->GetOwner();
        const auto* spin = static_cast<RigidBody*>(piece->GetEngineComponent(SystemIndex::RigidBody));
        ASSERT_NE(spin, nullptr);
        // The z of a unit vector from a draw of 32767 is 1: the axis is +z.
        EXPECT_NEAR(spin->AngularVelocity.z, 3.14159265f, 1e-4f);
        EXPECT_NEAR(spin->Velocity.y, 0.0f, 1e-6f) << "the piece itself does not fly";
        EXPECT_EQ(carriers[i].Object->GetTransform()->Position, Vec3()) << "made at the blast";
    }
    // Carriers start at the blast and rise; the blast stays.
    Step(10);
    const Vec3 blast = FindGameObject("Blast")->GetTransform()->GetWorldPosition();
    for (const Carrier& c : Carriers())
        EXPECT_GT(c.Object->GetTransform()->GetWorldPosition().y, blast.y);
    EXPECT_EQ(blast, Vec3(3, 1, -2));
}

// Within "AngleFromUpDeg" of up, whatever the draws; at speed 5 both ends of the range give 5.
TEST_F(DebrisTest, DirectionsStayInTheirCone)
{
    LoadReadable(Blast("    MinSpeed = 5\n    MaxSpeed = 5\n    AngleFromUpDeg = 40\n    SpawnNumber = 6\n"
                       "    Debris1 = Debris_Screw\n"));
    const int extremes[][4] = {{0, 0, 0, 0},         {32767, 32767, 32767, 32767}, {0, 32767, 0, 32767},
                               {32767, 0, 16384, 0}, {1000, 20000, 30000, 32767},  {16384, 16384, 16383, 0}};
    for (int i = 0; i < 6; ++i)
    {
        const int* e = extremes[i];
        QueueDraws({e[0], e[1], e[2], e[3], 32767 * i / 5, 0, 0});
    }
    Step();
    for (const Carrier& c : Carriers())
    {
        const auto* body = static_cast<RigidBody*>(c.Object->GetEngineComponent(SystemIndex::RigidBody));
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(Vec3Length(body->Velocity), 5.0f, 1e-4f);
        const float angle = std::acos(std::clamp(body->Velocity.y / 5.0f, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
        EXPECT_LE(angle, 40.0f + 1e-3f);
    }
}

// The blast goes after "DestroyTime" and takes every carrier and piece with it.
TEST_F(DebrisTest, EveryCarrierAndPieceGoesWithTheBlast)
{
    LoadReadable(Blast("    SpawnNumber = 2\n    MinSpeed = 1\n    MaxSpeed = 1\n    Debris1 = Debris_Screw\n"
                       "    Debris2 = Debris_Nut\n"));
    QueuePieces(4);
    Step(); // 0.02 s of the 1 s
    ASSERT_EQ(Carriers().size(), 4u);
    Step(48);
    EXPECT_NE(FindGameObject("Blast"), nullptr);
    Step(2);
    EXPECT_EQ(FindGameObject("Blast"), nullptr);
    for (const char* name : {"DebrisParent", "Debris_Screw", "Debris_Nut"})
        EXPECT_EQ(FindGameObject(name), nullptr) << name;
}

} // namespace
