#include "engine/core/input/KeyNames.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/EnemyEvents.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/levels/spawners/ProtoSpawner.h"
#include "game/levels/spawners/TriggerSpawner.h"
#include "tests/support/EnemyFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

class EnemySpawnersTest : public qwtest::EnemyFixture
{
protected:
    // A layer-6 volume at (0, 4, 40) with the spawner, and the stand-in tank inside it.
    void LoadVolume(const std::string& fields)
    {
        // Marker prefabs stand in for the real enemies, so nothing but the spawner decides where
        // the copies are.
        FishTank = WriteMarkerPrefab("Fishy");
        Heli = WriteMarkerPrefab("Sharky");
        LoadReadable("object Volume\n  position 0 4 40\n  component Collision3D\n    Type = 2\n    Dimensions = 4 4 4\n"
                     "    MaskLayer = 6\n  component TriggerSpawner\n    FishTankPF = " +
                     FishTank + "\n    HeliSharkPF = " + Heli + "\n" + fields);
        LoadTankStandIn("0 4 40");
        // The tank must be registered as inside before it can leave, so these frames come before a
        // DriveOut.
        Step(2);
    }

    void DriveOut()
    {
        // Moves the tank 40 units along z, far beyond the volume's size of 4, in a single jump.
        TransformOf("TankPlayer")->SetPosition({0, 4, 0});
        Step(2);
    }

    std::string FishTank, Heli;
};

int Half(int)
{
    // The midpoint of the range 0 to 32767 that the draws come from.
    return 16384;
}

TEST_F(EnemySpawnersTest, TheTankLeavingTheVolumeDropsFiveFishTanksAndTheSpawnerGoes)
{
    QueueDrawSequence(200, Half);
    LoadVolume("");
    EXPECT_EQ(CountLive("Fishy"), 0) << "entering and staying spawn nothing";
    // Taken after loading, so draws made earlier do not count towards the spawn.
    const int before = TakenDraws();
    DriveOut();
    EXPECT_EQ(CountLive("Fishy"), 5);
    EXPECT_EQ(CountLive("Sharky"), 0);
    EXPECT_EQ(TakenDraws() - before, 1 + 5 * 2) << "the count, then angle and fraction each";
    for (GameObject* o : Named("Fishy"))
    {
        const Vec3 p = o->GetTransform()->Position;
        // Distance is measured in the x-z plane from the volume at z = 40, which serves as the
        // centre while SpawnCtr is left unset.
        EXPECT_LE(std::hypot(p.x, p.z - 40.0f), 30.0f + 1e-3f);
        EXPECT_FLOAT_EQ(p.y, 4.0f);
    }
    EXPECT_EQ(CountLive("Volume"), 0);
}

TEST_F(EnemySpawnersTest, KindsCountsAndCentreFollowTheFields)
{
    struct Case
    {
        const char* Fields;
        int Fish, Sharks;
    };
    const Case cases[] = {
        // fish tanks off: heli-sharks come whatever HeliSharks holds
        {"    FishTanks = 0\n    EnemyQtyMin = 2\n    EnemyQtyMax = 2\n", 0, 2},
        // both on: the kind draw 1 + 16384 mod 100 = 85 is not below 50, so heli-sharks
        {"    HeliSharks = 1\n    EnemyQtyMin = 3\n    EnemyQtyMax = 3\n", 0, 3},
        // a real range: 1 + 16384 mod 3 = 2
        {"    EnemyQtyMin = 1\n    EnemyQtyMax = 3\n", 2, 0},
        {"    EnemyQtyMin = 0\n    EnemyQtyMax = 0\n", 0, 0},
        // min above max: exactly the minimum
        {"    EnemyQtyMin = 5\n    EnemyQtyMax = 2\n", 5, 0},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh supply of draws and does not depend on how many the last one
        // used.
        QueueDrawSequence(200, Half);
        LoadVolume(c.Fields);
        DriveOut();
        EXPECT_EQ(CountLive("Fishy"), c.Fish) << c.Fields;
        EXPECT_EQ(CountLive("Sharky"), c.Sharks) << c.Fields;
        // Fish tanks appear at the spawner's own height of 4; for heli-sharks that height is added
        // once more, 4 + 4 = 8.
        for (GameObject* o : Named("Sharky"))
            EXPECT_FLOAT_EQ(o->GetTransform()->Position.y, 8.0f) << "risen by the spawner's height";
        // Names repeat from case to case, so leftovers would be counted again. Copies, tank and
        // volume all go, with a frame before the next load.
        for (const char* name : {"Fishy", "Sharky", "TankPlayer", "Volume"})
            for (GameObject* o : Named(name))
                o->Destroy();
        Step();
    }
}

TEST_F(EnemySpawnersTest, ARepeatingSpawnerSpawnsAtEveryExitAndKeepsAnOffCentreCentre)
{
    QueueDrawSequence(400, Half);
    // The tiny z offset is enough to make SpawnCtr count as set, so it replaces the volume's
    // position. With radius 0 each copy lands exactly on it.
    LoadVolume("    TriggerOnce = 0\n    EnemyQtyMin = 1\n    EnemyQtyMax = 1\n    SpawnCtr = 0 0 0.001\n"
               "    SpawnRadius = 0\n");
    DriveOut();
    // The tank has to come back in before it can leave a second time; entering adds no copy, as
    // the total of 2 shows.
    TransformOf("TankPlayer")->SetPosition({0, 4, 40});
    Step(2);
    DriveOut();
    EXPECT_EQ(CountLive("Fishy"), 2);
    EXPECT_EQ(CountLive("Volume"), 1);
    // The field still reads 3 after two exits, so spawning does not use it up.
    EXPECT_FLOAT_EQ(Find<TriggerSpawner>("Volume")->Delay, 3.0f);
    for (GameObject* o : Named("Fishy"))
        EXPECT_FLOAT_EQ(o->GetTransform()->Position.z, 0.001f);
}

TEST_F(EnemySpawnersTest, SpawnedFishTanksAreCountedByTheLevelManager)
{
    // Real enemies run here and draw numbers of their own each frame, hence the much longer queue.
    QueueDrawSequence(20000, Half);
    LoadReadable("object LevelManager\n  component StandardLvlMgr\n    PlayerTankName = TankPlayer\n"
                 "object Volume\n  position 0 4 40\n  component Collision3D\n    Type = 2\n    Dimensions = 4 4 4\n"
                 "    MaskLayer = 6\n  component TriggerSpawner\n    FishTankPF = SpawnedFishTankMk2\n"
                 "    EnemyQtyMin = 3\n    EnemyQtyMax = 3\n");
    LoadTankStandIn("0 4 40");
    Step(3);
    StandardLvlMgr* manager = Find<StandardLvlMgr>("LevelManager");
    ASSERT_NE(manager, nullptr);
    DriveOut();
    Step(2); // the spawned tanks start in the next frame
    EXPECT_EQ(CountLive("SpawnedFishTankMk2"), 3);
    EXPECT_EQ(manager->GetLiveEnemyCount(EnemyKind::FishTank), 3);
}

TEST_F(EnemySpawnersTest, ProtoSpawnerSpawnsOncePerPressAndOnlyWhenEnabled)
{
    struct Case
    {
        const char* Fields;
        int PerPress;
    };
    // Unlike the trigger spawner, which falls back to the minimum, this one spawns nothing when
    // the minimum is above the maximum or is zero.
    const Case cases[] = {
        {"    MinEnemies = 2\n    MaxEnemies = 2\n", 2},
        {"    MinEnemies = 0\n    MaxEnemies = 2\n", 0},
        {"    MinEnemies = 3\n    MaxEnemies = 2\n", 0},
        {"    HasFishTanks = 0\n", 0},
    };
    const int q = CharToScanCode('q');
    for (const Case& c : cases)
    {
        QueueDrawSequence(20000, Half);
        LoadReadable(std::string("object Proto\n  position 0 0 50\n  component ProtoSpawner\n") + c.Fields);
        Step();
        SetKey(q, true);
        // Holding the key for three frames must count as one press.
        Step(3);
        SetKey(q, false);
        Step();
        EXPECT_EQ(CountLive("SpawnedFishTankMk2"), c.PerPress) << c.Fields;
        // After a release the next press spawns again, so the total doubles; a spawner that fired
        // once and stopped would fail here.
        SetKey(q, true);
        Step();
        SetKey(q, false);
        Step();
        EXPECT_EQ(CountLive("SpawnedFishTankMk2"), 2 * c.PerPress) << c.Fields;
        for (const char* name : {"SpawnedFishTankMk2", "Proto"})
            for (GameObject* o : Named(name))
                o->Destroy();
        Step();
    }
}

} // namespace
