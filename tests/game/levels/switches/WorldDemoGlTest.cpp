// "world_demo.scn" in the running engine on the OpenGL back end, played through the keyboard and
// the mouse: the tank drives onto the plate, the target beside it rises, the cursor is held on
// the target with the left button down until a shell of the tank's own gun hits it, the gate
// slides open and the next wave of fish tanks comes in beyond it. Needs a display (the test run
// uses Xvfb) and skips without one. Read-backs go to TestOutput/.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Renderer.h"
#include "engine/platform/input/InputDevices.h"
#include "game/rules/EnemyEvents.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/levels/gates/StandardGate.h"
#include "game/levels/switches/SwitchLvl2.h"
#include "game/levels/switches/SwitchOpenerLvl2.h"
#include "game/player/tank/TankCommon.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/RealWindowEngine.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

class WorldDemoGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("World demo test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        input = Window.Input;
        engine->Objects.ScenePath = "Assets\\Scenes\\world_demo.scn";
        RunFrames(2);
        ASSERT_NE(FindGameObject("TankPlayer"), nullptr);
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
    }

    void TearDown() override { Window.Stop(); }

    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            ASSERT_TRUE(Window.Frame(0.02));
        }
    }

    static Vec3 WorldOf(const char* name) { return FindGameObject(name)->GetTransform()->GetWorldPosition(); }
    void Key(int code, bool down) { input->Keys[code] = down ? 0x80 : 0; }
    void ReleaseKeys()
    {
        for (int code : {tank::KeyW, tank::KeyA, tank::KeyS, tank::KeyD})
            Key(code, false);
    }

    // One frame of driving toward the goal: of the eight key choices, the one whose drive
    // direction (away from the camera for W, across it for A and D) points most nearly at it.
    void DriveToward(const Vec3& goal)
    {
        const Vec3 tank = WorldOf("TankPlayer");
        const Vec3 camera = WorldOf("PlayerTankCam");
        Vec3 away, toGoal;
        ASSERT_TRUE(tank::HorizontalDirection(tank - camera, away));
        ASSERT_TRUE(tank::HorizontalDirection(goal - tank, toGoal));
        const Vec3 left = Vec3Cross(away, Vec3{0.0f, 1.0f, 0.0f});
        struct Choice
        {
            int Forward, Side; // +1 W / -1 S, +1 A / -1 D
        };
        const Choice choices[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        Choice best = choices[0];
        float bestDot = -2.0f;
        for (const Choice& c : choices)
        {
            const Vec3 d = Vec3Normalize(away * float(c.Forward) + left * float(c.Side));
            if (Vec3Dot(d, toGoal) > bestDot)
            {
                bestDot = Vec3Dot(d, toGoal);
                best = c;
            }
        }
        Key(tank::KeyW, best.Forward > 0);
        Key(tank::KeyS, best.Forward < 0);
        Key(tank::KeyA, best.Side > 0);
        Key(tank::KeyD, best.Side < 0);
        RunFrames(1);
    }

    // The frame's pixel colour at a world point, or false when the point is off the frame.
    static bool ColourAt(const platform::Image& frame, const Vec3& p, int rgb[3])
    {
        int x = 0, y = 0;
        if (!qwtest::WorldToPixel(p, frame, x, y) || x < 0 || y < 0 || x >= frame.Width || y >= frame.Height)
            return false;
        const size_t i = (size_t(y) * size_t(frame.Width) + size_t(x)) * 4;
        for (int c = 0; c < 3; ++c)
            rgb[c] = frame.Rgba[i + size_t(c)];
        return true;
    }
    // The door's amber, lit or in shade, and not the sand: hardly any blue beside its red.
    static bool Amber(const int rgb[3]) { return rgb[0] > 60 && rgb[2] * 3 < rgb[0] && rgb[1] > rgb[2]; }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
    platform::NullInputDevices* input = nullptr;
};

TEST_F(WorldDemoGl, DrivingOntoThePlateAndShootingTheTargetOpensTheGateAndLetsTheWaveIn)
{
    for (const char* name : {"Gate_Main", "Gate_Main_Door", "SwitchOpener", "Plate_1", "LevelManager", "PlayerTankCam",
                             "PlayerTankTurret"})
        ASSERT_NE(FindGameObject(name), nullptr) << name;
    StandardGate* gate = FindGameObject("Gate_Main")->Get<StandardGate>();
    SwitchOpenerLvl2* opener = FindGameObject("SwitchOpener")->Get<SwitchOpenerLvl2>();
    const SwitchLvl2* plate = FindGameObject("Plate_1")->Get<SwitchLvl2>();
    StandardLvlMgr* manager = FindGameObject("LevelManager")->Get<StandardLvlMgr>();
    ASSERT_TRUE(gate && opener && plate && manager);
    EXPECT_EQ(gate->State, GateState::CLOSED);
    const Vec3 doorClosed = WorldOf("Gate_Main_Door");

    // Drive onto the plate and stop on it.
    const Vec3 onPlate = WorldOf("Plate_1");
    int frames = 0;
    for (; frames < 400; ++frames)
    {
        const Vec3 tank = WorldOf("TankPlayer");
        if (std::hypot(tank.x - onPlate.x, tank.z - onPlate.z) < 1.0f)
            break;
        DriveToward(onPlate);
    }
    ReleaseKeys();
    ASSERT_LT(frames, 400) << "the tank never reached the plate";
    RunFrames(60);
    const Vec3 parked = WorldOf("TankPlayer");
    EXPECT_LT(std::fabs(parked.x - onPlate.x), 2.0f);
    EXPECT_LT(std::fabs(parked.z - onPlate.z), 2.0f);
    EXPECT_EQ(FindGameObject("Plate_1")->GetRenderer()->RenderData.Texture1, plate->ActiveTextureIndex);
    ASSERT_TRUE(opener->Raised) << "the target stands up while the tank is on the plate";
    EXPECT_EQ(gate->State, GateState::CLOSED);
    const platform::Image closed = qwtest::ReadBackAndSave("world_demo_gate_closed");
    int rgb[3] = {};
    ASSERT_TRUE(ColourAt(closed, doorClosed, rgb));
    EXPECT_TRUE(Amber(rgb)) << "the closed door in view: " << rgb[0] << " " << rgb[1] << " " << rgb[2];

    // Aim with the cursor at the target, at the turret's height, and fire the main gun.
    const Vec3 target = WorldOf("SwitchOpener");
    const float turretHeight = WorldOf("PlayerTankTurret").y;
    int x = 0, y = 0;
    ASSERT_TRUE(qwtest::WorldToPixel({target.x, turretHeight, target.z}, closed, x, y));
    input->CursorX = x;
    input->CursorY = y;
    input->Mouse.Buttons[0] = 0x80;
    for (frames = 0; frames < 150 && gate->State == GateState::CLOSED; ++frames)
        RunFrames(1);
    input->Mouse.Buttons[0] = 0;
    ASSERT_NE(gate->State, GateState::CLOSED) << "the tank's shells never hit the target";
    EXPECT_FALSE(opener->IsActive()) << "the target is spent";

    // The door slides its full way in 1.5 s; the wave's three fish tanks come in one by one.
    RunFrames(100);
    EXPECT_EQ(gate->State, GateState::OPENED);
    const Vec3 doorOpen = WorldOf("Gate_Main_Door");
    EXPECT_GT(Vec3Length(doorOpen - doorClosed), 4.9f);
    const platform::Image open = qwtest::ReadBackAndSave("world_demo_gate_open");
    ASSERT_TRUE(ColourAt(open, doorClosed, rgb));
    EXPECT_FALSE(Amber(rgb)) << "the gateway is clear: " << rgb[0] << " " << rgb[1] << " " << rgb[2];
    EXPECT_EQ(qwtest::CountLive(*engine, "SpawnedFishTankMk2"), 3);
    EXPECT_EQ(manager->GetLiveEnemyCount(EnemyKind::FishTank), 3);
    for (GameObject& object : engine->Objects.Objects)
    {
        if (object.Alive && object.Name == "SpawnedFishTankMk2")
        {
            EXPECT_GT(object.GetTransform()->GetWorldPosition().z, doorClosed.z) << "beyond the gate";
        }
    }
}

} // namespace
