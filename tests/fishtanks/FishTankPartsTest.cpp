/*
 * Loads small scenes written as text, runs a frame and inspects the objects that result. One test
 * covers the wreck whose pieces are given rigid bodies, the other the cannon that spawns a shell
 * when fired. State is set up by the scene text and Step, and the checks then read components and
 * field texts directly.
 */
#include "engine/core/GameObject.h"
#include "engine/core/RigidBody.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quaternion.h"
#include "game/enemies/FishTankDestruct.h"
#include "game/enemies/FishTankWeap.h"
#include "game/player/BasicRocket.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class FishTankPartsTest : public qwtest::ScenarioHarness
{
protected:
    // Dead objects are skipped, as they can still sit in the engine's list. The pointers lead into
    // that list, so use them before anything else is spawned or removed.
    std::vector<GameObject*> Named(const std::string& name)
    {
        std::vector<GameObject*> out;
        for (GameObject& object : engine->Objects.Objects)
            if (object.Alive && object.Name == name)
                out.push_back(&object);
        return out;
    }
};

// Only the direct children get a body; one that has a body keeps it, and the velocity fields
// move nothing.
TEST_F(FishTankPartsTest, DebrisGivesEachDirectChildABody)
{
    // Plate and Fin are bare direct children, Hatch already has a body, and Bolt sits one level
    // deeper, so each case has its own object.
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
    auto body = [this](const char* name)
    { return static_cast<const RigidBody*>(FindGameObject(name)->GetEngineComponent(SystemIndex::RigidBody)); };
    ASSERT_NE(body("Hatch"), nullptr);
    // Copied before the frame runs, so a body that was replaced would show up as a different
    // index.
    const int32_t hatchIndex = body("Hatch")->Index;
    Step();
    for (const char* piece : {"Plate", "Hatch", "Fin"})
        EXPECT_TRUE(FindGameObject(piece)->HasComponent(RigidBody::ClassTypeId)) << piece;
    EXPECT_FALSE(FindGameObject("Bolt")->HasComponent(RigidBody::ClassTypeId)) << "two levels down";
    EXPECT_EQ(body("Hatch")->Index, hatchIndex) << "an existing body is kept";
    EXPECT_EQ(body("Hatch")->Drag, 3.0f);
    EXPECT_EQ(body("Plate")->Velocity, (Vec3{0, 0, 0})) << "the stored velocities are not applied";

    const auto fields = FieldTexts(FindGameObject("Debris")->Get<FishTankDestruct>());
    // Stops here on a wrong count, because the lines below index up to 4.
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[1].first, "MinAngularVel");
    EXPECT_EQ(fields[3], (std::pair<std::string, std::string>{"MinVelocity", "5"}));
    EXPECT_EQ(fields[4], (std::pair<std::string, std::string>{"MaxVelocity", "9"}));
}

// The shell starts at the cannon facing its world forward; no prefab fires nothing.
TEST_F(FishTankPartsTest, CannonLaunchesItsShellAlongItsForwardAxis)
{
    // The rotation is written w first: 90 degrees about y, which turns +z into +x.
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
    // One frame runs before firing; the sound child is expected to have been found by then.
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
    // The cannon's local (0, 1, 1) turns into (1, 1, 0), and the tank's (2, 0, -3) added to it
    // gives (3, 1, -3).
    EXPECT_NEAR(shell->Position.x, 3.0f, 1e-4f);
    EXPECT_NEAR(shell->Position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(shell->Position.z, -3.0f, 1e-4f);
    const Vec3 expected = muzzle->GetWorldForward();
    EXPECT_NEAR(forward.x, expected.x, 1e-4f);
    EXPECT_NEAR(forward.z, expected.z, 1e-4f);

    // Silent has no Cannon Prefab line, so its prefab stays 0. The count remains at the one shell
    // from the first shot.
    Find<FishTankWeap>("Silent")->Fire();
    EXPECT_EQ(Named("Proj_PlayerRocket").size(), 1u) << "a prefab of 0 fires nothing";
}

} // namespace
