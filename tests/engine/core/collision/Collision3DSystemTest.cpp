// The collision step on real objects: layer pairs, Enter / Stay / Exit to both objects,
// inactive and reactivated colliders, the swept body, rays, slot reuse and bad sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/core/CoreTestFixture.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/input/Input.h"
#include "engine/core/physics/RigidBodySystem.h"
#include "engine/base/math/MathUtil.h"
#include "engine/graphics/camera/CameraSystem.h"

namespace
{
// Records each contact report with the name of the other collider's object ("null" for none).
class ContactProbe : public ProbeComponent
{
public:
    static constexpr uint32_t ClassTypeId = HashName(std::string_view("ContactProbe"));
    void OnCollisionEnter(Collision3D* other) override { Note("enter", other); }
    void OnCollisionStay(Collision3D* other) override { Note("stay", other); }
    void OnCollisionExit(Collision3D* other) override { Note("exit", other); }
    static Component* Create(int32_t owner)
    {
        auto* c = new ContactProbe();
        CustomSystem::Instance()->Add(c);
        c->OwnerIndex = owner;
        c->TypeId = ClassTypeId;
        return c;
    }

private:
    void Note(const char* what, Collision3D* other)
    {
        GameObject* o = other ? other->GetOwner() : nullptr;
        // Log stays unset until Make fills it in, so reports before that are dropped. The probe's
        // own name comes from Tag, which needs no lookup of its owner.
        if (Log)
            Log->push_back(Tag + " " + what + " " + (o ? o->Name : std::string("null")));
    }
};

// Objects, Transforms and Log come from CoreFixture. The base is constructed first and destroyed
// last, so its systems outlive the collision and body systems declared here.
class CollisionFixture : public CoreFixture
{
protected:
    CollisionFixture()
    {
        ComponentRegistry::Register(ContactProbe::ClassTypeId, nullptr, nullptr, &ContactProbe::Create, "ContactProbe");
        Collision3D::RegisterType();
        RigidBody::RegisterType();
        // Building the field tables follows the registrations, since the tables cover the
        // registered types.
        ComponentRegistry::BuildFieldTables();
        Collisions.Init();
        // A fixed step lets the sweep test turn a distance into a velocity.
        FrameTimer::DeltaTime = 0.02f;
    }

    // An object at position with a started contact probe and a collider of the given shape.
    Collision3D* Make(const std::string& name, Vec3 position, ColliderShape shape, Vec3 dims, int32_t layer)
    {
        GameObject* o = Objects.Create(name);
        auto* probe = static_cast<ContactProbe*>(o->AddComponent(ContactProbe::ClassTypeId));
        probe->Log = &Log;
        probe->Tag = name;
        // The tests do not run the CustomSystem's update, so the probe is marked as started here.
        probe->Started = 1;
        auto* c = static_cast<Collision3D*>(o->AddComponent(HashName("Collision3D")));
        c->SetShape(shape, dims.x, dims.y, dims.z, {});
        c->SetMaskLayer(layer);
        // Moving comes last because it also updates the transforms, so the collider is ready for
        // Step or a raycast when Make returns.
        MoveTo(c, position);
        return c;
    }

    void MoveTo(Collision3D* c, Vec3 position)
    {
        c->GetOwner()->GetTransform()->SetPosition(position);
        Transforms.Update();
    }

    std::vector<std::string> Step()
    {
        // Clearing first means the returned lines belong to this step alone. The result is a copy
        // and stays valid when the next step clears the log.
        Log.clear();
        Collisions.Update();
        return Log;
    }

    using Lines = std::vector<std::string>;
    Collision3DSystem Collisions;
    RigidBodySystem Bodies;
};

// Dimensions count from the centre outwards, so this is a cube with sides of 1.
const Vec3 Half{0.5f, 0.5f, 0.5f};
} // namespace

TEST_F(CollisionFixture, CubesMeetingAlongEachAxisGetEnterThenStayThenExit)
{
    for (const Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)})
    {
        // The system is cleared and set up again for each axis, and the layer pair is declared
        // anew afterwards.
        Collisions.Clear();
        Collisions.Init();
        Collisions.SetLayerPair(3, 3);
        Collision3D* a = Make("A", {}, ColliderShape::Cube, Half, 3);
        // At 1.5 the unit cubes are 0.5 apart, at 0.9 they overlap by 0.1, and at 3.0 they are
        // well separated.
        Collision3D* b = Make("B", axis * 1.5f, ColliderShape::Cube, Half, 3);
        EXPECT_EQ(Step(), Lines{});
        MoveTo(b, axis * 0.9f);
        EXPECT_EQ(Step(), (Lines{"A enter B", "B enter A"}));
        EXPECT_EQ(Step(), (Lines{"A stay B", "B stay A"}));
        EXPECT_EQ(Step(), (Lines{"A stay B", "B stay A"}));
        MoveTo(b, axis * 3.0f);
        EXPECT_EQ(Step(), (Lines{"A exit B", "B exit A"}));
        // A finished contact leaves its entry in place with OtherIndex -1. That mark is also why
        // the next step reports no second Exit.
        EXPECT_EQ(a->Contacts[0].OtherIndex, -1);
        EXPECT_EQ(b->Contacts[0].OtherIndex, -1);
        EXPECT_EQ(Step(), Lines{});
        a->GetOwner()->Destroy();
        b->GetOwner()->Destroy();
        // The destroyed pair must be gone before the next axis places its own cubes on the same
        // layer.
        Objects.EndFrame();
    }
}

TEST_F(CollisionFixture, LayersWithoutADeclaredPairAreNeverTested)
{
    Make("A", {}, ColliderShape::Cube, Half, 3);
    Make("B", {0.5f, 0, 0}, ColliderShape::Cube, Half, 5);
    EXPECT_EQ(Step(), Lines{});
    Collisions.SetLayerPair(3, 5);
    EXPECT_EQ(Step(), (Lines{"A enter B", "B enter A"}));
    // 16 and -1 lie just outside the valid layers. Mask 3 must keep bit 5 alone, with no bit added
    // for either call.
    Collisions.SetLayerPair(3, 16);
    Collisions.SetLayerPair(-1, 3);
    EXPECT_EQ(Collisions.LayerMasks[3], (1u << 5));
}

TEST_F(CollisionFixture, EqualSpheresCloseTogetherTouch)
{
    Collisions.SetLayerPair(5, 5);
    Make("A", {}, ColliderShape::Sphere, {0.2f, 0.2f, 0.2f}, 5);
    // The radii add up to 0.4, so a distance of 0.35 is a contact.
    Make("B", {0.35f, 0, 0}, ColliderShape::Sphere, {0.2f, 0.2f, 0.2f}, 5);
    EXPECT_EQ(Step(), (Lines{"A enter B", "B enter A"}));
}

TEST_F(CollisionFixture, IdenticalCollidersInOnePlaceTouch)
{
    Collisions.SetLayerPair(1, 1);
    Make("A", {2, 2, 2}, ColliderShape::Box, {1, 2, 3}, 1);
    // Both centres coincide, so there is no direction from one to the other, and the overlap must
    // be found without one.
    Make("B", {2, 2, 2}, ColliderShape::Box, {1, 2, 3}, 1);
    EXPECT_EQ(Step(), (Lines{"A enter B", "B enter A"}));
}

TEST_F(CollisionFixture, InactiveColliderIsLeftAndComesBackWithEnterAndStay)
{
    Collisions.SetLayerPair(3, 3);
    Collision3D* a = Make("A", {}, ColliderShape::Cube, Half, 3);
    Make("B", {0.9f, 0, 0}, ColliderShape::Cube, Half, 3);
    Step();
    a->SetActive(false);
    // B alone reports, because an inactive collider gets no calls and its own contact list is left
    // as it was.
    EXPECT_EQ(Step(), (Lines{"B exit A"}));
    EXPECT_EQ(Step(), Lines{});
    a->SetActive(true);
    // The reactivated collider still holds its old entry, so its own object hears Stay.
    EXPECT_EQ(Step(), (Lines{"A stay B", "B enter A"}));
}

TEST_F(CollisionFixture, BodyMovingFastIsSweptIntoTheWall)
{
    Collisions.SetLayerPair(3, 3);
    Collision3D* body = Make("Body", {}, ColliderShape::Cube, Half, 3);
    // The wall spans z from 1.5 to 5.5 and the body ends at 0.5, so without a sweep there is a gap
    // of 1.
    Make("Wall", {0, 0, 3.5f}, ColliderShape::Box, {10, 10, 2}, 3);
    EXPECT_EQ(Step(), Lines{});
    RigidBody* rb = Bodies.Add(body->OwnerIndex);
    // Adding the body directly to its system does not go through AddComponent, so its index is
    // entered in the object's component table by hand.
    body->GetOwner()->Components[ToInt(SystemIndex::RigidBody)] = rb->Index;
    // This velocity covers 3 units in one step, which takes the front of the body from 0.5 to 3.5,
    // inside the wall. Step does not move the body itself, so the contact comes from the sweep.
    rb->Velocity = {0, 0, 3.0f / FrameTimer::DeltaTime};
    EXPECT_EQ(Step(), (Lines{"Body enter Wall", "Wall enter Body"}));
    rb->Active = 0;
    // Nothing has moved, but without an active body the sweep is gone and the gap of 1 counts
    // again.
    EXPECT_EQ(Step(), (Lines{"Body exit Wall", "Wall exit Body"}));
}

TEST_F(CollisionFixture, RemovedColliderWhoseSlotIsReusedGivesExitAndEnterNeverStay)
{
    Collisions.SetLayerPair(3, 3);
    Make("A", {}, ColliderShape::Cube, Half, 3);
    Collision3D* b = Make("B", {0.9f, 0, 0}, ColliderShape::Cube, Half, 3);
    Step();
    // The slot is noted now because the collider behind b is removed by the end of the frame.
    const int32_t slot = b->Index;
    b->GetOwner()->Destroy();
    Objects.EndFrame();
    // C also touches A, so a check of the slot index alone would take it for B and report Stay.
    Collision3D* c = Make("C", {0.0f, 0.9f, 0}, ColliderShape::Cube, Half, 3);
    // If the slot were not reused, the expectations below would prove nothing.
    ASSERT_EQ(c->Index, slot);
    // B no longer exists when its contact ends, so A hears Exit with null before the new Enter.
    EXPECT_EQ(Step(), (Lines{"A exit null", "A enter C", "C enter A"}));
    EXPECT_EQ(Step(), (Lines{"A stay C", "C stay A"}));
}

TEST_F(CollisionFixture, BadSizesNeverPoisonOtherContacts)
{
    Collisions.SetLayerPair(3, 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Make("A", {}, ColliderShape::Cube, Half, 3);
    Make("Bad", {0.2f, 0, 0}, ColliderShape::Box, {nan, 1, 1}, 3);
    Make("Zero", {0.1f, 0, 0}, ColliderShape::Box, {0, 0, 0}, 3);
    // Negative dimensions act by their magnitude, so this box overlaps A by 0.1, from 0.4 to 0.5.
    Make("Negative", {0.9f, 0, 0}, ColliderShape::Box, {-0.5f, -0.5f, -0.5f}, 3);
    const Lines lines = Step();
    // The point at 0.1 lies in A but not in the box from 0.4 to 1.4; the NaN box touches nothing.
    EXPECT_EQ(lines, (Lines{"A enter Zero", "A enter Negative", "Zero enter A", "Negative enter A"}));
}

TEST_F(CollisionFixture, RaycastFindsTheNearestHitAheadOfTheOrigin)
{
    // The tops lie at y = 0 and y = -9. From y = 10 the nearer one is 10 away, and from y = -0.5
    // the lower one is 8.5 away.
    Make("Ground", {0, -1, 0}, ColliderShape::Box, {50, 1, 50}, 7);
    Make("Lower", {0, -10, 0}, ColliderShape::Box, {50, 1, 50}, 7);
    float distance = -1;
    EXPECT_TRUE(Collisions.Raycast(7, {{0, 10, 0}, {0, -1, 0}}, distance));
    EXPECT_FLOAT_EQ(distance, 10.0f);
    // From inside the ground, the ground no longer hides the layer below.
    EXPECT_TRUE(Collisions.Raycast(7, {{0, -0.5f, 0}, {0, -1, 0}}, distance));
    EXPECT_FLOAT_EQ(distance, 8.5f);
    // Both boxes are behind the origin here, so hits at negative distances must not count.
    EXPECT_FALSE(Collisions.Raycast(7, {{0, -20, 0}, {0, -1, 0}}, distance));
    // A layer out of range finds nothing instead of reading past the lists.
    EXPECT_FALSE(Collisions.Raycast(16, {{0, 10, 0}, {0, -1, 0}}, distance));
    Make("Ball", {0, 0, 5}, ColliderShape::Sphere, {1, 1, 1}, 2);
    EXPECT_TRUE(Collisions.Raycast(2, {{0, 0, 0}, {0, 0, 1}}, distance));
    EXPECT_FLOAT_EQ(distance, 4.0f);
}

TEST_F(CollisionFixture, MousePickFindsTheNearestRaycastableColliderSeenFromTheActiveCamera)
{
    CameraSystem cameras;
    GameObject* eye = Objects.Create("Eye");
    auto* camera = static_cast<Camera*>(eye->AddComponent(HashName("Camera")));
    ASSERT_NE(camera, nullptr);
    eye->GetTransform()->SetPosition({0, 0, -10});
    Transforms.Update();
    cameras.Update(0.0f);
    // The centre of the screen gives a ray straight along the camera's view axis.
    Input::GameMouseX = DisplaySettings::Width / 2.0f;
    Input::GameMouseY = DisplaySettings::Height / 2.0f;
    // Layer -1 keeps both colliders out of the layer lists, which shows that picking does not
    // depend on them.
    Collision3D* near = Make("Near", {0, 0, 0}, ColliderShape::Cube, Half, -1);
    Collision3D* far = Make("Far", {0, 0, 5}, ColliderShape::Sphere, Half, -1);
    Step();
    EXPECT_EQ(Collisions.PickedObject, nullptr);
    far->Raycastable = true;
    Step();
    // Near stands in front but is not raycastable, so it does not hide Far.
    EXPECT_EQ(Collisions.PickedObject, far->GetOwner());
    near->Raycastable = true;
    Step();
    EXPECT_EQ(Collisions.PickedObject, near->GetOwner());
    // The cube's face at z = -0.5 is 9.5 from the eye, and the pick distance starts at the near
    // clip plane instead of the eye.
    EXPECT_NEAR(Collisions.PickDistance, 9.5f - camera->NearClipDist, 1e-3f);

    // Another active camera looking away from both picks nothing.
    GameObject* away = Objects.Create("Away");
    away->AddComponent(HashName("Camera"));
    // From z = 20 with the same facing, both colliders are behind the camera. The earlier pick
    // must be dropped, not kept.
    away->GetTransform()->SetPosition({0, 0, 20});
    Transforms.Update();
    cameras.SetActiveCamera(away->GetCamera()->Index);
    cameras.Update(0.0f);
    Step();
    EXPECT_EQ(Collisions.PickedObject, nullptr);
}

TEST_F(CollisionFixture, MaskLayerMovesBetweenLists)
{
    Collision3D* c = Make("A", {}, ColliderShape::Cube, Half, 3);
    EXPECT_EQ(Collisions.GetLayerList(3)[0], c->Index);
    c->SetMaskLayer(5);
    // Leaving a layer marks the slot as free with -1 and does not shorten the list.
    EXPECT_EQ(Collisions.GetLayerList(3)[0], -1);
    EXPECT_EQ(Collisions.GetLayerList(5)[0], c->Index);
    c->SetMaskLayer(5);
    // Setting the layer it already has must not list the collider twice, as each entry would be
    // tested.
    EXPECT_EQ(std::count(Collisions.GetLayerList(5).begin(), Collisions.GetLayerList(5).end(), c->Index), 1);
    c->SetMaskLayer(-1);
    EXPECT_EQ(Collisions.GetLayerList(5)[0], -1);
    EXPECT_TRUE(Collisions.GetLayerList(99).empty());
    // An unused layer starts with 20 slots.
    EXPECT_EQ(Collisions.GetLayerList(0).size(), 20u);
}

TEST_F(CollisionFixture, ColliderFieldsFollowTheirTextRules)
{
    Collision3D* c = Make("A", {}, ColliderShape::Cube, Half, -1);
    c->GetOwner()->GetTransform()->SetScale({3, 1, 1});
    std::stringstream stream;
    c->SetFieldFromText(1, "1", stream);
    // A sphere takes the first number for all three dimensions, so the 5 and 7 are dropped. Its
    // radius is then 2 times the scale of 3, which is 6.
    c->SetFieldFromText(2, "2 5 7", stream);
    EXPECT_EQ(c->Type, ColliderShape::Sphere);
    EXPECT_EQ(c->Dimensions, Vec3(2, 2, 2));
    EXPECT_FLOAT_EQ(c->GetRadius(), 6.0f);
    // Numbers above 2 name no shape, and the type becomes Cube.
    c->SetFieldFromText(1, "7", stream);
    EXPECT_EQ(c->Type, ColliderShape::Cube);
    c->SetType(static_cast<ColliderShape>(3));
    EXPECT_EQ(c->Type, ColliderShape::Cube);
    c->SetFieldFromText(1, "2", stream);
    c->SetFieldFromText(2, "1 2 3", stream);
    c->GetOwner()->GetTransform()->SetScale({2, 2, 2});
    Transforms.Update();
    // The half diagonal squared is 1 + 4 + 9 = 14, and the scale of 2 multiplies it by 4. The
    // corners below stay unscaled.
    EXPECT_FLOAT_EQ(c->GetBoundingRadiusSquared(), 56.0f);
    EXPECT_EQ(c->Corners[1], Vec3(-1, 2, 3));
    c->SetFieldFromText(4, "-1", stream);
    EXPECT_EQ(c->MaskLayer, -1);
    std::string text;
    c->GetFieldText(2, text, stream);
    EXPECT_EQ(text, "1 2 3");
    c->GetFieldText(4, text, stream);
    // The layer is written as an unsigned 32-bit number, so -1 comes out as 4294967295.
    EXPECT_EQ(text, "4294967295");
    EXPECT_STREQ(c->GetFieldName(4), "MaskLayer");
    EXPECT_EQ(c->GetFieldHash(0), HashName("Active"));
}

TEST_F(CollisionFixture, ColliderFitsTheMeshOrBecomesTheUnitCube)
{
    // The lookup is shared by all colliders, so it is set back to null further down.
    Collision3D::MeshBoundsLookup() = [](int32_t) {
        return ColliderMeshBounds{true, true, {2, 0.1f, 3}, {0, 1, 0}};
    };
    Collision3D* fitted = Make("Fitted", {}, ColliderShape::Box, {}, -1);
    fitted->FitToMesh();
    EXPECT_EQ(fitted->Type, ColliderShape::Box);
    // The mesh's flat 0.1 in y is raised to 0.5, while the other two dimensions are taken as they
    // are.
    EXPECT_EQ(fitted->Dimensions, Vec3(2, 0.5f, 3));
    EXPECT_EQ(fitted->Offset, Vec3(0, 1, 0));
    Collision3D::MeshBoundsLookup() = [](int32_t) { return ColliderMeshBounds{true, false, {}, {}}; };
    fitted->FitToMesh();
    // With the second flag false the bounds are not used, and the collider keeps its last fit.
    EXPECT_EQ(fitted->Dimensions, Vec3(2, 0.5f, 3));
    Collision3D::MeshBoundsLookup() = nullptr;
    fitted->FitToMesh();
    // Without a lookup there are no bounds at all, so shape, size and offset go back to the unit
    // cube.
    EXPECT_EQ(fitted->Type, ColliderShape::Cube);
    EXPECT_EQ(fitted->Dimensions, Half);
    EXPECT_EQ(fitted->Offset, Vec3());
}

TEST_F(CollisionFixture, FieldTablesHaveTheirNamesKindsOrderAndTextForms)
{
    struct Row
    {
        const char* Name;
        FieldKind Kind;
        const char* Text;      // set through the table
        const char* Written;   // read back through the table
    };
    // Row order is field index order. Type precedes Dimensions, so the three numbers are read for
    // a Box and stay distinct.
    const std::vector<Row> collider = {
        {"Active", FieldKind::Bool, "0", "0"},
        {"Type", FieldKind::ColliderType, "2", "2"},
        {"Dimensions", FieldKind::Vec3, "1.5 0.25 3", "1.5 0.25 3"},
        {"Offset", FieldKind::Vec3, "0 1", "0 1 0"},
        {"MaskLayer", FieldKind::Plain, "7", "7"},
        {"Raycastable", FieldKind::Bool, "1", "1"},
    };
    const std::vector<Row> body = {
        {"Active", FieldKind::Bool, "1", "1"},
        {"ConstantForce", FieldKind::Vec3, "0 -1 0", "0 -1 0"},
        {"Velocity", FieldKind::Vec3, "0 0 2", "0 0 2"},
        {"AngularVelocity", FieldKind::Vec3, "0 45 180", "0 45 180"},
        {"GravityEnabled", FieldKind::Bool, "1", "1"},
        {"Drag", FieldKind::Plain, "0.1", "0.1"},
        {"AngularDrag", FieldKind::Plain, "1e+07", "1e+07"},
    };
    Collision3D* c = Make("A", {}, ColliderShape::Cube, Half, -1);
    auto* b = static_cast<RigidBody*>(c->GetOwner()->AddComponent(HashName("RigidBody")));
    ASSERT_NE(b, nullptr);
    std::stringstream stream;
    for (const auto& [component, rows] :
         {std::pair<Component*, const std::vector<Row>*>{c, &collider}, {b, &body}})
    {
        // The count is asserted first because the loop uses the field index to read the rows.
        ASSERT_EQ(component->GetFieldCount(), static_cast<int32_t>(rows->size())) << component->GetClassName();
        for (int32_t i = 0; i < component->GetFieldCount(); ++i)
        {
            const Row& row = (*rows)[static_cast<size_t>(i)];
            EXPECT_STREQ(component->GetFieldName(i), row.Name);
            EXPECT_EQ(component->GetFieldHash(i), HashName(row.Name)) << row.Name;
            EXPECT_EQ(component->GetFieldKind(i), row.Kind) << row.Name;
            component->SetFieldFromText(i, row.Text, stream);
            std::string text;
            component->GetFieldText(i, text, stream);
            EXPECT_EQ(text, row.Written) << row.Name;
        }
    }
    // These checks look behind the text: setting a field must also update the corners and the
    // layer list.
    EXPECT_EQ(c->Type, ColliderShape::Box);
    EXPECT_EQ(c->Corners[0], Vec3(1.5f, 0.25f, 3));
    EXPECT_EQ(Collisions.GetLayerList(7)[0], c->Index) << "MaskLayer goes through SetMaskLayer";
    // The text holds degrees and the field holds radians, so 180 becomes Pi. Reading it back gives
    // degrees again.
    EXPECT_NEAR(b->AngularVelocity.z, Pi, 1e-6f);
    EXPECT_STREQ(c->GetClassName(), "Collision3D");
    EXPECT_STREQ(b->GetClassName(), "RigidBody");
}

TEST_F(CollisionFixture, LayerSlotsFreedInAnyOrderAreRefilledLowestFirstThenAppended)
{
    // Entry i holds 100 + i, and 25 entries push the list past its first 20 slots.
    for (int32_t i = 0; i < 25; ++i)
        Collisions.AddToLayer(100 + i, 4);
    ASSERT_EQ(Collisions.GetLayerList(4).size(), 25u);
    // This frees slots 9, 2 and 5, in that order.
    for (int32_t index : {109, 102, 105})
        Collisions.RemoveFromLayer(index, 4);
    // Free slots hold -1, so taking it for a real index would match one of them. Removing 102
    // again must not free slot 2 a second time.
    Collisions.RemoveFromLayer(-1, 4);
    Collisions.AddToLayer(-1, 4);
    Collisions.RemoveFromLayer(102, 4);
    const struct
    {
        int32_t Index;
        size_t Position;
    } adds[] = {{200, 2}, {201, 5}, {202, 9}, {203, 25}, {204, 26}};
    for (const auto& add : adds)
    {
        Collisions.AddToLayer(add.Index, 4);
        const std::vector<int32_t>& list = Collisions.GetLayerList(4);
        ASSERT_GT(list.size(), add.Position) << add.Index;
        EXPECT_EQ(list[add.Position], add.Index);
    }
    EXPECT_EQ(Collisions.GetLayerList(4).size(), 27u);
    EXPECT_EQ(std::count(Collisions.GetLayerList(4).begin(), Collisions.GetLayerList(4).end(), -1), 0);
}
