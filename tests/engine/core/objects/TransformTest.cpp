/*
 * Builds small object trees through the fixture's Objects, sets local positions, rotations and
 * scales, and compares what Transforms derives from them with values worked out by hand or by an
 * independent double-precision reference. Local values can be read back at once, while world
 * values are normally checked after Transforms.Update(), which turns local values into World
 * matrices and clears the Dirty flags. Other tests cover the ways round that pass, the upkeep of
 * Roots and child lists, refused parenting, and aiming. Angles are in degrees where a name says so
 * and in radians elsewhere.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/objects/TransformSystem.h"
#include "engine/base/math/MathUtil.h"
#include "tests/engine/core/CoreTestFixture.h"
#include "tests/engine/base/math/MathTestUtil.h"

namespace
{
void ExpectVec3Near(const Vec3& v, const Vec3& e, float tol = 1e-5f)
{
    EXPECT_NEAR(v.x, e.x, tol);
    EXPECT_NEAR(v.y, e.y, tol);
    EXPECT_NEAR(v.z, e.z, tol);
}

// 4 x 4 affine matrices in double precision, built from Euler angles with the textbook axis
// matrices: an independent check of the whole T x R x S chain.
using Mat4 = std::array<double, 16>;

// Scaling column col of the rotation by s[col] gives R x S, so scale acts along the object's own
// axes before it is turned. Storage is row by row, with the translation in elements 3, 7 and 11,
// the layout that World.m is compared against.
Mat4 Local(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale)
{
    const double d = 3.14159265358979323846 / 180.0;
    const mathref::Mat3 r = mathref::Euler(eulerDegrees.x * d, eulerDegrees.y * d, eulerDegrees.z * d);
    const double s[3] = {scale.x, scale.y, scale.z};
    const double p[3] = {position.x, position.y, position.z};
    Mat4 m{};
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 3; ++col)
            m[4 * row + col] = r[3 * row + col] * s[col];
        m[4 * row + 3] = p[row];
    }
    m[15] = 1.0;
    return m;
}

// Computes a x b for column vectors, so b acts first and a parent's matrix must be the left
// argument. The result has to start at zero because each element is accumulated over k.
Mat4 Mul(const Mat4& a, const Mat4& b)
{
    Mat4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[4 * i + j] += a[4 * i + k] * b[4 * k + j];
    return r;
}
} // namespace

using TransformHierarchy = CoreFixture;

// A yaw of 90 degrees turns +z into +x, so the child's local (0, 0, 1) becomes (1, 0, 0) and, with
// the parent at x = 10, lands at (11, 0, 0). Adding the positions without turning would give (10,
// 0, 1).
TEST_F(TransformHierarchy, AChildOfATurnedParentEndsWhereTheParentPutsIt)
{
    GameObject* parent = Objects.Create("Parent");
    GameObject* child = Objects.Create("Child");
    Transform* p = parent->GetTransform();
    Transform* c = child->GetTransform();
    c->SetParentObject(parent);
    p->SetPosition({10, 0, 0});
    p->SetEulerDegrees(0, 90, 0);
    c->SetPosition({0, 0, 1});
    Transforms.Update();
    ExpectVec3Near(c->GetWorldPosition(), {11, 0, 0});
    ExpectVec3Near(c->GetWorldForward(), {1, 0, 0});
    EXPECT_FALSE(p->Dirty || c->Dirty);
}

// Four levels, each with its own translation, rotation and non-uniform scale, one pass.
TEST_F(TransformHierarchy, NestedParentsGiveTheComposedWorldMatricesAfterOnePass)
{
    struct Level
    {
        Vec3 position, euler, scale;
    };
    // Non-uniform scale above a rotated child produces shear, which no single position, rotation
    // and scale can express. That is why whole matrices are compared here and not separate parts.
    const Level levels[] = {{{3, -1, 2}, {10, 30, -5}, {2, 2, 2}},
                            {{0, 4, 1}, {-40, 15, 60}, {1, 0.5f, 3}},
                            {{-2, 0.5f, 7}, {0, 270, 0}, {1.5f, 1, 1}},
                            {{1, 1, 1}, {90, -45, 12}, {0.25f, 4, 1}}};
    Transform* previous = nullptr;
    std::vector<Transform*> chain;
    for (int i = 0; i < 4; ++i)
    {
        GameObject* o = Objects.Create("L" + std::to_string(i));
        Transform* t = o->GetTransform();
        t->SetPosition(levels[i].position);
        t->SetEulerDegreesVec(levels[i].euler);
        t->SetScale(levels[i].scale);
        if (previous)
            Transforms.SetParent(t->Index, previous->Index);
        // These pointers are used again after further Create calls, so the test relies on
        // transforms keeping their address while more are added.
        chain.push_back(t);
        previous = t;
    }
    Transforms.Update();
    // Starts as the identity and is carried from level to level: world(i) = world(i - 1) x
    // local(i). Swapping the factors would apply the parent's transform inside the child's space.
    Mat4 expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 4; ++i)
    {
        expected = Mul(expected, Local(levels[i].position, levels[i].euler, levels[i].scale));
        const Matrix4& world = chain[i]->World;
        for (int e = 0; e < 16; ++e)
            EXPECT_NEAR(world.m[e], expected[e], 2e-4) << "level " << i << " element " << e;
    }
}

// The local position stays (1, 0, 0) throughout, so the world position moves when the parent
// changes: 5 + 1 = 6 under the parent, and 1 once detached.
TEST_F(TransformHierarchy, ReparentingKeepsTheLocalValues)
{
    GameObject* parent = Objects.Create("Parent");
    GameObject* child = Objects.Create("Child");
    parent->GetTransform()->SetPosition({5, 0, 0});
    Transform* c = child->GetTransform();
    c->SetPosition({1, 0, 0});
    c->SetParentObject(parent);
    Transforms.Update();
    ExpectVec3Near(c->GetWorldPosition(), {6, 0, 0});
    // A parent index of -1 makes the transform a root. Its world matrix still includes the old
    // parent until the next pass, hence the Dirty flag checked below.
    EXPECT_TRUE(Transforms.SetParent(c->Index, -1));
    EXPECT_TRUE(c->Dirty);
    Transforms.Update();
    ExpectVec3Near(c->GetWorldPosition(), {1, 0, 0});
    EXPECT_EQ(c->Position, Vec3(1, 0, 0));
    // A detached transform is appended at the end of Roots.
    EXPECT_EQ(Transforms.Roots.back(), c->Index);
}

// Removal fills the gap with the last child instead of shifting the rest: first, second, third
// becomes third, second. Child indices and sibling order therefore do not survive a removal.
TEST_F(TransformHierarchy, RemovingTheFirstOfThreeChildrenMovesTheLastIntoItsPlace)
{
    GameObject* parent = Objects.Create("P");
    GameObject* kids[3] = {Objects.Create("first"), Objects.Create("second"), Objects.Create("third")};
    for (GameObject* k : kids)
        k->GetTransform()->SetParentObject(parent);
    Objects.Destroy(kids[0]->Index);
    Objects.EndFrame();
    Transform* p = parent->GetTransform();
    ASSERT_EQ(p->GetChildren().size(), 2u);
    EXPECT_EQ(p->GetChild(0)->GetOwner()->GetName(), "third");
    EXPECT_EQ(p->GetChild(1)->GetOwner()->GetName(), "second");
    // An index past the end or below zero gives null, so callers can probe without checking the
    // count first.
    EXPECT_EQ(p->GetChild(2), nullptr);
    EXPECT_EQ(p->GetChild(-1), nullptr);
}

TEST_F(TransformHierarchy, UpdateWorldMatrixNowGivesTheRightPositionWithinTheFrame)
{
    GameObject* grand = Objects.Create("G");
    GameObject* parent = Objects.Create("P");
    GameObject* child = Objects.Create("C");
    GameObject* below = Objects.Create("B");
    parent->GetTransform()->SetParentObject(grand);
    child->GetTransform()->SetParentObject(parent);
    below->GetTransform()->SetParentObject(child);
    child->GetTransform()->SetPosition({0, 0, 2});
    Transforms.Update();

    grand->GetTransform()->SetPosition({0, 3, 0});
    parent->GetTransform()->SetPosition({1, 0, 0});
    // Both ancestors have pending changes, so they must be brought up to date before the child:
    // (0, 3, 0) + (1, 0, 0) + (0, 0, 2) gives (1, 3, 2).
    Transforms.UpdateWorldMatrixNow(child->GetTransform());
    ExpectVec3Near(child->GetTransform()->GetWorldPosition(), {1, 3, 2});
    EXPECT_FALSE(grand->GetTransform()->Dirty);
    EXPECT_FALSE(parent->GetTransform()->Dirty);
    // The child stays Dirty although its own matrix is now right, because the transform below it
    // is still stale. With the flag cleared, the next pass could take this branch for clean and
    // leave that one at (0, 0, 2).
    EXPECT_TRUE(child->GetTransform()->Dirty);
    // The subtree waits for the pass.
    ExpectVec3Near(below->GetTransform()->GetWorldPosition(), {0, 0, 2});
    Transforms.Update();
    ExpectVec3Near(below->GetTransform()->GetWorldPosition(), {1, 3, 2});
}

TEST_F(TransformHierarchy, UpdateSubtreeRecomputesBelowADirtyTransformNow)
{
    GameObject* parent = Objects.Create("P");
    GameObject* child = Objects.Create("C");
    child->GetTransform()->SetParentObject(parent);
    child->GetTransform()->SetPosition({0, 1, 0});
    Transforms.Update();
    parent->GetTransform()->SetPosition({4, 0, 0});
    // No Update follows, so the child's (4, 1, 0) can come from this call alone. It starts at the
    // given index and reaches the descendants too.
    Transforms.UpdateSubtree(parent->GetTransform()->Index);
    ExpectVec3Near(child->GetTransform()->GetWorldPosition(), {4, 1, 0});
}

TEST_F(TransformHierarchy, ThePassLeavesCleanSubtreesAlone)
{
    GameObject* a = Objects.Create("A");
    GameObject* b = Objects.Create("B");
    // Clears whatever flags creation left; otherwise the next pass might rightly recompute A and
    // overwrite the planted value.
    Transforms.Update();
    a->GetTransform()->World.m[3] = 42.0f;  // a stale value the pass must not touch
    b->GetTransform()->SetPosition({7, 0, 0});
    Transforms.Update();
    EXPECT_EQ(a->GetTransform()->World.m[3], 42.0f);
    EXPECT_EQ(b->GetTransform()->GetWorldPosition(), Vec3(7, 0, 0));
}

// Scaling a unit quaternion by 1.02 gives a squared length of 1.0404, which the pass corrects;
// 1.01 gives 1.0201, which is left bit for bit. The threshold lies between the two, and
// SetRotation itself stores what it is given.
TEST_F(TransformHierarchy, ADriftedRotationIsRenormalisedOnlyPastTheTolerance)
{
    Transform* t = Objects.Create("T")->GetTransform();
    const Quaternion unit = QuaternionFromEuler(0.3f, 0.2f, 0.1f);
    t->SetRotation(Quaternion(unit.w * 1.02f, unit.x * 1.02f, unit.y * 1.02f, unit.z * 1.02f));
    Transforms.Update();
    EXPECT_NEAR(QuaternionDot(t->Rotation, t->Rotation), 1.0f, 1e-6f);

    const Quaternion drifted(unit.w * 1.01f, unit.x * 1.01f, unit.y * 1.01f, unit.z * 1.01f);
    t->SetRotation(drifted);
    Transforms.Update();
    EXPECT_EQ(t->Rotation, drifted);
}

TEST_F(TransformHierarchy, ParentingThatWouldMakeACycleIsRefused)
{
    GameObject* a = Objects.Create("A");
    GameObject* b = Objects.Create("B");
    GameObject* c = Objects.Create("C");
    b->GetTransform()->SetParentObject(a);
    c->GetTransform()->SetParentObject(b);
    // Kept to show that a refused call leaves no trace: A must neither drop out of the root list
    // nor be added to it twice.
    const std::vector<int32_t> roots = Transforms.Roots;

    testing::internal::CaptureStdout();
    EXPECT_FALSE(Transforms.SetParent(a->GetTransform()->Index, c->GetTransform()->Index));
    // After the grandchild come the other refusals: the transform itself, its direct child, and an
    // index that belongs to no transform. The call through SetParentObject is judged by A's Parent
    // still being -1 below.
    EXPECT_FALSE(Transforms.SetParent(a->GetTransform()->Index, a->GetTransform()->Index));
    a->GetTransform()->SetParentObject(b);
    EXPECT_FALSE(Transforms.SetParent(a->GetTransform()->Index, 500));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\"A\" cannot be parented under \"C\""), std::string::npos) << out;

    EXPECT_EQ(a->GetTransform()->Parent, -1);
    EXPECT_EQ(Transforms.Roots, roots);
    EXPECT_EQ(b->GetTransform()->Parent, a->GetTransform()->Index);
    Transforms.Update();  // would never end with a cycle
}

// The order is Root, A, A's Target, B, Root's Target. A search level by level would meet the
// Target directly under Root first, so equal names make the two orders distinguishable.
TEST_F(TransformHierarchy, FindInSubtreeIsPreOrderAndStartsWithItself)
{
    GameObject* root = Objects.Create("Root");
    GameObject* a = Objects.Create("A");
    GameObject* target1 = Objects.Create("Target");
    GameObject* b = Objects.Create("B");
    GameObject* target2 = Objects.Create("Target");
    a->GetTransform()->SetParentObject(root);
    target1->GetTransform()->SetParentObject(a);
    b->GetTransform()->SetParentObject(root);
    target2->GetTransform()->SetParentObject(root);
    Transform* r = root->GetTransform();
    EXPECT_EQ(Transforms.FindInSubtree(r, "Target"), target1->GetTransform());
    EXPECT_EQ(Transforms.FindInSubtree(r->Index, "Root"), r);
    EXPECT_EQ(r->FindChild("B"), b->GetTransform());
    EXPECT_EQ(r->FindChild("Nope"), nullptr);
    EXPECT_EQ(r->FindChild(nullptr), nullptr);
    // B is a sibling of A, so a search that starts at A must not reach it.
    EXPECT_EQ(a->GetTransform()->FindChild("B"), nullptr);
    std::vector<Transform*> kids;
    // Turns the child indices into pointers, in the order they were attached, without descending:
    // the Target below A is absent.
    Transforms.CollectTransforms(r->GetChildren(), kids);
    EXPECT_EQ(kids, (std::vector<Transform*>{a->GetTransform(), b->GetTransform(), target2->GetTransform()}));
}

TEST_F(TransformHierarchy, RemovingATransformThatStillHasChildrenReRootsThem)
{
    // Adds transforms straight to the system, so that Remove is tested on its own and not as part
    // of destroying a GameObject.
    Transform* parent = Transforms.Add(0);
    Transform* child = Transforms.Add(1);
    Transforms.SetParent(child->Index, parent->Index);
    Transforms.Update();
    Transforms.Remove(parent->Index);
    EXPECT_EQ(child->Parent, -1);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(Transforms.Roots, (std::vector<int32_t>{child->Index}));
    // The child's matrix was built with the removed parent in it and has to be recomputed as that
    // of a root.
    EXPECT_TRUE(child->Dirty);
}

TEST_F(TransformHierarchy, EulerSettersRotatorsAndLocalMovesUseTheOwnAxes)
{
    Transform* t = Objects.Create("T")->GetTransform();
    t->SetEulerDegrees(20, -35, 50);
    // Reading angles back goes through a quaternion and float trigonometry, so the tolerance is a
    // thousandth of a degree instead of the default.
    ExpectVec3Near(t->GetEulerDegrees(), {20, -35, 50}, 1e-3f);

    t->SetEulerDegrees(0, 90, 0);
    t->TranslateLocal(0, 0, 2);  // forward is now +x
    ExpectVec3Near(t->Position, {2, 0, 0});
    // After the yaw the own x axis points along world -z, so this pitch lifts forward from +x to
    // +y and leaves right unchanged. A turn about the world x axis would have left forward at +x.
    t->RotateDegrees(-90, 0, 0);  // pitch up about its own x axis (+z toward +y)
    ExpectVec3Near(QuaternionForward(t->Rotation), {0, 1, 0});
    ExpectVec3Near(QuaternionRight(t->Rotation), {0, 0, -1});
}

// Two yaws of 90 degrees add up to 180, which reverses forward and right and keeps up. The
// parent's scale of 3 must not show: the axes come back with unit length, and the rotation is free
// of scale.
TEST_F(TransformHierarchy, WorldAxesAndRotationFollowTheParent)
{
    GameObject* parent = Objects.Create("P");
    GameObject* child = Objects.Create("C");
    child->GetTransform()->SetParentObject(parent);
    parent->GetTransform()->SetEulerDegrees(0, 90, 0);
    parent->GetTransform()->SetScale({3, 3, 3});
    child->GetTransform()->SetEulerDegrees(0, 90, 0);
    Transforms.Update();
    Transform* c = child->GetTransform();
    ExpectVec3Near(c->GetWorldForward(), {0, 0, -1});
    ExpectVec3Near(c->GetWorldRight(), {-1, 0, 0});
    ExpectVec3Near(c->GetWorldUp(), {0, 1, 0});
    Quaternion q;
    c->GetWorldRotation(q);
    EXPECT_TRUE(SameRotation(q, QuaternionFromEuler(0, Pi, 0)));
}

TEST_F(TransformHierarchy, LookAtAimsPlusZAndIgnoresDegenerateTargets)
{
    Transform* t = Objects.Create("T")->GetTransform();
    t->SetPosition({1, 0, 1});
    // The offset to the target is (3, 0, 4) with length 5, so forward becomes (0.6, 0, 0.8).
    t->LookAt({4, 0, 5}, {0, 1, 0});
    ExpectVec3Near(QuaternionForward(t->Rotation), {0.6f, 0, 0.8f});
    ExpectVec3Near(QuaternionUp(t->Rotation), {0, 1, 0});

    const Quaternion before = t->Rotation;
    // Cleared by hand so that a later set flag could only come from LookAt. Neither target defines
    // an orientation: the first gives no direction, the second no sideways axis, and both must
    // leave the rotation alone.
    t->Dirty = 0;
    t->LookAt({1, 0, 1}, {0, 1, 0});  // its own position
    t->LookAt({1, 9, 1}, {0, 1, 0});  // straight along up
    EXPECT_EQ(t->Rotation, before);
    EXPECT_FALSE(t->Dirty);
}

// The eye sits at (10, 0, 0) and the target lies along world -z, which is +x in the turned
// parent's space. The eye's local yaw must be 90 degrees, making 180 in the world; using the world
// direction as a local one would end up facing -x.
TEST_F(TransformHierarchy, LookAtTransformWorksInTheParentsSpace)
{
    GameObject* parent = Objects.Create("P");
    GameObject* eye = Objects.Create("Eye");
    GameObject* target = Objects.Create("Target");
    eye->GetTransform()->SetParentObject(parent);
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetEulerDegrees(0, 90, 0);
    target->GetTransform()->SetPosition({10, 0, -5});
    // The aim depends on world matrices of the parent and the target, so they must be current
    // before the call.
    Transforms.Update();
    eye->GetTransform()->LookAtTransform(*target->GetTransform(), {0, 1, 0});
    Transforms.Update();
    ExpectVec3Near(eye->GetTransform()->GetWorldForward(), {0, 0, -1});
}

TEST_F(TransformHierarchy, ASingularParentFallsBackToTheIdentityWithALine)
{
    GameObject* parent = Objects.Create("P");
    GameObject* child = Objects.Create("C");
    child->GetTransform()->SetParentObject(parent);
    // Zero scale on one axis flattens the matrix, so its determinant is 0 and no inverse exists.
    parent->GetTransform()->SetScale({0, 1, 1});
    Transforms.Update();
    // Filled with something other than the identity, so that the fallback is seen to be written.
    Matrix4 out = Matrix4Translation({1, 2, 3});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(child->GetTransform()->GetParentWorldInverse(out));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Look at failed in Matrix inversion\n");
    EXPECT_EQ(out, Matrix4Identity());

    Matrix4 rootOut = Matrix4Translation({1, 2, 3});
    // A root has no parent matrix to invert: the call succeeds but writes nothing, so a caller
    // must initialise the matrix beforehand.
    EXPECT_TRUE(parent->GetTransform()->GetParentWorldInverse(rootOut));
    EXPECT_EQ(rootOut, Matrix4Translation({1, 2, 3})) << "a root leaves the caller's matrix";
}

namespace
{
// Gives the heading in radians from the local rotation: 0 along +z, positive toward +x, within -pi
// to pi. Facing +x gives pi / 2.
float YawOf(const Transform& t)
{
    const Vec3 f = QuaternionForward(t.Rotation);
    return std::atan2(f.x, f.z);
}
} // namespace

TEST_F(TransformHierarchy, TurnTowardsStepsByTheMaximumAndSnapsOntoTheTarget)
{
    Transform* t = Objects.Create("Turret")->GetTransform();
    const Vec3 target(std::sin(1.0f) * 10.0f, 0.0f, std::cos(1.0f) * 10.0f);  // 1 rad to the right, at height 0
    std::vector<float> yaws;
    for (int i = 0; i < 12; ++i)
    {
        t->TurnTowards(target, {0, 1, 0}, 0.1f);
        yaws.push_back(YawOf(*t));
    }
    // Call i leaves the yaw at 0.1 x (i + 1), so these nine reach 0.9. The tenth arrives at about
    // 1.0, where rounding may leave a sliver; the calls after it must hold the target, hence their
    // tighter tolerance.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(yaws[i], 0.1f * (i + 1), 1e-4f) << i;
    EXPECT_NEAR(yaws[9], 1.0f, 1e-4f);
    EXPECT_NEAR(yaws[10], 1.0f, 1e-5f);
    EXPECT_NEAR(yaws[11], 1.0f, 1e-5f);
}

// Euler angles beyond 180 degrees give w < 0; the turn must still settle, not swing about.
TEST_F(TransformHierarchy, TurnTowardsFromARotationWithNegativeWConvergesWithoutOscillating)
{
    Transform* t = Objects.Create("Turret")->GetTransform();
    t->SetEulerDegrees(0, 270, 0);  // facing -x
    // Guards the premise: 270 degrees has a half angle of 135, whose cosine is about -0.707. With
    // a positive w the test would not exercise its case.
    ASSERT_LT(t->Rotation.w, 0.0f);
    const Vec3 target(-10.0f, 0.0f, -1.0f);  // just short of -x toward -z
    // About -1.67 rad, while the start is at -1.57, so the gap of roughly 0.1 closes in about two
    // steps. The remaining steps check that the turret stays there.
    const float goal = std::atan2(-10.0f, -1.0f);
    float remaining = 10.0f;
    for (int i = 0; i < 40; ++i)
    {
        t->TurnTowards(target, {0, 1, 0}, 0.05f);
        float d = std::fabs(YawOf(*t) - goal);
        // Headings on either side of pi differ by nearly a full turn in number though they are
        // close, so the shorter way round is taken.
        d = std::fmin(d, TwoPi - d);
        EXPECT_LE(d, remaining + 1e-5f) << "step " << i;
        remaining = d;
    }
    EXPECT_NEAR(remaining, 0.0f, 1e-4f);
}
