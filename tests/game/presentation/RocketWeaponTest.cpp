/*
 * Launches rockets through Weap_PickUp_Rocket in small scenes written as text and checks what
 * appears in the world. Contacts reach the weapon through its object, through OnCollisionEnter or
 * as a direct Launch call, and the results are found again by prefab name. The Projectile field
 * links the tests: a scene gives it as a name, the weapon holds it as a hash, and a launch needs
 * that hash to lead to a cached prefab.
 */
#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "game/rules/BasicRocket.h"
#include "game/presentation/Weap_PickUp_Rocket.h"
#include "tests/support/ScenarioHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class RocketWeaponTest : public qwtest::ScenarioHarness
{
protected:
    // Compares axis by axis, so a failure shows which one is off. The tolerance of 1e-4 absorbs
    // the rounding of the quaternions' written decimals and of the float rotations.
    static void ExpectNear(const Vec3& a, const Vec3& b, const char* what)
    {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }
};

// A trigger pull (a contact Enter without collider, as the weapon mount sends it) launches
// exactly one rocket at the weapon's world position, facing its world forward, on layer 4.
TEST_F(RocketWeaponTest, EachTriggerPullLaunchesOneRocketFromTheWeapon)
{
    // Rotations are written w first. The mount's quarter turn about y carries the pod's local (0,
    // 0, 1) to (1, 0, 0), so the pod lands at (3, 1, 2) + (1, 0, 0) = (4, 1, 2). The pod's own 45
    // degrees about x tip its forward to about (0.71, -0.71, 0) in the world.
    LoadReadable("object Mount\n"
                 "  position 3 1 2\n"
                 "  rotation 0.70710678 0 0.70710678 0\n"
                 "  object Pod\n"
                 "    position 0 0 1\n"
                 "    rotation 0.92387953 0.38268343 0 0\n"
                 "    component Weap_PickUp_Rocket\n"
                 "      Projectile = Proj_PlayerRocket\n");
    Step();
    GameObject* pod = FindGameObject("Pod");
    const Transform* podTransform = pod->GetTransform();
    const Vec3 muzzle = podTransform->GetWorldPosition();
    const Vec3 forward = podTransform->GetWorldForward();
    ExpectNear(muzzle, Vec3{4, 1, 2}, "the pod sits one unit along the mount's turned +z");
    EXPECT_LT(forward.y, -0.5f) << "tipped down by its own 45 degrees";

    pod->SendCollision(0, nullptr);
    std::vector<GameObject*> rockets = Named("Proj_PlayerRocket");
    ASSERT_EQ(rockets.size(), 1u);
    const Transform* rocket = rockets[0]->GetTransform();
    // Without a parent the rocket's local Position is its world position, so the next line can
    // compare it with the muzzle exactly.
    EXPECT_EQ(rocket->Parent, -1);
    EXPECT_EQ(rocket->Position, muzzle);
    ExpectNear(QuaternionRotate(rocket->Rotation, Vec3{0, 0, 1}), forward, "facing the weapon's forward");
    // Forward alone would leave the roll about it open; the up vector pins it down.
    ExpectNear(QuaternionRotate(rocket->Rotation, Vec3{0, 1, 0}), podTransform->GetWorldUp(), "and its up");
    EXPECT_EQ(rockets[0]->GetCollision3D()->MaskLayer, 4);

    Step();
    const Vec3 flown = rocket->GetWorldPosition() - muzzle;
    // Speed and flight time are read back from the rocket, so the check holds whatever the length
    // of a step.
    const float distance = rockets[0]->Get<BasicRocket>()->Speed * rockets[0]->Get<BasicRocket>()->FlightTime;
    ExpectNear(flown, forward * distance, "flies along the weapon's forward");
    // No step passes between the two pulls, so both fall in the same frame: 1 + 2 = 3 rockets.
    pod->SendCollision(0, nullptr);
    pod->SendCollision(0, nullptr);
    EXPECT_EQ(Named("Proj_PlayerRocket").size(), 3u) << "no cool-down of its own";
}

// A projectile without BasicRocket is left where the prefab puts it but still moved to layer
// 4; no projectile, or one that is not cached, launches nothing.
TEST_F(RocketWeaponTest, LaunchesWhatThePrefabAllows)
{
    ASSERT_TRUE(PrefabCache::Preload("DemoProjectile"));
    LoadReadable("object Plain\n"
                 "  position 5 0 0\n"
                 "  component Weap_PickUp_Rocket\n"
                 "    Projectile = DemoProjectile\n"
                 "object Colliderless\n"
                 "  component Weap_PickUp_Rocket\n"
                 "    Projectile = Explosion_BigHit\n"
                 "object Unloaded\n"
                 "  component Weap_PickUp_Rocket\n");
    Step();
    Find<Weap_PickUp_Rocket>("Plain")->OnCollisionEnter(nullptr);
    std::vector<GameObject*> plain = Named("DemoProjectile");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0]->GetTransform()->Position, (Vec3{0, 0, 0})) << "not placed without a BasicRocket";
    Collision3D* collider = plain[0]->GetCollision3D();
    EXPECT_EQ(collider->MaskLayer, 4) << "moved from the prefab's layer 5";
    // Changing MaskLayer alone is not enough: the collider's index must also have left the old
    // layer's list and joined the new one.
    const std::vector<int32_t>& layer4 = engine->Collisions.GetLayerList(4);
    const std::vector<int32_t>& layer5 = engine->Collisions.GetLayerList(5);
    EXPECT_NE(std::find(layer4.begin(), layer4.end(), collider->Index), layer4.end());
    EXPECT_EQ(std::find(layer5.begin(), layer5.end(), collider->Index), layer5.end());

    // Counted after the first launch, so of the three launches below only the successful one may
    // add an object.
    const size_t objects = engine->Objects.Count();
    EXPECT_NE(Find<Weap_PickUp_Rocket>("Colliderless")->Launch(), nullptr);
    EXPECT_EQ(Named("Explosion_BigHit").size(), 1u);
    EXPECT_EQ(Find<Weap_PickUp_Rocket>("Unloaded")->Launch(), nullptr);
    // The hash is set directly because a scene naming an unknown prefab would leave the field at
    // 0, which the launch above already covers.
    Find<Weap_PickUp_Rocket>("Unloaded")->Projectile = HashName("NotAPrefab");
    EXPECT_EQ(Find<Weap_PickUp_Rocket>("Unloaded")->Launch(), nullptr);
    EXPECT_EQ(static_cast<size_t>(engine->Objects.Count()), objects + 1);
}

// A name that leads to no prefab is read as 0, the same as no projectile.
TEST_F(RocketWeaponTest, ProjectileFieldIsThePrefabsName)
{
    LoadReadable("object Pod\n  component Weap_PickUp_Rocket\n    Projectile = Proj_PlayerRocket\n"
                 "object Missing\n  component Weap_PickUp_Rocket\n    Projectile = NoSuchRocket\n");
    Weap_PickUp_Rocket* pod = Find<Weap_PickUp_Rocket>("Pod");
    EXPECT_EQ(pod->Projectile, HashName("Proj_PlayerRocket"));
    EXPECT_EQ(Find<Weap_PickUp_Rocket>("Missing")->Projectile, 0u);
    std::stringstream stream;
    std::string text;
    // Field 1 is Projectile. It holds just a hash, yet its text must come back as the name a scene
    // file writes.
    pod->GetFieldText(1, text, stream);
    EXPECT_EQ(text, "Proj_PlayerRocket");
    EXPECT_EQ(pod->GetFieldKind(1), FieldKind::PrefabReference);
}

} // namespace
