// Cameras on real objects: the lens fields and their clamps, which camera is active, and what
// the graphics front-end receives each frame.
#include "engine/graphics/camera/CameraSystem.h"

#include "engine/core/settings/DisplaySettings.h"
#include "engine/base/math/MathUtil.h"
#include "engine/graphics/render/Graphics.h"
#include "tests/support/FieldAccess.h"
#include "tests/engine/core/CoreTestFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

using qwtest::FieldText;
using qwtest::SetField;

// Places Camera components on real objects, runs the camera system's Update and checks three
// results: the index of the active camera, the View filled from it, and the matrices and constants
// that arrive in Graphics. Camera poses come from world transforms, so a moved or turned object
// needs Transforms.Update before Cameras.Update for the camera to see its new pose. Cameras are
// addressed by pool index, which the tests rely on when they choose, remove or replace one. The
// tests need no window, since they read the values stored on the graphics device and draw nothing.
class CameraFixture : public CoreFixture
{
protected:
    // The tables have to exist before a test reaches a lens field by name through SetField or
    // FieldText.
    CameraFixture() { ComponentRegistry::BuildFieldTables(); }

    // Brings the world transforms up to date before returning, so a test can call Cameras.Update
    // straight away. In a fresh fixture the first camera gets index 0 and the next index 1.
    Camera* Make(const std::string& name, Vec3 position = {})
    {
        GameObject* o = Objects.Create(name);
        auto* camera = static_cast<Camera*>(o->AddComponent(Camera::ClassTypeId));
        o->GetTransform()->SetPosition(position);
        Transforms.Update();
        return camera;
    }

    CameraSystem Cameras;
};

void ExpectMatrixNear(const Matrix4& a, const Matrix4& b)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << "element " << i;
}

// Clip coordinates of a world point under the device's current view and projection.
void ClipOf(const Vec3& p, float clip[4])
{
    // The product is transposed so that row r multiplied by (x, y, z, 1) gives clip component r.
    // The division by clip[3] is left to the caller.
    const Matrix4 vp = Matrix4Transpose(Matrix4Product(Graphics::Device.ViewMatrix, Graphics::Device.ProjectionMatrix));
    const float v[4] = {p.x, p.y, p.z, 1.0f};
    for (int r = 0; r < 4; ++r)
    {
        clip[r] = 0.0f;
        for (int k = 0; k < 4; ++k)
            clip[r] += vp.At(r, k) * v[k];
    }
}

TEST_F(CameraFixture, FieldTableOrderDefaultsAndTextForms)
{
    Camera* c = Make("Cam");
    ASSERT_EQ(c->GetFieldCount(), 4);
    EXPECT_STREQ(c->GetFieldName(0), "Active");
    EXPECT_STREQ(c->GetFieldName(1), "FieldOfVision");
    EXPECT_STREQ(c->GetFieldName(2), "NearClipDist");
    EXPECT_STREQ(c->GetFieldName(3), "FarClipDist");
    // The default is stored in radians and lies just under 60 degrees, which would be 1.0471976.
    EXPECT_FLOAT_EQ(c->FieldOfVision, 1.0470928f);
    EXPECT_FLOAT_EQ(c->NearClipDist, 0.85f);
    EXPECT_FLOAT_EQ(c->FarClipDist, 1000.0f);

    struct Case
    {
        const char* Field;
        const char* Text;
        float Stored;
        const char* Written;
    };
    // Angles are given in degrees, clamped and stored in radians, then written back in degrees.
    // The limits are 1.8 and 178.2 degrees: "0.5" would be 0.0087 radians but is stored as 0.0314,
    // which reads back as 1.8. Clip distances have a floor of 0.001, and the far one also a
    // ceiling of 4000.
    const Case cases[] = {
        {"FieldOfVision", "60", 1.0471976f, "60"},     {"FieldOfVision", "0.5", 0.03141593f, "1.8"},
        {"FieldOfVision", "200", 3.1101768f, "178.2"}, {"NearClipDist", "0", 0.001f, "0.001"},
        {"NearClipDist", "12.5", 12.5f, "12.5"},       {"FarClipDist", "10000", 4000.0f, "4000"},
        {"FarClipDist", "-3", 0.001f, "0.001"},
    };
    for (const Case& k : cases)
    {
        SetField(c, k.Field, k.Text);
        const float stored = std::string(k.Field) == "FieldOfVision"  ? c->FieldOfVision
                             : std::string(k.Field) == "NearClipDist" ? c->NearClipDist
                                                                      : c->FarClipDist;
        EXPECT_NEAR(stored, k.Stored, 1e-6f) << k.Field << " " << k.Text;
        EXPECT_EQ(FieldText(c, k.Field), k.Written) << k.Field << " " << k.Text;
    }
    // Code passes degrees through the same setter.
    c->SetFieldOfVision(90.0f);
    // The getter returns degrees, while the FieldOfVision member itself holds radians.
    EXPECT_NEAR(c->GetFieldOfVision(), 90.0f, 1e-4f);
}

TEST_F(CameraFixture, TheActiveCameraStaysWhileUsableAndTheSearchTakesTheHighestUsable)
{
    Camera* a = Make("A", {1, 2, 3});
    Camera* b = Make("B", {4, 5, 6});
    ASSERT_EQ(a->Index, 0);
    ASSERT_EQ(b->Index, 1);
    // The first camera is active as soon as it exists, before any Update, and adding B does not
    // take that over.
    EXPECT_EQ(Cameras.ActiveCamera, 0);
    Cameras.Update(0.0f);
    EXPECT_EQ(Cameras.View.Eye, Vec3(1, 2, 3));

    a->SetActive(false);
    Cameras.Update(0.0f);
    EXPECT_EQ(Cameras.ActiveCamera, 1);
    EXPECT_EQ(Cameras.View.Eye, Vec3(4, 5, 6));

    // Making A usable again does not give it the view back, because B is still usable and the
    // search runs only when the current choice is not.
    a->SetActive(true);
    Cameras.Update(0.0f);
    EXPECT_EQ(Cameras.ActiveCamera, 1);

    // A choice that is not alive and active is overridden: out of the pool, then a freed camera.
    Cameras.SetActiveCamera(7);
    // Index 7 names no camera here, so the search runs again and ends at B, the highest usable
    // index.
    Cameras.Update(0.0f);
    EXPECT_EQ(Cameras.ActiveCamera, 1);
    Cameras.SetActiveCamera(0);
    Cameras.Update(0.0f);
    EXPECT_EQ(Cameras.ActiveCamera, 0);
    EXPECT_EQ(Cameras.View.Eye, Vec3(1, 2, 3));
    // C is made while slot 1 is still taken, so it gets index 2 and the removal then leaves slot 1
    // free. With A at 0 and C at 2 both usable, the search has to return 2, which shows that it
    // prefers the highest index.
    Make("C", {7, 8, 9});
    Cameras.Remove(1);
    Cameras.SetActiveCamera(1);
    Cameras.Update(0.0f);
    EXPECT_EQ(Cameras.ActiveCamera, 2);
}

TEST_F(CameraFixture, RemovingTheActiveCameraFallsBackToTheHighestAliveOneEvenWhenInactive)
{
    Camera* a = Make("A", {1, 0, 0});
    Camera* b = Make("B", {2, 0, 0});
    Make("C", {3, 0, 0})->SetActive(false);
    Cameras.Remove(b->Index); // not the active one: nothing changes
    EXPECT_EQ(Cameras.ActiveCamera, 0);
    // This fills View from A, and those values are what the check after both removals expects to
    // find still there.
    Cameras.Update(0.0f);
    Cameras.Remove(a->Index);
    // Removal falls back to the highest camera still alive without asking whether it is active.
    // The usability check waits for the next Update.
    EXPECT_EQ(Cameras.ActiveCamera, 2);
    // C is not active, so the next update searches and finds nothing usable.
    Cameras.Update(0.0f);
    EXPECT_EQ(Cameras.ActiveCamera, -1);
    EXPECT_EQ(Cameras.View.Eye, Vec3(1, 0, 0));
    // A removal of a free slot is ignored; a new camera becomes active at once.
    Cameras.Remove(a->Index);
    EXPECT_EQ(Cameras.ActiveCamera, -1);
    Camera* d = Make("D");
    // Compared with the camera's own index, not a fixed number, because slots freed earlier in the
    // test may be used again.
    EXPECT_EQ(Cameras.ActiveCamera, d->Index);
}

TEST_F(CameraFixture, DestroyingTheActiveCamerasObjectHandsTheViewToAnother)
{
    Make("A", {1, 0, 0});
    Make("B", {2, 0, 0});
    Cameras.Update(0.0f);
    Objects.Destroy(Objects.FindByName("A")->Index);
    // The frame end comes between the destruction and the next camera update, so that update must
    // already find A's camera gone.
    Objects.EndFrame();
    Cameras.Update(0.0f);
    EXPECT_EQ(Cameras.ActiveCamera, 1);
    EXPECT_EQ(Cameras.View.Eye, Vec3(2, 0, 0));
}

TEST_F(CameraFixture, WithoutACameraTheDeviceGetsTheDefaultViewWhileTheViewKeepsItsLastValues)
{
    Camera* c = Make("Cam", {5, 6, 7});
    c->GetOwner()->GetTransform()->SetEulerDegrees(0, 90, 0);
    // The rotation was set after Make had updated the transforms, so they need a second pass. A
    // yaw of 90 degrees turns forward from +z to +x.
    Transforms.Update();
    SetField(c, "FieldOfVision", "40");
    Cameras.Update(0.0f);
    // A copy by value, so the later comparisons are against the state before Clear and not against
    // the live View.
    const CameraView seen = Cameras.View;
    EXPECT_NEAR(seen.Forward.x, 1.0f, 1e-5f);

    Cameras.Clear();
    EXPECT_EQ(Cameras.ActiveCamera, -1);
    Cameras.Update(0.0f);
    EXPECT_EQ(Cameras.View.Eye, seen.Eye);
    EXPECT_EQ(Cameras.View.Forward, seen.Forward);
    EXPECT_EQ(Cameras.View.FieldOfView, seen.FieldOfView);
    EXPECT_EQ(Cameras.GetEyePosition(), &Cameras.View);
    EXPECT_EQ(Graphics::CameraPosition, Vec3(0, 0, 0));
    EXPECT_EQ(Graphics::CameraForward, Vec3(0, 0, 1));
    ExpectMatrixNear(Graphics::Device.ViewMatrix, Matrix4LookTo({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    // The default projection uses the same lens values as a new Camera, so the 40 degrees set
    // above must not show up here.
    ExpectMatrixNear(Graphics::Device.ProjectionMatrix,
                     Matrix4PerspectiveFov(1.0470928f, DisplaySettings::Aspect, 0.85f, 1000.0f));
}

TEST_F(CameraFixture, TheActiveCamerasViewAndLensReachTheDevice)
{
    Camera* c = Make("Cam", {0, 3, -8});
    c->GetOwner()->GetTransform()->SetEulerDegrees(0, 30, 0);
    Transforms.Update();
    SetField(c, "NearClipDist", "0.5");
    SetField(c, "FarClipDist", "50");
    Cameras.Update(0.0f);
    const Transform* t = c->GetOwner()->GetTransform();
    EXPECT_EQ(Cameras.View.Right, t->GetWorldRight());
    EXPECT_EQ(Cameras.View.Up, t->GetWorldUp());
    EXPECT_EQ(Cameras.View.World, t->GetWorldMatrix());
    EXPECT_EQ(Cameras.View.NearClip, 0.5f);
    EXPECT_EQ(Cameras.View.FarClip, 50.0f);
    // The eye position goes into two constant blocks, one for the frame and one for the view, and
    // both have to follow the camera.
    EXPECT_EQ(Graphics::Device.FrameData.Eye[1], 3.0f);
    EXPECT_EQ(Graphics::Device.ViewData.Eye[2], -8.0f);
    EXPECT_EQ(Graphics::Device.ViewData.CamRight[0], Cameras.View.Right.x);

    // A point straight ahead between the clip planes lands in the middle of the screen, in depth.
    for (float d : {0.6f, 10.0f, 49.0f})
    {
        // The distances 0.6 and 49 lie just inside the near plane at 0.5 and the far plane at 50.
        // Depth after the division must stay strictly between 0 and 1, the range this projection
        // uses.
        float clip[4];
        ClipOf(Cameras.View.Eye + Cameras.View.Forward * d, clip);
        EXPECT_NEAR(clip[0] / clip[3], 0.0f, 1e-4f) << d;
        EXPECT_NEAR(clip[1] / clip[3], 0.0f, 1e-4f) << d;
        EXPECT_GT(clip[2] / clip[3], 0.0f) << d;
        EXPECT_LT(clip[2] / clip[3], 1.0f) << d;
    }
    // A point up and to the right of the view shows up and to the right.
    float clip[4];
    ClipOf(Cameras.View.Eye + Cameras.View.Forward * 10.0f + Cameras.View.Right + Cameras.View.Up, clip);
    EXPECT_GT(clip[0] / clip[3], 0.0f);
    EXPECT_GT(clip[1] / clip[3], 0.0f);
}

TEST_F(CameraFixture, EqualClipDistancesStillGiveAFiniteProjection)
{
    Camera* c = Make("Cam");
    // With both planes at 5, a perspective formula that divides by far minus near would divide by
    // zero.
    SetField(c, "NearClipDist", "5");
    SetField(c, "FarClipDist", "5");
    Cameras.Update(0.0f);
    // The stored lens is unchanged; only the projection moves its far plane.
    EXPECT_EQ(c->FarClipDist, 5.0f);
    for (float v : Graphics::Device.ProjectionMatrix.m)
        EXPECT_TRUE(std::isfinite(v));
    float clip[4];
    // The camera sits at the origin looking along +z, so this point is 0.0005 beyond the near
    // plane. A depth of at most 1 means that the adjusted far plane is no nearer than the point.
    ClipOf({0, 0, 5.0005f}, clip);
    EXPECT_GE(clip[2] / clip[3], 0.0f);
    EXPECT_LE(clip[2] / clip[3], 1.0f);
}

} // namespace
