/*
 * Steps rigid bodies by hand with a chosen time step and checks how Integrate changes their
 * velocity and the owner's local Transform. Position and rotation are read directly from the local
 * values, so no transform pass is needed. The last test covers the handle through which a body
 * finds its transform.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/core/CoreTestFixture.h"
#include "engine/core/physics/RigidBodySystem.h"
#include "engine/base/math/MathUtil.h"

namespace
{
class BodyFixture : public CoreFixture
{
protected:
    BodyFixture()
    {
        // The type has to be registered before the field tables are built, and both must be done
        // before MakeBody adds a component by its hashed name.
        RigidBody::RegisterType();
        ComponentRegistry::BuildFieldTables();
    }
    RigidBody* MakeBody(const std::string& name)
    {
        GameObject* o = Objects.Create(name);
        return static_cast<RigidBody*>(o->AddComponent(HashName("RigidBody")));
    }
    Transform* Of(RigidBody* b) { return b->GetOwner()->GetTransform(); }
    RigidBodySystem Bodies;
};
} // namespace

TEST_F(BodyFixture, VelocityRunsAlongTheObjectsOwnAxes)
{
    RigidBody* b = MakeBody("A");
    ASSERT_NE(b, nullptr);
    Of(b)->SetEulerDegrees(0, 90, 0);
    b->Velocity = {0, 0, 10};
    Bodies.Integrate(1.0f);
    EXPECT_NEAR(Of(b)->Position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(Of(b)->Position.z, 0.0f, 1e-4f);
}

// The factor is 1 - Drag x dt, here 1 - 0.5 x 0.02 = 0.99.
TEST_F(BodyFixture, DragScalesTheVelocityEachFrame)
{
    RigidBody* b = MakeBody("A");
    b->Drag = 0.5f;
    b->Velocity = {1, 0, 0};
    Bodies.Integrate(0.02f);
    EXPECT_FLOAT_EQ(b->Velocity.x, 0.99f);
}

TEST_F(BodyFixture, GravityActsFromTheNextFrameAlongTheOwnDownAxis)
{
    RigidBody* b = MakeBody("A");
    b->GravityEnabled = true;
    const float dt = 0.02f;
    const int n = 10;
    for (int i = 0; i < n; ++i)
        Bodies.Integrate(dt);
    EXPECT_NEAR(b->Velocity.y, -9.8f * n * dt, 1e-4f);
    // Each step moves first and gains speed afterwards, so the distances sum 0 to 9 = 45 and y
    // ends near -0.176. Gaining speed first would sum 1 to 10 = 55.
    EXPECT_NEAR(Of(b)->Position.y, -9.8f * dt * dt * n * (n - 1) / 2.0f, 1e-4f);
}

TEST_F(BodyFixture, AngularVelocityTextIsInDegrees)
{
    RigidBody* b = MakeBody("A");
    std::stringstream stream;
    b->SetFieldFromText(3, "0 90 0", stream);
    EXPECT_NEAR(b->AngularVelocity.y, HalfPi, 1e-6f);
    // Fifty steps of 0.02 make one second, so pi / 2 rad per second turns the object by 90
    // degrees.
    for (int i = 0; i < 50; ++i)
        Bodies.Integrate(0.02f);
    EXPECT_NEAR(Of(b)->GetEulerDegrees().y, 90.0f, 1e-2f);
    std::string text;
    b->GetFieldText(3, text, stream);
    EXPECT_EQ(text, "0 90 0");
}

TEST_F(BodyFixture, PausedOrInactiveBodiesStayAndKeepTheirVelocity)
{
    RigidBody* b = MakeBody("A");
    b->Velocity = {1, 0, 0};
    b->Active = 0;
    Bodies.Integrate(1.0f);
    EXPECT_EQ(Of(b)->Position, Vec3());
    EXPECT_EQ(b->Velocity, Vec3(1, 0, 0));
}

TEST_F(BodyFixture, BodyOfADestroyedObjectNeverMovesTheTransformThatReusedTheSlot)
{
    RigidBody* b = MakeBody("A");
    b->Velocity = {1, 0, 0};
    const CompHandle<Transform> old = b->TransformHandle;
    // The copy outlives the destroyed object and keeps its old handle.
    RigidBody copy = *b;
    b->GetOwner()->Destroy();
    Objects.EndFrame();
    GameObject* fresh = Objects.Create("B");
    // Without reuse of the slot the test would prove nothing. The index now matches again, so the
    // handle needs more than the index to recognise the old transform as gone.
    ASSERT_EQ(fresh->GetTransform()->Index, old.Index);
    copy.Integrate(1.0f);
    EXPECT_EQ(fresh->GetTransform()->Position, Vec3());
}
