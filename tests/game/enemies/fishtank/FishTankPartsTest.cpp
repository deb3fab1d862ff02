/*
 * Loads small text scenes and checks three parts of the fish tank enemy: the bodies given to its
 * debris, the cannon's straight shot and the mortar's lob. The firing tests run one frame so that
 * the weapon is set up, then call Fire directly. No frame follows the shot, so the positions and
 * velocities read from the new shell are those at launch.
 */
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "game/enemies/fishtank/FishTankDestruct.h"
#include "game/enemies/fishtank/FishTankRedWeap.h"
#include "game/enemies/attacks/ProjectileMortar.h"
#include "game/enemies/fishtank/FishTankWeap.h"
#include "game/rules/BasicRocket.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using FishTankPartsTest = qwtest::ScenarioHarness;

// Only the direct children get a body; one that has a body keeps it, and the velocity fields
// move nothing.
TEST_F(FishTankPartsTest, DebrisGivesEachDirectChildABody)
{
    LoadReadable("object Debris\n"
                 "  component FishTankDestruct\n"
                 "    MinVelocity = 5\n"
                 "    MaxVelocity = 9\n"
                 "  object Plate\n"
                 "    object Bolt\n"
                 "  object Hatch\n"
                 "    component RigidBody\n"
                 "      Drag = 3\n"
                 "  object Fin\n");
    // Gives null for an object without a body, but the object itself must exist. The body is
    // looked up anew at each call, so no pointer is held across the step that adds bodies.
    auto body = [](const char* name)
    { return static_cast<const RigidBody*>(FindGameObject(name)->GetEngineComponent(SystemIndex::RigidBody)); };
    ASSERT_NE(body("Hatch"), nullptr);
    // Copied before the step, to be compared with the body found after it.
    const int32_t hatchIndex = body("Hatch")->Index;
    Step();
    for (const char* piece : {"Plate", "Hatch", "Fin"})
        EXPECT_TRUE(FindGameObject(piece)->HasComponent(RigidBody::ClassTypeId)) << piece;
    EXPECT_FALSE(FindGameObject("Bolt")->HasComponent(RigidBody::ClassTypeId)) << "two levels down";
    EXPECT_EQ(body("Hatch")->Index, hatchIndex) << "an existing body is kept";
    EXPECT_EQ(body("Hatch")->Drag, 3.0f);
    EXPECT_EQ(body("Plate")->Velocity, (Vec3{0, 0, 0})) << "the stored velocities are not applied";

    const auto fields = FieldTexts(FindGameObject("Debris")->Get<FishTankDestruct>());
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[1].first, "MinAngularVel");
    EXPECT_EQ(fields[3], (std::pair<std::string, std::string>{"MinVelocity", "5"}));
    EXPECT_EQ(fields[4], (std::pair<std::string, std::string>{"MaxVelocity", "9"}));
}

// The shell starts at the cannon facing its world forward; no prefab fires nothing.
TEST_F(FishTankPartsTest, CannonLaunchesItsShellAlongItsForwardAxis)
{
    // The rotation is written w first, so this is a quarter turn about y that takes +z to +x. The
    // cannon's local (0, 1, 1) becomes (1, 1, 0), which added to the tank's (2, 0, -3) puts the
    // muzzle at (3, 1, -3).
    LoadReadable("object Tank\n"
                 "  position 2 0 -3\n"
                 "  rotation 0.70710678 0 0.70710678 0\n"
                 "  object FTankCannon\n"
                 "    position 0 1 1\n"
                 "    component FishTankWeap\n"
                 "      Cannon Prefab = Proj_PlayerRocket\n"
                 "    object SNDcannon\n"
                 "      component Audio\n"
                 "object Silent\n"
                 "  component FishTankWeap\n");
    Step();
    GameObject* cannon = FindGameObject("FTankCannon");
    FishTankWeap* weapon = cannon->Get<FishTankWeap>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(weapon->CannonSound.IsValid());
    const Transform* muzzle = cannon->GetTransform();
    weapon->Fire();
    std::vector<GameObject*> shells = Named("Proj_PlayerRocket");
    ASSERT_EQ(shells.size(), 1u);
    const Transform* shell = shells[0]->GetTransform();
    const Vec3 forward = QuaternionRotate(shell->Rotation, Vec3{0, 0, 1});
    EXPECT_NEAR(shell->Position.x, 3.0f, 1e-4f);
    EXPECT_NEAR(shell->Position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(shell->Position.z, -3.0f, 1e-4f);
    // About (1, 0, 0) here, so a shell left unturned, facing (0, 0, 1), would fail on both axes.
    const Vec3 expected = muzzle->GetWorldForward();
    EXPECT_NEAR(forward.x, expected.x, 1e-4f);
    EXPECT_NEAR(forward.z, expected.z, 1e-4f);

    Find<FishTankWeap>("Silent")->Fire();
    EXPECT_EQ(Named("Proj_PlayerRocket").size(), 1u) << "a prefab of 0 fires nothing";
}

// The mortar's arc from a cannon one unit up: 10 units to the target at speed 10 is a 1 s
// flight with a rise of 4.9 - 1; the ring lands 10 ahead on the ground, the shell spins 90
// degrees over the flight. A target straight below gives a flat, spinless shot.
TEST_F(FishTankPartsTest, MortarLobsItsShellOntoTheTargetDistance)
{
    ASSERT_TRUE(PrefabCache::Preload("MortarShell"));
    LoadReadable("object FTankCannon\n"
                 "  position 4 1 0\n"
                 "  rotation 0.70710678 0 0.70710678 0\n"
                 "  component FishTankRedWeap\n"
                 "    CannonPrefab = MortarShell\n");
    Step();
    auto* weapon = Find<FishTankRedWeap>("FTankCannon");
    ASSERT_NE(weapon, nullptr);
    auto body = [](const Transform* t)
    { return static_cast<const RigidBody*>(t->GetOwner()->GetEngineComponent(SystemIndex::RigidBody)); };

    struct Case
    {
        Vec3 Target;
        // Seconds, upward speed and radians per second; Spin is compared only where Flight is
        // above 0.
        float Flight, Rise, Spin;
        Vec3 Impact;
    };
    const float spin = (3.14159265f - 2.0f * 45.0f * 3.14159265f / 180.0f) / 1.0f;
    // From (4, 1, 0) the first target is 10 away on the level; its height of 7 plays no part, as
    // the impact is expected at y 0. Dropping from 1 to 0 in 1 s needs 1 + v - 4.9 = 0, so v =
    // 3.9. The second target shares the cannon's x and z, so its distance and flight are 0.
    for (const Case& c : {Case{{14, 7, 0}, 1.0f, 3.9f, spin, {14, 0, 0}}, Case{{4, -3, 0}, 0.0f, 0.0f, 0.0f, {4, 0, 0}}})
    {
        // The first case's shell is still there in the second, so the count is relative, and
        // back() relies on Named listing the newest last.
        const size_t before = Named("MortarShell").size();
        weapon->Fire(c.Target);
        std::vector<GameObject*> shells = Named("MortarShell");
        ASSERT_EQ(shells.size(), before + 1);
        GameObject* shell = shells.back();
        const auto* mortar = shell->Get<ProjectileMortar>();
        const Transform* rocket = shell->GetTransform()->FindChild("Rocket");
        EXPECT_NEAR(mortar->FlightTime, c.Flight, 1e-5f);
        EXPECT_NEAR(mortar->ImpactPoint.x, c.Impact.x, 1e-4f);
        EXPECT_NEAR(mortar->ImpactPoint.y, c.Impact.y, 1e-4f);
        EXPECT_NEAR(mortar->ImpactPoint.z, c.Impact.z, 1e-4f);
        EXPECT_NEAR(rocket->GetWorldPosition().x, 4.0f, 1e-4f) << "starts at the cannon";
        EXPECT_NEAR(rocket->GetWorldPosition().y, 1.0f, 1e-4f);
        EXPECT_NEAR(body(rocket)->Velocity.y, c.Rise, 1e-4f);
        // The target lies along world +x, yet the forward speed is read from z: the velocity is in
        // the rocket's own axes. It stays 10 even when the flight is 0.
        EXPECT_NEAR(body(rocket)->Velocity.z, 10.0f, 1e-6f);
        const Transform* spinner = rocket->FindChild("shellRotation");
        // A flight of 0 leaves no time to spread the turn over, so the prefab's one turn per
        // second has to remain.
        if (c.Flight > 0.0f)
            EXPECT_NEAR(body(spinner)->AngularVelocity.x, c.Spin, 1e-4f);
        else
            EXPECT_NEAR(body(spinner)->AngularVelocity.x, 2.0f * 3.14159265f, 1e-4f) << "the prefab's spin is kept";
    }
}

// A speed of 0 from a file gives no flight rather than a division by zero.
TEST_F(FishTankPartsTest, MortarWithoutSpeedFiresFlat)
{
    ASSERT_TRUE(PrefabCache::Preload("MortarShell"));
    LoadReadable("object FTankCannon\n  position 0 2 0\n  component FishTankRedWeap\n    CannonPrefab = MortarShell\n"
                 "    Projectile Speed = 0\n");
    Step();
    Find<FishTankRedWeap>("FTankCannon")->Fire(Vec3{0, 0, 10});
    std::vector<GameObject*> shells = Named("MortarShell");
    ASSERT_EQ(shells.size(), 1u);
    const auto* mortar = shells[0]->Get<ProjectileMortar>();
    EXPECT_EQ(mortar->FlightTime, 0.0f);
    // The target is 10 away, so distance over speed would be 10 / 0, and an infinite or NaN time
    // would carry over into the impact point.
    EXPECT_TRUE(std::isfinite(mortar->ImpactPoint.x) && std::isfinite(mortar->ImpactPoint.z));
}

} // namespace
