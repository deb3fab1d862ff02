// The collision step through its broad phase against the same step testing every pair of the
// colliding layers: on random scenes that move, turn, scale, parent, sweep, deactivate,
// destroy and reuse slots, change layers and layer pairs, every Enter, Stay and Exit call
// (with its partner) and every contact list must come out the same, call for call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/core/CoreTestFixture.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/base/HashName.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/physics/RigidBodySystem.h"
#include "engine/core/objects/TransformSystem.h"

namespace
{
using Trace = std::vector<std::string>;

// Writes each report with the other collider's object name; may destroy its own object on
// Enter, as a projectile does.
class ReportRecorder : public ProbeComponent
{
public:
    // MakeObject passes this id to AddComponent, so it must equal the id under which the test
    // registers Create.
    static constexpr uint32_t ClassTypeId = HashName(std::string_view("BroadPhaseReportRecorder"));
    bool DestroyOnEnter = false;

    void OnCollisionEnter(Collision3D* other) override
    {
        Note("enter", other);
        // Note runs before this because it still reads the owner's name.
        if (DestroyOnEnter)
            GetOwner()->Destroy();
    }
    void OnCollisionStay(Collision3D* other) override { Note("stay", other); }
    void OnCollisionExit(Collision3D* other) override { Note("exit", other); }

    static Component* Create(int32_t owner)
    {
        auto* c = new ReportRecorder();
        CustomSystem::Instance()->Add(c);
        c->OwnerIndex = owner;
        c->TypeId = ClassTypeId;
        return c;
    }

private:
    void Note(const char* what, Collision3D* other)
    {
        // The partner or its object may already be gone when an Exit arrives. It is then written
        // as "null", so both runs must also agree on which reports lost their partner.
        const GameObject* o = other ? other->GetOwner() : nullptr;
        Log->push_back(GetOwner()->Name + " " + what + " " + (o ? o->Name : std::string("null")));
    }
};

// The engine's systems of one run, made and torn down in the order the engine keeps.
struct World
{
    // C++ constructs these members from top to bottom and destroys them from bottom to top, so
    // moving a line changes the order in which the systems start and stop.
    TransformSystem Transforms;
    CustomSystem Custom;
    GameObjectManager Objects;
    Collision3DSystem Collisions;
    RigidBodySystem Bodies;
};

// Two scripts with the same seed must draw the same numbers in the same order. Later draws depend
// on the state of the scene (collider count, live slots), so a difference in the collision results
// can also change everything that follows it.
class SceneScript
{
public:
    SceneScript(uint32_t seed, bool everyPair) : Random(seed), EveryPair(everyPair) { Sys.Collisions.Init(); }

    Trace Run()
    {
        // DeltaTime is set before any object is made because MakeObject derives the speed of fast
        // bodies from it.
        FrameTimer::DeltaTime = Pick(0.0f, 1.0f) < 0.8f ? 0.02f : Pick(0.001f, 0.1f);
        Flat = Pick(0.0f, 1.0f) < 0.5f;
        SizeMode = Whole(0, 2);
        const int count = Whole(2, 70);
        // The edge grows with the cube root of the count, so crowding stays about equal in small
        // and large scenes. 64 objects give 1.6 * 4 = 6.4, or 10.24 when flat.
        Side = 1.6f * std::cbrt(float(count)) * (Flat ? 1.6f : 1.0f);
        for (int i = 0; i < count; ++i)
            MakeObject();
        const int pairs = Whole(1, 7);
        for (int i = 0; i < pairs; ++i)
            Sys.Collisions.SetLayerPair(SomeLayer(), SomeLayer());
        const int steps = Whole(3, 7);
        for (int s = 0; s < steps; ++s)
        {
            // The first step sees the scene exactly as it was built.
            if (s > 0)
                Disturb();
            // Positions, turns and parents set since the last step have to be worked into the
            // transforms before the colliders are tested.
            Sys.Transforms.Update();
            Log.push_back("step " + std::to_string(s));
            // EveryPair is read here and nowhere else, so building and disturbing the scene follow
            // the same code in both runs.
            if (EveryPair)
                Sys.Collisions.UpdateTestingEveryPair();
            else
                Sys.Collisions.Update();
            // The lists are written before EndFrame, while objects that destroyed themselves on
            // Enter in this step are still waiting for their removal.
            DumpContacts();
            Sys.Objects.EndFrame();
        }
        Sys.Collisions.Clear();
        return Log;
    }

private:
    float Pick(float low, float high) { return std::uniform_real_distribution<float>(low, high)(Random); }
    int Whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }
    bool Chance(float p) { return Pick(0.0f, 1.0f) < p; }

    // Mostly a few layers, so that pairs meet; now and then none or the last.
    int32_t SomeLayer()
    {
        // About 5% of draws give no layer, 4.75% give 15, and the rest are spread evenly over 0 to
        // 5.
        if (Chance(0.05f))
            return -1;
        if (Chance(0.05f))
            return 15;
        return Whole(0, 5);
    }

    Vec3 SomePlace()
    {
        // A few objects land millions of units away, where float positions are coarse and cell
        // coordinates become very large.
        if (Chance(0.02f))
            return {Pick(-1e7f, 1e7f), 0.0f, Pick(-1e7f, 1e7f)};
        return {Pick(0.0f, Side), Flat ? Pick(-0.2f, 0.2f) : Pick(0.0f, Side), Pick(0.0f, Side)};
    }

    Vec3 SomeSize()
    {
        // These rare sizes come before the SizeMode choice, so even the uniform scenes hold some
        // grounds, empty, negative and NaN shapes. Each chance applies to what the earlier ones
        // left over.
        if (Chance(0.04f))
            return {Pick(5.0f, 20.0f), Pick(0.2f, 1.0f), Pick(5.0f, 20.0f)}; // a ground or a wall
        if (Chance(0.02f))
            return {};
        if (Chance(0.02f))
            return {-Pick(0.1f, 1.0f), -Pick(0.1f, 1.0f), -Pick(0.1f, 1.0f)};
        if (Chance(0.01f))
            return {std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f};
        // Besides mixed sizes: one size for all, or a crowd of spheres of two sizes, the larger
        // ones at the grid's limit, so that contacts occur at every distance the cells cover.
        if (SizeMode == 1)
            return {0.5f, 0.5f, 0.5f};
        if (SizeMode == 2)
            return Chance(0.4f) ? Vec3(1.5f, 1.5f, 1.5f) : Vec3(0.5f, 0.5f, 0.5f);
        return {Pick(0.1f, 1.2f), Pick(0.1f, 1.2f), Pick(0.1f, 1.2f)};
    }

    void MakeObject()
    {
        // Made only grows, so a name is not used twice in a run, and the trace can tell a new
        // object from the one whose slot it took.
        GameObject* o = Sys.Objects.Create("o" + std::to_string(Made++));
        auto* recorder = static_cast<ReportRecorder*>(o->AddComponent(ReportRecorder::ClassTypeId));
        recorder->Log = &Log;
        // Run does not update the CustomSystem, so the recorder is marked as started by hand.
        recorder->Started = 1;
        recorder->DestroyOnEnter = Chance(0.05f);
        // Made already counts this object, so the test asks for at least one earlier one. The
        // record drawn may still be missing, dead or the object itself, and the object then stays
        // without a parent.
        if (Made > 1 && Chance(0.15f))
        {
            GameObject* parent = Sys.Objects.GetRecord(Whole(0, Sys.Objects.Count() - 1));
            if (parent && parent->Alive && parent != o)
                o->GetTransform()->SetParentObject(parent);
        }
        Transform* t = o->GetTransform();
        t->SetPosition(SomePlace());
        if (Chance(0.6f))
            t->SetEulerRadians(Pick(-3.1f, 3.1f), Pick(-3.1f, 3.1f), Pick(-3.1f, 3.1f));
        if (Chance(0.25f))
            t->SetScale(Chance(0.5f) ? Vec3(Pick(0.5f, 2.0f), Pick(0.5f, 2.0f), Pick(0.5f, 2.0f))
                                     : Vec3(1.5f, 1.5f, 1.5f));

        auto* c = static_cast<Collision3D*>(o->AddComponent(HashName("Collision3D")));
        // Size mode 2 makes spheres alone. The other modes draw from all three shapes.
        const int shape = SizeMode == 2 ? 1 : Whole(0, 2);
        const Vec3 size = SomeSize();
        const Vec3 offset = Chance(0.3f) ? Vec3(Pick(-0.5f, 0.5f), Pick(-0.5f, 0.5f), Pick(-0.5f, 0.5f)) : Vec3();
        c->SetShape(static_cast<ColliderShape>(shape), size.x, size.y, size.z, offset);
        c->SetMaskLayer(SomeLayer());
        c->Raycastable = Chance(0.2f);
        if (Chance(0.1f))
            c->SetActive(false);

        if (Chance(0.35f))
        {
            auto* body = static_cast<RigidBody*>(o->AddComponent(HashName("RigidBody")));
            // Fast bodies cover up to 3 units per axis in one step, far more than most colliders
            // measure, so their sweep matters. With a DeltaTime of 0.02 that is a speed of 150,
            // while the usual limit of 10 moves a body 0.2.
            const float top = Chance(0.2f) ? 3.0f / FrameTimer::DeltaTime : 10.0f;
            body->Velocity = {Pick(-top, top), Flat ? 0.0f : Pick(-top, top), Pick(-top, top)};
            // An inactive body keeps its velocity but must not sweep its collider.
            if (Chance(0.2f))
                body->Active = 0;
        }
    }

    Collision3D* SomeCollider()
    {
        // Count also covers dead slots, so a draw can hit one and give null. Disturb then skips
        // that change, and a step may see fewer changes than were drawn.
        const int32_t count = Sys.Collisions.Count();
        if (count == 0)
            return nullptr;
        Collision3D* c = Sys.Collisions.GetAt(Whole(0, count - 1));
        return c && c->Alive ? c : nullptr;
    }

    // Between steps: moves, turns, (de)activations, removals and new objects in freed slots,
    // layer changes, a stray second list entry, new and half-cleared layer pairs.
    void Disturb()
    {
        const int changes = Whole(1, 12);
        for (int i = 0; i < changes; ++i)
        {
            Collision3D* c = SomeCollider();
            if (!c || !c->GetOwner())
                continue;
            Transform* t = c->GetOwner()->GetTransform();
            // Moves take three of the ten outcomes and each other case takes one. The default is
            // reached by 9 alone.
            switch (Whole(0, 9))
            {
            case 0:
            case 1:
            case 2:
                t->SetPosition(t->Position +
                               Vec3(Pick(-0.8f, 0.8f), Flat ? 0.0f : Pick(-0.8f, 0.8f), Pick(-0.8f, 0.8f)));
                break;
            case 3:
                t->RotateRadians(Pick(-1.0f, 1.0f), Pick(-1.0f, 1.0f), Pick(-1.0f, 1.0f));
                break;
            case 4:
                c->SetActive(!c->Active);
                break;
            case 5:
                c->GetOwner()->Destroy();
                break;
            case 6:
                MakeObject();
                break;
            case 7:
                c->SetMaskLayer(SomeLayer());
                break;
            case 8:
                // This lists the collider in a second layer without touching its MaskLayer, so it
                // can meet partners through both lists.
                if (Chance(0.3f))
                    Sys.Collisions.AddToLayer(c->Index, SomeLayer());
                else
                    Sys.Collisions.SetLayerPair(SomeLayer(), SomeLayer());
                break;
            default:
            {
                const int32_t layer = Whole(0, 5);
                // One bit of one mask is cleared, and the pair loop reads bit k of mask i for k >=
                // i. Clearing bit 4 of mask 2 therefore stops the pair (2, 4), while clearing bit
                // 2 of mask 4 changes nothing.
                Sys.Collisions.LayerMasks[layer] &= ~(1u << Whole(0, 5));
                break;
            }
            }
        }
        // Destructions made above are finished before the next step, unlike those made from an
        // Enter report, which wait until after theirs.
        Sys.Objects.EndFrame();
    }

    // Every collider's contact list, the points to the bit.
    void DumpContacts()
    {
        // Dead and inactive slots are written too, so stale entries they still hold are compared
        // as well.
        for (int32_t i = 0; i < Sys.Collisions.Count(); ++i)
        {
            const Collision3D* c = Sys.Collisions.GetAt(i);
            std::string line = "c" + std::to_string(i) + (c->Alive ? "" : " dead") + (c->Active ? "" : " off") + ":";
            for (const CollisionContact& e : c->Contacts)
            {
                char text[160];
                // %a prints a float exactly in hexadecimal, so points that differ in their last
                // bit give different lines. The generation separates a reused slot from its former
                // holder.
                std::snprintf(text, sizeof text, " [%d/%d %d %a %a %a]", e.OtherIndex, e.OtherGeneration,
                              static_cast<int>(e.State), double(e.Point.x), double(e.Point.y), double(e.Point.z));
                line += text;
            }
            Log.push_back(line);
        }
    }

    std::mt19937 Random;
    bool EveryPair;
    // Run replaces the values of Flat, SizeMode and Side before it makes the first object.
    bool Flat = false;
    int SizeMode = 0;
    float Side = 1.0f;
    int Made = 0;
    World Sys;
    Trace Log;
};

size_t CountStarting(const Trace& trace, const std::string& word)
{
    size_t n = 0;
    // The spaces around the word keep it to report lines such as "o3 enter o7". Step and contact
    // lines do not contain it in that form.
    for (const std::string& line : trace)
        n += line.find(" " + word + " ") != std::string::npos ? 1 : 0;
    return n;
}
} // namespace

TEST(CollisionBroadPhase, ReportsAndContactsMatchTestingEveryPairOnRandomScenes)
{
    ComponentRegistry::Register(ReportRecorder::ClassTypeId, nullptr, nullptr, &ReportRecorder::Create,
                                "BroadPhaseReportRecorder");
    Collision3D::RegisterType();
    RigidBody::RegisterType();
    // The tables are built once all three types are registered, and before any script adds a
    // component.
    ComponentRegistry::BuildFieldTables();
    const float savedDelta = FrameTimer::DeltaTime;

    constexpr uint32_t SceneCount = 240;
    size_t enters = 0, stays = 0, exits = 0, scenesWithContacts = 0;
    for (uint32_t seed = 1; seed <= SceneCount; ++seed)
    {
        // Each script is a temporary destroyed at the end of its statement, so the systems of the
        // first run are gone before the second run creates its own.
        const Trace broad = SceneScript(seed, false).Run();
        const Trace every = SceneScript(seed, true).Run();
        // Equal lengths make the index valid in both traces. The loop then stops at the first
        // differing line, as later ones may merely follow from it.
        ASSERT_EQ(broad.size(), every.size()) << "scene " << seed;
        for (size_t i = 0; i < broad.size(); ++i)
            ASSERT_EQ(broad[i], every[i]) << "scene " << seed << ", line " << i;
        // The traces are equal at this point, so counting one of them is enough.
        const size_t e = CountStarting(broad, "enter");
        enters += e;
        stays += CountStarting(broad, "stay");
        exits += CountStarting(broad, "exit");
        scenesWithContacts += e > 0 ? 1 : 0;
    }
    FrameTimer::DeltaTime = savedDelta;
    // The table must exercise the reports, not agree on silence.
    EXPECT_GT(scenesWithContacts, SceneCount * 3 / 4);
    EXPECT_GT(enters, 1000u);
    EXPECT_GT(stays, 500u);
    EXPECT_GT(exits, 300u);
}
