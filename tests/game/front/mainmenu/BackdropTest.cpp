// The main menu's backdrop: the spawners and the actors, each on small scenes of its own, and the
// real menu scene run for two minutes.

#include "game/presentation/LockOntoTarget.h"
#include "game/front/mainmenu/MM_TankController.h"
#include "game/front/mainmenu/MM_TriggerSpawnPt.h"
#include "game/front/mainmenu/MainMenuTileGenerator.h"
#include "game/front/mainmenu/MainMenuTileMgr.h"
#include "game/front/mainmenu/MenuFishTank.h"
#include "game/front/mainmenu/MenuHeliShark.h"
#include "game/front/mainmenu/MenuHeliSharkSpawn.h"
#include "game/front/mainmenu/MenuOrbitCam.h"

#include "engine/app/Engine.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/graphics/render/Renderer.h"
#include "tests/game/front/mainmenu/MenuDraws.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{

class Backdrop : public qwtest::ScenarioHarness
{
protected:
    // Prefabs are found by name; these load the menu's own.
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        for (const char* name : {"MM_Bubbles", "MM_Shell", "Menushark", "MM_FishTank", "MM_FishTankRed"})
            ASSERT_NE(FieldText::PrefabReferenceFromName(name), 0u) << name;
    }
    int Live(const char* name) const { return CountLive(name); }
    static bool Near(const Vec3& a, const Vec3& b, float tolerance = 1e-3f)
    {
        return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
    }
};

// The draws in order: the enemy point, the first kind, a second enemy, its kind, the heli-shark
// point, a second heli-shark. Second spawns take the next point, the third wrapping to the first;
// each spawn hangs under its point.
TEST_F(Backdrop, ATileHangsItsEnemiesAndHeliSharksUnderDistinctPoints)
{
    struct Case
    {
        std::vector<int> Draws;
        std::map<std::string, std::string> Expected; // point -> prefab root name
    } cases[] = {
        {{2, 1, 1, 0, 0, 0}, {{"EnemySpawnPt3", "MM_FishTank"}, {"EnemySpawnPt1", "MM_FishTankRed"}, {"HeliSharkSpawnPt1", "Menushark"}}},
        {{3, 0, 0, 2, 1}, {{"EnemySpawnPt1", "MM_FishTankRed"}, {"HeliSharkSpawnPt3", "Menushark"}, {"HeliSharkSpawnPt1", "Menushark"}}},
    };
    std::string points;
    for (const char* p : {"EnemySpawnPt1", "EnemySpawnPt2", "EnemySpawnPt3", "HeliSharkSpawnPt1", "HeliSharkSpawnPt2",
                          "HeliSharkSpawnPt3"})
        points += std::string("  object ") + p + "\n";
    int n = 0;
    int taken = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(n);
        for (int d : c.Draws)
            QueueDraws({d});
        taken += int(c.Draws.size());
        const std::string tile = "Tile" + std::to_string(n++);
        LoadReadable("object " + tile + "\n  component MainMenuTileMgr\n    EnemySpawn1 = MM_FishTank\n"
                     "    EnemySpawn2 = MM_FishTankRed\n    HeliSharkSpawn = Menushark\n" + points);
        Step();
        EXPECT_EQ(TakenDraws(), taken);
        GameObject* root = FindGameObject(tile);
        std::map<std::string, std::string> found;
        const Transform* own = root->GetTransform();
        for (int32_t i = 0; i < int32_t(own->GetChildren().size()); ++i)
        {
            const Transform* point = own->GetChild(i);
            for (int32_t k = 0; k < int32_t(point->GetChildren().size()); ++k)
                found[point->GetOwner()->GetName()] = point->GetChild(k)->GetOwner()->GetName();
        }
        EXPECT_EQ(found, c.Expected);
        root->Destroy();
        Step();
    }
}

// A tile without its points spawns nothing but draws as ever.
TEST_F(Backdrop, ATileWithoutPointsDrawsButSpawnsNothing)
{
    QueueDraws({0, 1, 1, 1, 0, 1});
    LoadReadable("object Bare\n  component MainMenuTileMgr\n    EnemySpawn1 = MM_FishTank\n"
                 "    HeliSharkSpawn = Menushark\n");
    Step();
    EXPECT_EQ(TakenDraws(), 6);
    EXPECT_EQ(Live("MM_FishTank"), 0);
    EXPECT_EQ(Live("Menushark"), 0);
}

// Tiles in the first update and every 2.7 s after (the time carried over); heli-sharks one
// interval after the delay, then every interval, each at the spawner's own pose.
TEST_F(Backdrop, TheTileAndHeliSharkTimersSpawnOnTheirBeat)
{
    StepSeconds = 0.025;
    LoadReadable("object Gen\n  component MainMenuTileGenerator\n    Tile = MM_Shell\n"
                 "object Sharks\n  position 3 4 5\n  rotation 0.7071068 0 0.7071068 0\n"
                 "  component MenuHeliSharkSpawn\n    SpawnDelay = 1\n    SpawnInterval = 3\n    SpawnPos = 9 9 9\n");
    std::vector<double> tiles, sharks;
    int lastShells = 0;
    for (int frame = 1; frame <= 420; ++frame)
    {
        const int before = int(Named("Menushark").size());
        Step();
        const double t = frame * StepSeconds;
        // The shells remove themselves after 0.6 s, so count the new ones as they come.
        const int shells = Live("MM_Shell");
        if (shells > lastShells)
            tiles.push_back(t);
        lastShells = shells;
        std::vector<GameObject*> all = Named("Menushark");
        if (int(all.size()) > before)
        {
            sharks.push_back(t);
            EXPECT_TRUE(Near(all.back()->GetTransform()->Position, Vec3(3, 4, 5)));
        }
    }
    ASSERT_EQ(tiles.size(), 4u);
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_NEAR(tiles[i], 0.025 + 2.7 * double(i), 0.03) << i;
    ASSERT_EQ(sharks.size(), 3u);
    for (size_t i = 0; i < sharks.size(); ++i)
        EXPECT_NEAR(sharks[i], 4.0 + 3.0 * double(i), 0.03) << i;
}

// Every contact start releases one object at each child point, at the point's world pose.
TEST_F(Backdrop, ATriggerReleasesOneObjectPerPointAtEachContact)
{
    LoadReadable("object Trigger\n  position 10 0 0\n  rotation 0.7071068 0 0.7071068 0\n"
                 "  component MM_TriggerSpawnPt\n    ObjToSpawn = MM_Bubbles\n"
                 "  object P1\n    position 1 0 0\n  object P2\n    position 0 2 0\n  object P3\n    position 0 0 3\n");
    Step();
    MM_TriggerSpawnPt* trigger = Find<MM_TriggerSpawnPt>("Trigger");
    ASSERT_EQ(trigger->SpawnPoints.size(), 3u);
    trigger->OnCollisionEnter(nullptr);
    trigger->OnCollisionEnter(nullptr);
    std::vector<GameObject*> made = Named("MM_Bubbles");
    ASSERT_EQ(made.size(), 6u);
    const Vec3 expected[] = {{10, 0, -1}, {10, 2, 0}, {13, 0, 0}};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(Near(made[i]->GetTransform()->Position, expected[i % 3], 1e-3f)) << i;
}

class MenuActors : public Backdrop
{
protected:
    // The tank with its part chain and flashes, and two layer-1 targets at the given places
    // (the first in the layer list first).
    void LoadTank(const Vec3& first, const Vec3& second, const std::string& tankFields = "")
    {
        auto target = [](const char* name, const Vec3& at)
        {
            return std::string("object ") + name + "\n  position " + std::to_string(at.x) + " " + std::to_string(at.y) +
                   " " + std::to_string(at.z) + "\n  component Collision3D\n    Type = 1\n    Dimensions = 0.5 0.5 0.5\n"
                   "    MaskLayer = 1\n";
        };
        LoadReadable("object Tank\n  component LockOntoTarget\n    RotateXAxis = 0\n    TurnSpeedYAxis = 100\n"
                     "  component MM_TankController\n    Projectile = MM_Shell\n" + tankFields +
                     "  object TurretModel\n    object PlayerTankGun\n      object GunEmplacSys\n"
                     "  object ProjPt\n    position 0 1 2\n"
                     "  object muzzleflash1\n    component Renderer\n      Active = 0\n"
                     "  object muzzleflash2\n    component Renderer\n      Active = 0\n" +
                     target("First", first) + target("Second", second));
        Tank = Find<MM_TankController>("Tank");
        Lock = Find<LockOntoTarget>("Tank");
    }
    GameObject* LockTarget() const
    {
        const Transform* t = Lock->Target.Get();
        return t ? t->GetOwner() : nullptr;
    }
    MM_TankController* Tank = nullptr;
    LockOntoTarget* Lock = nullptr;
};

// The first collider of layer 1 within range wins, not the nearest; 99 units is within the
// default range of 10000 (squared), 101 is not; a destroyed target gives way to the next.
TEST_F(MenuActors, TheTankTakesTheFirstEnemyInRangeAndKeepsIt)
{
    LoadTank({0, 0, 50}, {0, 0, 5});
    Step(2);
    ASSERT_NE(LockTarget(), nullptr);
    EXPECT_EQ(LockTarget()->GetName(), "First");
    FindGameObject("First")->Destroy();
    Step(2);
    ASSERT_NE(LockTarget(), nullptr);
    EXPECT_EQ(LockTarget()->GetName(), "Second");

    for (const auto& [distance, inRange] : std::vector<std::pair<float, bool>>{{99.0f, true}, {101.0f, false}})
    {
        SCOPED_TRACE(distance);
        for (GameObject* object : Named("Tank"))
            object->Destroy();
        for (GameObject* object : Named("Second"))
            object->Destroy();
        for (GameObject* object : Named("First"))
            object->Destroy();
        Step();
        LoadTank({distance, 0, 0}, {0, 500, 0});
        Step(2);
        EXPECT_EQ(LockTarget() != nullptr, inRange);
    }
}

// A switched-off collider is still a target: the search passes over free entries only.
TEST_F(MenuActors, TheTankTakesASwitchedOffColliderToo)
{
    LoadTank({0, 0, 50}, {0, 0, 5});
    FindGameObject("First")->GetCollision3D()->SetActive(false);
    Step(2);
    ASSERT_NE(LockTarget(), nullptr);
    EXPECT_EQ(LockTarget()->GetName(), "First");
}

// Locked on, a shell leaves "ProjPt" every AtkInterval (the timer starting again from 0), both
// flashes show from the shot for FlashDuration.
TEST_F(MenuActors, LockedOnTheTankFiresOnItsBeatWithBothFlashes)
{
    StepSeconds = 0.025;
    LoadTank({0, 0, 20}, {0, 500, 0}, "    AtkInterval = 0.24\n    FlashDuration = 0.05\n");
    Step(3);
    ASSERT_TRUE(Lock->IsLockedOn);
    Renderer* flash1 = FindGameObject("muzzleflash1")->GetRenderer();
    Renderer* flash2 = FindGameObject("muzzleflash2")->GetRenderer();
    std::vector<int> shots, flashFrames;
    for (int frame = 1; frame <= 60; ++frame)
    {
        const int before = int(Named("MM_Shell").size());
        Step();
        std::vector<GameObject*> shells = Named("MM_Shell");
        if (int(shells.size()) > before)
        {
            shots.push_back(frame);
            // Placed at the point, then moved along the tank's forward axis in the same frame.
            // A freed slot may be reused, so the new shell is the one nearest the point.
            const Vec3 at = FindGameObject("ProjPt")->GetTransform()->GetWorldPosition();
            float nearest = 1e9f;
            for (GameObject* shell : shells)
            {
                const Vec3 p = shell->GetTransform()->Position;
                EXPECT_NEAR(p.x, at.x, 1e-3f);
                EXPECT_NEAR(p.y, at.y, 1e-3f);
                nearest = std::min(nearest, std::fabs(p.z - at.z));
            }
            EXPECT_LE(nearest, 60.0f * 0.025f + 1e-3f);
        }
        EXPECT_EQ(flash1->IsActive(), flash2->IsActive());
        if (flash1->IsActive())
            flashFrames.push_back(frame);
    }
    ASSERT_GE(shots.size(), 5u);
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_EQ(shots[i] - shots[i - 1], 10) << i;
    // On in the frame of the shot and the next two (0.05 s gathered by the third).
    EXPECT_EQ(std::count(flashFrames.begin(), flashFrames.end(), shots[1] + 1), 1);
    EXPECT_EQ(std::count(flashFrames.begin(), flashFrames.end(), shots[1] + 3), 0);
}

// No lock on the object, no waypoints in the scene: nothing turns or fires, nothing breaks.
TEST_F(MenuActors, ActorsWithoutTheirPartsStayQuiet)
{
    LoadReadable("object Bare\n  component MM_TankController\n    Projectile = MM_Shell\n"
                 "object Lost\n  component MenuFishTank\n    Speed = 2\n");
    Step(20);
    EXPECT_EQ(Live("MM_Shell"), 0);
    const Transform* lost = TransformOf("Lost");
    EXPECT_NEAR(lost->Position.z, 20 * 0.02f * 2.0f, 0.05f) << "drives straight on";
}

// A fish tank with "MaxWaypoints" 3 goes 1, 2, 1, 2 ...; one that starts past the last wraps.
TEST_F(MenuActors, AFishTankCyclesThroughItsWaypoints)
{
    LoadReadable("object FT_Waypt1\n  position 0 0 10\nobject FT_Waypt2\n  position 10 0 0\n"
                 "object Fish\n  component LockOntoTarget\n  component MenuFishTank\n    MaxWaypoints = 3\n"
                 "object Stray\n  component MenuFishTank\n    Waypoint = 12\n    MaxWaypoints = 3\n");
    Step();
    MenuFishTank* fish = Find<MenuFishTank>("Fish");
    std::vector<std::string> visited;
    for (int i = 0; i < 4; ++i)
    {
        visited.push_back(fish->WaypointTarget.Get()->GetOwner()->GetName());
        fish->OnCollisionEnter(nullptr);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"FT_Waypt1", "FT_Waypt2", "FT_Waypt1", "FT_Waypt2"}));
    EXPECT_EQ(Find<LockOntoTarget>("Fish")->Target.Get()->GetOwner()->GetName(), "FT_Waypt1");
    // A start number past the named waypoints is taken back to the first; it then wraps as ever.
    MenuFishTank* stray = Find<MenuFishTank>("Stray");
    EXPECT_EQ(stray->Waypoint, 1);
    stray->Waypoint = 5;
    stray->OnCollisionEnter(nullptr);
    EXPECT_EQ(stray->Waypoint, 1);
    // Heading for its waypoint: it turns to face it as it drives.
    fish->OnCollisionEnter(nullptr);
    Step(30);
    const Vec3 forward = TransformOf("Fish")->GetWorldForward();
    EXPECT_GT(forward.x, 0.9f);
}

// A heli-shark covers Speed x KillTimer and is gone; the rig turns RtnSpd degrees a second and
// makes layers 0 and 1 meet.
TEST_F(MenuActors, HeliSharksFlyAndVanishAndTheRigTurns)
{
    StepSeconds = 0.025;
    LoadReadable("object Shark\n  component MenuHeliShark\n"
                 "object Rig\n  component MenuOrbitCam\n    RtnSpd = 90\n");
    int frames = 0;
    float travelled = 0.0f;
    while (Live("Shark") == 1 && frames < 200)
    {
        travelled = TransformOf("Shark")->Position.z;
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 80, 1);
    EXPECT_NEAR(travelled, 6.0f, 0.1f);
    EXPECT_NE(Collision3DSystem::Instance()->LayerMasks[0] & (1u << 1), 0u);
    // A quarter turn a second: after two seconds of turning it looks back the other way.
    const MenuOrbitCam* rig = Find<MenuOrbitCam>("Rig");
    ASSERT_NE(rig, nullptr);
    Transform* t = TransformOf("Rig");
    t->SetRotation(Quaternion());
    Step(80);
    EXPECT_NEAR(t->GetWorldForward().z, -1.0f, 0.01f);
}

// The real menu for two minutes: tiles, fish tanks and heli-sharks come and go, the tank fires,
// and the number of objects stays bounded.
TEST_F(Backdrop, TheMenuBackdropRunsTwoMinutesWithinBounds)
{
    StepSeconds = 0.025;
    for (int draw : qwtest::MenuDraws(400))
        QueueDraws({draw});
    engine->Objects.ScenePath = "Assets\\Scenes\\FinalMainMenu.scn";
    engine->Objects.LoadRequest = true;
    BeginCapture();
    Step(2);
    std::map<std::string, int> most;
    std::map<std::string, bool> seenGone;
    size_t mostObjects = 0;
    for (int frame = 0; frame < 4800; ++frame)
    {
        Step();
        size_t alive = 0;
        for (GameObject& object : engine->Objects.Objects)
            alive += object.Alive;
        mostObjects = std::max(mostObjects, alive);
        for (const char* name : {"MM_Tile", "MM_FishTank", "MM_FishTankRed", "Menushark", "MM_Shell"})
            most[name] = std::max(most[name], Live(name));
    }
    const std::string printed = EndCapture();
    EXPECT_EQ(printed.find("Cannot load"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Unknown"), std::string::npos) << printed;
    for (const char* name : {"MM_Tile", "Menushark", "MM_Shell"})
        EXPECT_GT(most[name], 0) << name;
    EXPECT_GT(most["MM_FishTank"] + most["MM_FishTankRed"], 0);
    EXPECT_LE(most["MM_Tile"], 9);
    EXPECT_LT(mostObjects, 600u);
    // Tiles last 14 s: a sixth of them at most are alive at once.
    EXPECT_LE(Live("MM_Tile"), 6);
}

} // namespace
