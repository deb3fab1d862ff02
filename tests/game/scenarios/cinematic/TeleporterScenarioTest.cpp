/*
 * Plays a player's arrival and departure by teleporter in small scenes and follows camera,
 * borders, animation and player through the frames. The fixture builds a teleporter with its own
 * camera and a hand-made clip that moves one frame a step at the harness's usual step length, so
 * spawn and erase frames are reached by stepping. The arrival and departure tests queue the
 * trigger event and then step until the scenario's own end event is heard. The border manager is a
 * shared instance, so the fixture resets it before and after a test. Tests that need a fresh scene
 * midway call TearDown and SetUp themselves.
 */
#include "game/rules/CineMgr.h"
#include "game/scenarios/cinematic/TelePlayerInScenario.h"
#include "game/scenarios/cinematic/TelePlayerOutScenario.h"

#include "engine/core/objects/GameObject.h"
#include "engine/graphics/animation/Animation3D.h"
#include "engine/graphics/animation/Animation3DSystem.h"
#include "engine/graphics/animation/AnimationClip.h"
#include "engine/graphics/camera/Camera.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "tests/support/EnemyFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// The player tree the teleporters look for: a root, the tank with its position object, the
// camera and the focus object.
const char* const PlayerTree = R"(object PlayerRoot
  object TankPlayer
    object PlayerPos
  object PlayerTankCam
    position 0 6 -8
    component Camera
  object PlayerFocus
  object GunEmplacSys
)";

class TeleporterTest : public qwtest::EnemyFixture
{
protected:
    // The border manager outlives a single test, so its state is cleared here as well as in
    // TearDown, before new borders are made.
    void SetUp() override
    {
        EnemyFixture::SetUp();
        Step();
        CineMgr::Instance().Reset();
        CineMgr::Instance().CreateBorders();
    }
    void TearDown() override
    {
        CineMgr::Instance().Reset();
        EnemyFixture::TearDown();
    }

    // A teleporter at (10, 0, 4) with its camera and an animation of frames 0 to lastFrame, one
    // frame a step (no animation at all for lastFrame < 0), and the scenario's own lines.
    void LoadTeleporter(const std::string& scenario, int lastFrame, const std::string& extra = "")
    {
        // The extra objects come first in the text, so a player tree passed in stands beside the
        // teleporter and not under it. TeleCam is a child at (0, 5, 10), which puts it at (10, 5,
        // 14) in the world. It starts inactive, so a later switch to it must come from the
        // scenario.
        LoadReadable(extra + "object Teleporter\n  position 10 0 4\n  component Audio\n" + scenario +
                     "  object TeleAnim\n" + (lastFrame >= 0 ? "    component Animation3D\n      InstanceId = 0\n" : "") +
                     "  object TeleCam\n    position 0 5 10\n    component Camera\n      Active = 0\n");
        if (lastFrame < 0)
            return;
        // A node clip at the harness's frame rate, so the frame number is the step count.
        Animation3DSystem* animations = Animation3DSystem::Instance();
        AnimationClip* root = animations->CreateClip(2);
        root->Name = "tele_test.fbx";
        root->FrameRate = 50;
        // Frames 0 to lastFrame take one key more than lastFrame: 60 gives 61 keys and a duration
        // of 60 / 50 = 1.2 s.
        root->Keys.resize(static_cast<size_t>(lastFrame + 1));
        root->Duration = float(lastFrame) / 50.0f;
        root->FrameTime = 1.0f / 50.0f;
        AnimationClip* node = root->AddChild();
        node->Name = "Ring";
        Animation3D* animation = FindGameObject("TeleAnim")->GetAnimation3D();
        animation->BindClip(node);
        // Left stopped, so that IsPlaying() turning true later shows the scenario started it.
        animation->SetPlaying(false);
    }
    Animation3D* TeleAnimation() const { return FindGameObject("TeleAnim")->GetAnimation3D(); }
    // Whether the object is switched on: its transform's Active flag.
    static bool On(const GameObject* object) { return object && object->GetTransform()->Active != 0; }
    int32_t ActiveCamera() const { return GetCameraSystem()->ActiveCamera; }
    int32_t CameraOf(const char* name) const { return FindGameObject(name)->GetCamera()->Index; }

    // Writes the arrival's fields with the prefab, spawn frame and glide time left open. The ids
    // Arrive and S_Arrive are the ones the arrival tests queue and wait for, so they have to
    // change together.
    std::string InFields(const std::string& prefab, int spawnFrame, float time)
    {
        return "  component TelePlayerInScenario\n    AnimationName = TeleAnim\n    CameraName = TeleCam\n"
               "    PlayerPrefab = " +
               prefab + "\n    PlayerCameraName = PlayerTankCam\n    PlayerPosObjName = PlayerPos\n"
                        "    PlayerCamPosObjName = PlayerFocus\n    SpawnFrame = " +
               std::to_string(spawnFrame) + "\n    SpawnOffset = 0 0 3\n    CameraTransitionTime = " +
               std::to_string(time) + "\n    ScenarioTriggerId = Arrive\n    ScenarioStringId = S_Arrive\n";
    }
};

TEST_F(TeleporterTest, ArrivalSpawnsOnTheSpawnFrameThenGlidesAndHandsOver)
{
    const std::string prefab = WritePrefab("TelePlayer", PlayerTree);
    LoadTeleporter(InFields(prefab, 30, 0.1f), 60);
    Step();
    Queue(LEVEL_EVENT_END, "Arrive");
    Step(2); // the trigger is heard in this frame's event step
    EXPECT_EQ(ActiveCamera(), CameraOf("TeleCam"));
    EXPECT_EQ(CineMgr::Instance().State, CineMgrState::Entering) << "the borders come in";
    EXPECT_TRUE(TeleAnimation()->IsPlaying());
    // No player may exist on any frame before the spawn frame. The limit on Frame ends the test if
    // the animation stalls, which would otherwise loop forever.
    while (TeleAnimation()->GetFrame() < 30)
    {
        EXPECT_EQ(CountLive("PlayerRoot"), 0) << "frame " << TeleAnimation()->GetFrame();
        Step();
        ASSERT_LT(Frame, 80);
    }
    // The animation moves after the scenarios: the next update is the first to see frame 30.
    EXPECT_EQ(CountLive("PlayerRoot"), 0);
    Step();
    ASSERT_EQ(CountLive("PlayerRoot"), 1);
    GameObject* player = FindGameObject("PlayerRoot");
    EXPECT_FALSE(On(player)) << "spawned switched off";
    EXPECT_FALSE(On(FindGameObject("TankPlayer")));
    // The teleporter's place (10, 0, 4) plus SpawnOffset (0, 0, 3) gives the position object (10,
    // 0, 7), while the focus object lands on the teleporter itself without the offset.
    EXPECT_EQ(TransformOf("PlayerPos")->GetWorldPosition(), Vec3(10.0f, 0.0f, 7.0f));
    EXPECT_EQ(TransformOf("PlayerFocus")->GetWorldPosition(), Vec3(10.0f, 0.0f, 4.0f));
    EXPECT_EQ(ActiveCamera(), CameraOf("TeleCam"));
    Step(2);
    // The spawn is announced while the player is still switched off; the scenario's own end event
    // comes later, at the handover.
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "PlayerSpawned"), 1);

    // The glide: from the camera's own place toward the player camera, looking at the tank.
    const Vec3 start(10.0f, 5.0f, 14.0f);
    // The start above is TeleCam's world place, (10, 0, 4) plus (0, 5, 10). The end is read from
    // the spawned tree, so it can be taken only after the spawn.
    const Vec3 end = TransformOf("PlayerTankCam")->GetWorldPosition();
    const Vec3 at = TransformOf("TeleCam")->GetWorldPosition();
    // Two loose bounds show the glide is under way without fixing its curve: the camera has left
    // its start and is nearer to the end than the start was.
    EXPECT_GT(Vec3Length(at - start), 0.1f);
    EXPECT_LT(Vec3Length(at - end), Vec3Length(start - end));
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "S_Arrive", 20));
    EXPECT_TRUE(On(player));
    EXPECT_TRUE(On(FindGameObject("TankPlayer")));
    EXPECT_EQ(ActiveCamera(), CameraOf("PlayerTankCam"));
    EXPECT_EQ(CineMgr::Instance().State, CineMgrState::Leaving);
    // Counted again after the handover, to show that the glide's later frames neither announce nor
    // spawn a second time.
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "PlayerSpawned"), 1);
    EXPECT_EQ(CountLive("PlayerRoot"), 1);
}

// Runs the arrival once for each row of the table. A missing part must not hang the script:
// S_Arrive has to be heard in every case, and a player that did spawn has to end switched on.
TEST_F(TeleporterTest, ArrivalFailuresHandOverWhatThereIsAndEnd)
{
    struct Case
    {
        const char* Name;
        const char* Tree; // null: a prefab name that resolves to nothing
        int LastFrame;    // -1: no animation
        bool Announced;   // "PlayerSpawned" raised
        bool PlayerOn;    // a spawned player ends switched on
    };
    const Case cases[] = {
        {"no animation spawns at once", "full", -1, true, true},
        {"missing prefab", nullptr, 10, false, false},
        {"player camera missing", "object PlayerRoot\n  object PlayerPos\n  object PlayerFocus\n", 5, true, true},
        {"focus missing", "object PlayerRoot\n  object PlayerPos\n  object PlayerTankCam\n    component Camera\n", 5,
         true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Rebuilds the fixture by hand, since the cases share one test body: the scene and the
        // border manager start afresh, and the log is emptied so that an event from the case
        // before can't satisfy this one.
        TearDown();
        SetUp();
        Log.clear();
        // The word "full" stands for PlayerTree, and a null tree writes no prefab at all, so the
        // name given to the scenario then resolves to nothing.
        const std::string tree = c.Tree && std::string(c.Tree) == "full" ? PlayerTree : c.Tree ? c.Tree : "";
        const std::string prefab = c.Tree ? WritePrefab("TelePlayerF", tree) : "NoSuchPlayerPrefab";
        // Spawn frame 3 lies inside both clip lengths used, 5 and 10, so the clip doesn't run out
        // before the spawn. A time of 0 leaves no glide to wait for.
        LoadTeleporter(InFields(prefab, 3, 0.0f), c.LastFrame);
        Step();
        Queue(LEVEL_EVENT_END, "Arrive");
        BeginCapture();
        const bool ended = StepUntil(LEVEL_EVENT_END, "S_Arrive", 30);
        const std::string printed = EndCapture();
        EXPECT_TRUE(ended) << LogText();
        EXPECT_EQ(Heard(LEVEL_EVENT_END, "PlayerSpawned"), c.Announced);
        GameObject* player = FindGameObject("PlayerRoot");
        // On() is false for a null object, so the missing prefab case passes here with no player
        // in the scene.
        EXPECT_EQ(On(player), c.PlayerOn);
        // The expected message hangs on the text of the first case's name, so renaming that row
        // means changing this line too.
        const bool failure = std::string(c.Name) != "no animation spawns at once";
        EXPECT_EQ(printed.find("Teleport arrival S_Arrive: no") != std::string::npos, failure) << printed;
        if (!failure)
        {
            EXPECT_EQ(ActiveCamera(), CameraOf("PlayerTankCam"));
        }
    }
}

TEST_F(TeleporterTest, DepartureEasesBackThenErasesOnItsFrameAndEndsWhenTheAnimationStops)
{
    // Set after the fixture's SetUp, so it holds for this test's own steps: 0.1 / 0.025 = 4.
    StepSeconds = 0.025; // four steps of the 0.1 s glide
    LoadTeleporter("  component TelePlayerOutScenario\n    AnimationName = TeleAnim\n    CameraName = TeleCam\n"
                   "    PlayerCameraName = PlayerTankCam\n    PlayerObjectName = PlayerRoot\n"
                   "    EraseFrame = 8\n    CameraTransitionTime = 0.1\n"
                   "    ScenarioTriggerId = Leave\n    ScenarioStringId = S_Leave\n",
                   20, PlayerTree);
    Step();
    // Read before the trigger, because the scenario moves this camera to the player camera when it
    // starts.
    const Vec3 home = TransformOf("TeleCam")->GetWorldPosition();
    Queue(LEVEL_EVENT_END, "Leave");
    Step(2);
    GameObject* player = FindGameObject("PlayerRoot");
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(On(player));
    EXPECT_EQ(ActiveCamera(), CameraOf("TeleCam"));
    EXPECT_EQ(CineMgr::Instance().State, CineMgrState::Entering);
    // The camera jumped to the player camera and the trigger's frame ran the first step from
    // there: a quarter of the way back.
    Transform* camera = TransformOf("TeleCam");
    const Vec3 jump = TransformOf("PlayerTankCam")->GetWorldPosition();
    ASSERT_GT(Vec3Length(home - jump), 1.0f);
    EXPECT_NEAR(Vec3Length(camera->GetWorldPosition() - (jump + (home - jump) * 0.25f)), 0.0f, 1e-3f)
        << "the glide starts at the player camera";
    // Each step covers a share of the distance still left, and that share grows by a quarter a
    // step. The camera is at 0.25 of the whole way now, then at 0.25 + 0.75 * 0.5 = 0.625, then at
    // 0.625 + 0.375 * 0.75 = 0.90625, and the fourth step has share 1.
    const float fractions[] = {0.5f, 0.75f};
    for (float f : fractions)
    {
        const Vec3 before = camera->GetWorldPosition();
        Step();
        const Vec3 expected = before + (home - before) * f;
        EXPECT_NEAR(Vec3Length(camera->GetWorldPosition() - expected), 0.0f, 1e-3f) << "fraction " << f;
        // The animation has to wait for the camera, or the erase frame could pass while the view
        // is still gliding.
        EXPECT_FALSE(TeleAnimation()->IsPlaying());
    }
    Step();
    EXPECT_EQ(camera->GetWorldPosition(), home) << "the last step lands exactly";
    EXPECT_TRUE(TeleAnimation()->IsPlaying()) << "the animation starts on arrival";
    // With steps of 0.025 s a clip at 50 frames a second moves 1.25 frames a step, so the loop
    // waits for frame 8 to be reached and doesn't count steps.
    while (TeleAnimation()->GetFrame() < 8)
    {
        EXPECT_EQ(CountLive("PlayerRoot"), 1);
        Step();
        ASSERT_LT(Frame, 80);
    }
    // One more update is needed, as in the arrival: the scenario sees the frame number that the
    // animation reached after the scenario's last update.
    Step();
    EXPECT_EQ(CountLive("PlayerRoot"), 0) << "erased on the erase frame";
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "S_Leave")) << "the animation is still playing";
    // The clip runs on from the erase frame to frame 20, and the departure ends when it stops.
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "S_Leave", 40));
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "PlayerRemoved"), 1);
    EXPECT_LT(FrameOf(LEVEL_EVENT_END, "PlayerRemoved"), FrameOf(LEVEL_EVENT_END, "S_Leave"));
    // An arrival sends the borders out at its end, but a departure doesn't.
    EXPECT_NE(CineMgr::Instance().State, CineMgrState::Leaving) << "the borders stay in";
}

// Two ways for a departure to end with the player still there. In both the end event must be
// heard, so the script can go on, and PlayerRemoved must not be.
TEST_F(TeleporterTest, DepartureWithoutACameraLeavesThePlayerAndOneShortOfItsEraseFrameKeepsIt)
{
    // No camera: the player is untouched and the script goes on.
    LoadTeleporter("  component TelePlayerOutScenario\n    CameraName = NoCam\n    PlayerObjectName = PlayerRoot\n"
                   "    ScenarioTriggerId = Leave\n    ScenarioStringId = S_Leave\n",
                   -1, PlayerTree);
    Step();
    Queue(LEVEL_EVENT_END, "Leave");
    BeginCapture();
    EXPECT_TRUE(StepUntil(LEVEL_EVENT_END, "S_Leave", 10));
    // The missing camera is reported by name in the printed output, which is why the capture opens
    // before the steps.
    EXPECT_NE(EndCapture().find("no camera \"NoCam\""), std::string::npos);
    EXPECT_TRUE(On(FindGameObject("PlayerRoot")));
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "PlayerRemoved"));

    // An animation that stops before the erase frame ends the departure with the player kept.
    TearDown();
    SetUp();
    Log.clear();
    // The clip ends at frame 10 and the erase frame is 30, so the stop comes first.
    LoadTeleporter("  component TelePlayerOutScenario\n    AnimationName = TeleAnim\n    CameraName = TeleCam\n"
                   "    PlayerCameraName = PlayerTankCam\n    PlayerObjectName = PlayerRoot\n    EraseFrame = 30\n"
                   "    ScenarioTriggerId = Leave\n    ScenarioStringId = S_Leave\n",
                   10, PlayerTree);
    Step();
    Queue(LEVEL_EVENT_END, "Leave");
    EXPECT_TRUE(StepUntil(LEVEL_EVENT_END, "S_Leave", 40));
    EXPECT_EQ(CountLive("PlayerRoot"), 1);
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "PlayerRemoved"));
}

// Both scenarios share the trigger Go and are loaded with Active = 0, so one event tests the two
// together. The clamped values are read straight after loading, before any step.
TEST_F(TeleporterTest, NegativeFramesAndTimesReadAsZeroAndTheInactiveIgnoreTheirTrigger)
{
    LoadReadable("object In\n  component TelePlayerInScenario\n    Active = 0\n    SpawnFrame = -4\n"
                 "    CameraTransitionTime = -1\n    ScenarioTriggerId = Go\n"
                 "object Out\n  component TelePlayerOutScenario\n    Active = 0\n    EraseFrame = -2\n"
                 "    CameraTransitionTime = -3\n    ScenarioTriggerId = Go\n");
    TelePlayerInScenario* in = Find<TelePlayerInScenario>("In");
    TelePlayerOutScenario* out = Find<TelePlayerOutScenario>("Out");
    EXPECT_EQ(in->SpawnFrame, 0);
    EXPECT_EQ(in->CameraTransitionTime, 0.0f);
    EXPECT_EQ(out->EraseFrame, 0);
    EXPECT_EQ(out->CameraTransitionTime, 0.0f);
    // These three names aren't set in the scene text, so they are the defaults. The weapons name
    // matches the GunEmplacSys object in PlayerTree.
    EXPECT_EQ(in->PlayerEventId, "PlayerSpawned");
    EXPECT_EQ(out->PlayerEventId, "PlayerRemoved");
    EXPECT_EQ(out->PlayerWeaponsName, "GunEmplacSys");
    Step();
    Queue(LEVEL_EVENT_END, "Go");
    Step(3);
    EXPECT_FALSE(in->IsTriggered);
    EXPECT_FALSE(out->IsTriggered);
    // Neither scenario sets a ScenarioStringId, so a start would have been logged under "default".
    EXPECT_FALSE(Heard(LEVEL_EVENT_START, "default"));
}

} // namespace
