/*
 * Runs the cinematic camera, the boss switch, the relative shift and the renderer blend from scene
 * text to their end events. Each test loads a scene, queues the trigger name as an end event,
 * steps until the scenario reacts, and checks transforms, active flags, colours and the log. The
 * camera tests also depend on the shared CineMgr, which the fixture resets around each run. Where
 * a named object is missing, the scenarios are still expected to end, so that whatever waits for
 * them can go on.
 */
#include "game/rules/CineMgr.h"
#include "game/scenarios/cinematic/BossSwitchScenario.h"
#include "game/scenarios/cinematic/CinematicScenario.h"
#include "game/scenarios/cinematic/RelativeShiftScenario.h"
#include "game/scenarios/cinematic/RendererScenario.h"

#include "engine/core/objects/GameObject.h"
#include "engine/graphics/camera/Camera.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// A player tree, a look-at target and a cinematic camera, all roots.
const char* const CinematicSet = R"(object PlayerRoot
  object TankPlayer
    object CamFocus
      position 0 1 0
  object PlayerTankCam
    position 0 10 -10
    component Camera
  object GunEmplacSys
object Target
  position 20 0 0
object Prop
object CineCam
  position 20 5 -20
  component Camera
    Active = 0
)";

// The tests that loop over cases call TearDown and SetUp themselves, so the two must stay
// repeatable within one test and leave the fixture ready for the framework's own final TearDown.
class CinematicScenarioTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        // A step of 0.025 s divides the 0.1 s transitions into four equal parts, which the
        // expected values below rely on.
        StepSeconds = 0.025;
        ScenarioHarness::SetUp();
        Step();
        // The manager is a single instance shared by the tests, so its state is cleared before the
        // borders are made for this run.
        CineMgr::Instance().Reset();
        CineMgr::Instance().CreateBorders();
    }
    void TearDown() override
    {
        // Reset before the harness is torn down, so that nothing of this run is left in the
        // manager for the next one.
        CineMgr::Instance().Reset();
        ScenarioHarness::TearDown();
    }

    // Writes the scene text of one cinematic with working defaults, so that a case only has to
    // name the field it breaks. Fields that have no default line are appended at the end.
    static std::string Cinematic(const char* object, bool fromPlayer, const std::string& overrides,
                                 const char* time, const char* trigger, const char* name)
    {
        std::string s = std::string("object ") + object + "\n  component CinematicScenario\n    FromPlayer = " +
                        (fromPlayer ? "1" : "0") +
                        "\n    LookAtObjectName = Target\n    CameraName = CineCam\n"
                        "    PlayerCameraName = PlayerTankCam\n    PlayerObjectName = PlayerRoot\n"
                        "    PlayerCamPosObjName = CamFocus\n    CameraTransitionTime = " +
                        time + "\n    ScenarioTriggerId = " + trigger + "\n    ScenarioStringId = " + name + "\n";
        // Each override line "    Field = value" replaces that field's line.
        size_t at = 0;
        while (at < overrides.size())
        {
            // Every override line must end in a newline, since its place gives both the length of
            // the line and the start of the next.
            const size_t end = overrides.find('\n', at);
            const std::string line = overrides.substr(at, end - at + 1);
            // The key keeps its leading spaces and the equals sign. That way the key for
            // CameraName does not match inside the PlayerCameraName line.
            const std::string key = line.substr(0, line.find('=') + 1);
            const size_t old = s.find(key);
            if (old == std::string::npos)
                s += line;
            else
                s.replace(old, s.find('\n', old) - old + 1, line);
            at = end + 1;
        }
        return s;
    }
    // Reads the object's own flag and not its parents', which is why CamFocus can be on while
    // PlayerRoot is off. A missing object counts as off.
    static bool On(const char* name)
    {
        const GameObject* object = FindGameObject(name);
        return object && object->GetTransform()->Active != 0;
    }
    bool CameraActive(const char* name) const
    {
        // The camera system holds the active camera as an index, so the comparison is by index.
        // The named object must exist and have a Camera.
        return GetCameraSystem()->ActiveCamera == FindGameObject(name)->GetCamera()->Index;
    }
};

TEST_F(CinematicScenarioTest, GlidesOutInEqualStepsThenBackHandsThePlayerItsCamera)
{
    LoadReadable(std::string(CinematicSet) + Cinematic("Script_In", true, "", "0.1", "GoIn", "S_In") +
                 Cinematic("Script_Out", false, "", "0", "GoOut", "S_Out"));
    Step();
    Queue(LEVEL_EVENT_END, "GoIn");
    Step(2); // heard in the second frame's event step, whose update takes the first step
    EXPECT_TRUE(CameraActive("CineCam"));
    EXPECT_EQ(CineMgr::Instance().State, CineMgrState::Entering);
    EXPECT_FALSE(On("PlayerRoot"));
    EXPECT_FALSE(On("GunEmplacSys"));
    EXPECT_TRUE(On("CamFocus")) << "the tank's parts stay in view";
    // The glide runs from the player camera's world position to the place the scene gave CineCam.
    // The first of the four steps should therefore stand at 5, 8.75, -12.5.
    const Vec3 from(0.0f, 10.0f, -10.0f), to(20.0f, 5.0f, -20.0f);
    Transform* camera = TransformOf("CineCam");
    for (int i = 1; i <= 4; ++i)
    {
        // The first step was already taken by the two frames above, so only the later ones need a
        // new frame.
        if (i > 1)
            Step();
        const Vec3 expected = Vec3Lerp(from, to, 0.25f * float(i));
        EXPECT_LT(Vec3Length(camera->GetWorldPosition() - expected), 1e-3f) << "step " << i;
    }
    // Compared exactly, without the tolerance used on the way, so a leftover from summing the
    // steps would show here.
    EXPECT_EQ(camera->GetWorldPosition(), to) << "the last step lands exactly";
    // The gaze has arrived at the target: it lies straight ahead.
    const Vec3 ahead = Vec3Normalize(Vec3(20.0f, 0.0f, 0.0f) - to);
    // The direction is 0, -5, 20 before it is normalised. A dot product above 0.999 allows a
    // deviation of about 2.5 degrees.
    EXPECT_GT(Vec3Dot(camera->GetWorldForward(), ahead), 0.999f);
    Step(2);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "S_In"), 1);
    Step(5);
    EXPECT_EQ(camera->GetWorldPosition(), to) << "ended: it moves no more";
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "S_In"), 1);
    EXPECT_FALSE(On("PlayerRoot")) << "the way in leaves the player off";

    Step(40); // the borders are fully in
    Queue(LEVEL_EVENT_END, "GoOut");
    // With a transition time of 0 there is no glide to divide into steps, so the end must come
    // within the few frames that delivery takes.
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "S_Out", 6)) << "a zero-length way back hands back at once";
    EXPECT_TRUE(On("PlayerRoot"));
    EXPECT_TRUE(On("GunEmplacSys"));
    EXPECT_TRUE(CameraActive("PlayerTankCam"));
    EXPECT_EQ(CineMgr::Instance().State, CineMgrState::Leaving);
}

// Each case breaks one name. The Prop case names an object that exists but has no Camera, and must
// be reported just like a missing one.
TEST_F(CinematicScenarioTest, ACinematicThatCannotRunSaysWhatIsMissingGivesThePlayerBackAndEnds)
{
    struct Case
    {
        const char* Name;
        bool FromPlayer;
        const char* Overrides;
        const char* Printed;
    };
    const Case cases[] = {
        {"no camera object", true, "    CameraName = NoCam\n", "no camera \"NoCam\""},
        {"a camera object without a Camera", true, "    CameraName = Prop\n", "no camera \"Prop\""},
        {"no look-at object", true, "    LookAtObjectName = Nowhere\n", "no look-at object \"Nowhere\""},
        {"no focus object", true, "    PlayerCamPosObjName = Nowhere\n", "no player focus object \"Nowhere\""},
        {"back without the player camera", false, "    PlayerCameraName = Nowhere\n", "no player camera \"Nowhere\""},
        {"back without the player", false, "    PlayerObjectName = Nobody\n", "no player object \"Nobody\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh engine and manager, so the objects and camera state of the one
        // before cannot decide its result.
        TearDown();
        SetUp();
        // An S_Cine end left in the log from the case before would satisfy the wait below at once.
        Log.clear();
        LoadReadable(std::string(CinematicSet) + Cinematic("Script", c.FromPlayer, c.Overrides, "0.5", "Go", "S_Cine"));
        Step();
        // The way back starts from a switched-off player, as after a way in.
        if (!c.FromPlayer)
            FindGameObject("PlayerRoot")->SetActive(false);
        Queue(LEVEL_EVENT_END, "Go");
        BeginCapture();
        const bool ended = StepUntil(LEVEL_EVENT_END, "S_Cine", 8);
        const std::string printed = EndCapture();
        EXPECT_TRUE(ended) << LogText();
        EXPECT_NE(printed.find(std::string("Cinematic S_Cine: ") + c.Printed), std::string::npos) << printed;
        // With no player object to be found there is nothing to switch back on, so this case is
        // only held to its message and its end. The name is wrapped in a string to compare text
        // and not pointers.
        if (std::string(c.Name) != "back without the player")
        {
            EXPECT_TRUE(On("PlayerRoot"));
            EXPECT_TRUE(CameraActive("PlayerTankCam"));
        }
        EXPECT_FALSE(FindGameObject("Script")->Get<CinematicScenario>()->Active);
    }
}

// The glide lasts 1 s, or 40 steps, so after four frames it is still under way. Losing the camera
// then must give the same message and the same return to the player as a camera missing from the
// start.
TEST_F(CinematicScenarioTest, ACameraLostDuringTheGlideHandsBack)
{
    LoadReadable(std::string(CinematicSet) + Cinematic("Script_In", true, "", "1", "GoIn", "S_In"));
    Step();
    Queue(LEVEL_EVENT_END, "GoIn");
    Step(4);
    EXPECT_FALSE(On("PlayerRoot"));
    FindGameObject("CineCam")->Destroy();
    BeginCapture();
    EXPECT_TRUE(StepUntil(LEVEL_EVENT_END, "S_In", 6));
    EXPECT_NE(EndCapture().find("no camera \"CineCam\""), std::string::npos);
    EXPECT_TRUE(On("PlayerRoot"));
    EXPECT_TRUE(CameraActive("PlayerTankCam"));
}

TEST_F(CinematicScenarioTest, TheSwitchTakesTwoPressesTurnsItsHammerAndLocksInItsDoneColour)
{
    engine->Collisions.SetLayerPair(3, 8);
    LoadReadable(R"(object TankPlayer
  position 1 0 0
  component Collision3D
    Type = 2
    Dimensions = 1 1 1
    MaskLayer = 3
object Switch
  component Collision3D
    Type = 2
    Dimensions = 1 1 1
    MaskLayer = 6
  component BossSwitchScenario
    SwitchStartHeight = 1
    SwitchEndHeight = 0.5
    SwitchHoldDuration = 3
    SwitchPressMultiplier = 4
    SwitchReleaseMultiplier = 1
    SwitchGlowInactive = 0 0 1 1
    SwitchGlowInRange = 1 1 0 1
    SwitchGlowDone = 0 1 0 1
    SwitchGlowFailed = 1 0 0 1
    ScenarioTriggerId = Wake
    ScenarioStringId = S_Switch
    ScenarioFailedId = S_Fail
  object switch_hammer
  object switch_field
    component Renderer
      Active = 0
)");
    BossSwitchScenario* button = Find<BossSwitchScenario>("Switch");
    Renderer* field = FindGameObject("switch_field")->GetRenderer();
    Step();
    // Key 57 is the one the switch takes as a press. It is let go again before the wake event, so
    // that no held key carries over into the first real press.
    SetKey(57, true);
    Step(2);
    SetKey(57, false);
    EXPECT_EQ(button->SwitchHoldTimer, 0.0f) << "not awake yet: the press does nothing";
    Queue(LEVEL_EVENT_END, "Wake");
    Step(3);
    ASSERT_TRUE(button->IsTriggered);
    // The scene has this renderer off, so waking the switch must have turned it on.
    EXPECT_TRUE(field->Active);
    Transform* hammer = TransformOf("switch_hammer");
    EXPECT_FLOAT_EQ(hammer->Position.y, 1.0f);
    // Kept as the reference for the turn, which is measured as a change from here and not as a
    // fixed angle.
    const Vec3 rest = hammer->GetEulerDegrees();
    float timerAfterFirst = 0.0f;
    for (int press = 0; press < 2; ++press)
    {
        // The key is down for a single frame. The turn it starts has to go on by itself after the
        // release.
        SetKey(57, true);
        Step();
        SetKey(57, false);
        Step(3);
        EXPECT_NE(hammer->GetEulerDegrees(), rest) << "the hammer turns during press " << press;
        // Waits for the turn to finish, which the angle shows by returning to 0. The limit of 40
        // frames keeps a stuck hammer from hanging the test.
        for (int i = 0; i < 40 && button->SwitchPressRotateAngle != 0.0f; ++i)
            Step();
        if (press == 0)
        {
            timerAfterFirst = button->SwitchHoldTimer;
            // One press brings about 2 of the 3 that the hold needs. The second brings about as
            // much again, so it passes 3 even after the hold has sunk a little in between.
            EXPECT_NEAR(timerAfterFirst, 2.0f, 0.11f);
            EXPECT_NE(button->SwitchState, 2) << "one press is not enough";
            Step(10);
            EXPECT_LT(button->SwitchHoldTimer, timerAfterFirst) << "the hold sinks between presses";
        }
    }
    EXPECT_EQ(button->SwitchState, 2);
    const Color done = field->GetColor();
    // Only red, green and blue are compared; the alpha is replaced by 1 on purpose, as the test
    // makes no claim about it.
    EXPECT_EQ(Color(done.r, done.g, done.b, 1.0f), Color(0.0f, 1.0f, 0.0f, 1.0f));
    Step(2);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "S_Switch"), 1);
    // Once done, neither presses nor the fail name change it.
    Queue(LEVEL_EVENT_END, "S_Fail");
    // Pressed together with the queued fail name, so both ways of changing a finished switch are
    // tried in the same frames.
    SetKey(57, true);
    Step(3);
    EXPECT_EQ(field->GetColor().g, 1.0f);
    EXPECT_FALSE(Heard(LEVEL_EVENT_UPDATE, "S_Switch"));
}

// Failing ends in the same SwitchState 2 as success, so the state alone does not tell them apart.
// The events do: success raises the end event, failure raises the update event. The scene has
// neither hammer nor player, and the failure must work without them.
TEST_F(CinematicScenarioTest, TheSwitchFailsRedOnItsFailName)
{
    LoadReadable(R"(object Switch
  component Collision3D
  component BossSwitchScenario
    SwitchGlowFailed = 1 0 0 1
    ScenarioTriggerId = Wake
    ScenarioStringId = S_Switch
    ScenarioFailedId = S_Fail
  object switch_field
    component Renderer
)");
    Step();
    Queue(LEVEL_EVENT_END, "Wake");
    Step(3);
    Queue(LEVEL_EVENT_END, "S_Fail");
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_UPDATE, "S_Switch", 5));
    EXPECT_EQ(Find<BossSwitchScenario>("Switch")->SwitchState, 2);
    const Color c = FindGameObject("switch_field")->GetRenderer()->GetColor();
    EXPECT_EQ(Color(c.r, c.g, c.b, 1.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(Heard(LEVEL_EVENT_END, "S_Switch"));
}

TEST_F(CinematicScenarioTest, RelativeShiftPlacesInTheTargetsAxesAndEndsEvenWithoutOne)
{
    struct Case
    {
        const char* Name;
        const char* Fields;
        Vec3 Position;
        float Yaw;
    };
    const Case cases[] = {
        {"forward of a turned target", "    PositionOffset = 0 0 2\n", {12.0f, 0.0f, 0.0f}, 0.0f},
        {"scaled after the offset", "    PositionOffset = 0 0 2\n    PositionMultiplier = 0.5 1 1\n", {6.0f, 0.0f, 0.0f}, 0.0f},
        {"a turn only", "    MoveToTarget = 0\n    MoveRotationOffset = 0 45 0\n", {-3.0f, 1.0f, 0.0f}, 45.0f},
        {"no target", "    TargetObject = Nowhere\n", {-3.0f, 1.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        Log.clear();
        // The default target is written only when the case names none, so the field appears once
        // in the scene.
        LoadReadable(std::string("object Anchor\n  position 10 0 0\n  rotation 0.7071068 0 0.7071068 0\n"
                                 "object Mover\n  position -3 1 0\n"
                                 "object Script\n  component RelativeShiftScenario\n    MoveObject = Mover\n"
                                 "    ScenarioTriggerId = Go\n    ScenarioStringId = S_Shift\n") +
                     (std::string(c.Fields).find("TargetObject") == std::string::npos ? "    TargetObject = Anchor\n"
                                                                                       : "") +
                     c.Fields);
        Step();
        Queue(LEVEL_EVENT_END, "Go");
        EXPECT_TRUE(StepUntil(LEVEL_EVENT_END, "S_Shift", 6));
        Transform* mover = TransformOf("Mover");
        EXPECT_LT(Vec3Length(mover->GetWorldPosition() - c.Position), 1e-3f);
        EXPECT_NEAR(mover->GetEulerDegrees().y, c.Yaw, 1e-2f);
    }
}

// All three start on the same name. Glow blends over 0.1 s, Snap has a negative duration and
// changes at once, and Bare has nothing to colour.
TEST_F(CinematicScenarioTest, RendererScenarioBlendsOrSwitchesAtOnceAndEndsWithoutARenderer)
{
    LoadReadable(R"(object Glow
  component Renderer
    Color = 0.2 0.2 0.2 1
  component RendererScenario
    Duration = 0.1
    StartColor = 1 0 0 1
    EndColor = 0 0 1 1
    ScenarioTriggerId = Go
    ScenarioStringId = S_Blend
object Snap
  component Renderer
    Color = 0.2 0.2 0.2 1
  component RendererScenario
    Duration = -1
    IsOffset = 1
    StartColor = 0 0 0 0
    EndColor = 0 0 0.5 0
    ScenarioTriggerId = Go
    ScenarioStringId = S_Snap
object Bare
  component RendererScenario
    Duration = 1
    ScenarioTriggerId = Go
    ScenarioStringId = S_Bare
)");
    Step();
    Queue(LEVEL_EVENT_END, "Go");
    Step(3); // heard, then the first two blend steps
    const Color mid = FindGameObject("Glow")->GetRenderer()->GetColor();
    // Two of four steps are half the way from red to blue. The renderer's own 0.2 grey plays no
    // part, since this blend is not an offset.
    EXPECT_NEAR(mid.r, 0.5f, 1e-3f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-3f);
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "S_Blend", 10));
    EXPECT_EQ(FindGameObject("Glow")->GetRenderer()->GetColor(), Color(0.0f, 0.0f, 1.0f, 1.0f));
    // At once, with the renderer's own colour added to the end colour.
    const Color snapped = FindGameObject("Snap")->GetRenderer()->GetColor();
    // Blue is 0.2 plus 0.5, while red keeps its 0.2 because the end colour adds 0 to it.
    EXPECT_NEAR(snapped.b, 0.7f, 1e-5f);
    EXPECT_NEAR(snapped.r, 0.2f, 1e-5f);
    EXPECT_LT(FrameOf(LEVEL_EVENT_END, "S_Snap"), FrameOf(LEVEL_EVENT_END, "S_Blend"));
    // Bare asks for a full second, ten times the blend's duration, so ending earlier shows that it
    // did not wait its time out.
    EXPECT_LT(FrameOf(LEVEL_EVENT_END, "S_Bare"), FrameOf(LEVEL_EVENT_END, "S_Blend")) << "no renderer: it ends";
}

} // namespace
