#include "game/presentation/LockOntoTarget.h"

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/base/math/Quaternion.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr float Step025 = 0.025f; // one frame's greatest turn at 1 rad/s

// Turrets at the origin of rows 100 units apart, each with a goal object placed relative to it,
// at 0.025 s a frame. The aim point is the goal's position + 1 up (with "Offset" 0).
class LockOntoTargetTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        StepSeconds = 0.025;
        ScenarioHarness::SetUp();
    }

    struct Turret
    {
        std::string Name;
        Vec3 Goal;          // relative to the turret
        std::string Fields; // extra field lines of the lock
    };

    // Builds the turrets and their goals, lets one frame start them and compute the world
    // matrices, then points each lock at its goal.
    void Build(const std::vector<Turret>& turrets)
    {
        std::ostringstream scene;
        float row = 0.0f;
        for (const Turret& t : turrets)
        {
            scene << "object " << t.Name << "\n  position " << row << " 0 0\n  component LockOntoTarget\n" << t.Fields;
            scene << "object " << t.Name << "Goal\n  position " << row + t.Goal.x << ' ' << t.Goal.y << ' ' << t.Goal.z
                  << '\n';
            row += 100.0f;
        }
        LoadReadable(scene.str());
        Step();
        for (const Turret& t : turrets)
        {
            LockOntoTarget* lock = Lock(t.Name);
            ASSERT_NE(lock, nullptr);
            EXPECT_FALSE(lock->IsLockedOn) << "no target yet";
            lock->SetTarget(FindGameObjectHandle(t.Name + "Goal"));
        }
    }

    LockOntoTarget* Lock(const std::string& name) { return Find<LockOntoTarget>(name.c_str()); }
    Transform* Place(const std::string& name) { return FindGameObject(name)->GetTransform(); }
    void MoveGoal(const std::string& name, const Vec3& to)
    {
        Place(name)->Position = to;
        Place(name)->Dirty = 1;
    }

    // The rotation a turn of yaw and then of pitch about the own axes gives from the identity.
    static Quaternion Turned(float yaw, float pitch)
    {
        Transform t;
        t.Init(-1);
        t.RotateRadians(0.0f, yaw, 0.0f);
        t.RotateRadians(pitch, 0.0f, 0.0f);
        return t.Rotation;
    }

    static void ExpectRotation(const Quaternion& got, const Quaternion& want)
    {
        EXPECT_NEAR(got.w, want.w, 1e-6f);
        EXPECT_NEAR(got.x, want.x, 1e-6f);
        EXPECT_NEAR(got.y, want.y, 1e-6f);
        EXPECT_NEAR(got.z, want.z, 1e-6f);
    }

    // The angle between the turret's forward axis and the direction to its aim point.
    float AimError(const std::string& name)
    {
        const Transform* own = Place(name);
        const Transform* goal = Place(name + "Goal");
        const Vec3 to = Vec3Normalize(goal->GetWorldPosition() + Vec3(0, 1, 0) - own->GetWorldPosition());
        const Vec3 forward = own->GetWorldForward();
        // atan2 keeps its precision at small angles, where acos of the dot product does not.
        return std::atan2(Vec3Length(Vec3Cross(forward, to)), Vec3Dot(forward, to));
    }
};

// One update from the rest pose, by where the aim lies: the yaw step turns by +atan2(x, z) and
// the pitch step by -atan2(y, z), each snapping on when that fits in rate x dt and otherwise
// turning the full step toward the side of the aim; an aim level with or behind the object is
// always a full step (to the positive side when the side is exactly 0), never NaN.
TEST_F(LockOntoTargetTest, OneUpdateTurnsByTheTable)
{
    struct Case
    {
        Turret T;
        float Yaw;   // the turn about the own y axis
        float Pitch; // the turn about the own x axis (negative tips the forward axis up)
        bool Locked;
    };
    const float c = Step025;
    const std::vector<Case> cases = {
        {{"Ahead", {0, -1, 10}, ""}, 0.0f, 0.0f, true},
        {{"SmallRight", {0.1f, -1, 10}, ""}, std::atan2(0.1f, 10.0f), 0.0f, true},
        {{"SmallAbove", {0, -0.9f, 10}, ""}, 0.0f, -std::atan2(0.1f, 10.0f), true},
        {{"FarRight", {10, -1, 10}, ""}, c, 0.0f, false},
        {{"FarLeftBelow", {-10, -11, 10}, ""}, -c, c, false},
        {{"Behind", {0, -1, -10}, ""}, c, -c, false},
        {{"BehindLeft", {-1, -1, -10}, ""}, -c, -c, false},
        {{"StraightAbove", {0, 9, 0}, ""}, c, -c, false},
        {{"StraightBelow", {0, -11, 0}, ""}, c, c, false},
        {{"AtOwnPosition", {0, -1, 0}, ""}, c, -c, false},
        {{"YawOnlyIgnoresHeight", {0, 20, 10}, "    RotateXAxis = 0\n"}, 0.0f, 0.0f, true},
        {{"PitchOnlyIgnoresSide", {10, -0.9f, 10}, "    RotateYAxis = 0\n"}, 0.0f, -std::atan2(0.1f, 10.0f), true},
        {{"FastYaw", {10, -1, 10}, "    TurnSpeedYAxis = 40\n"}, std::atan2(10.0f, 10.0f), 0.0f, true},
        {{"ZeroRatesNeverArrive", {0, -1, 10}, "    TurnSpeedXAxis = 0\n    TurnSpeedYAxis = 0\n"}, 0.0f, 0.0f, false},
        {{"NoAxisIsAlwaysLocked", {10, 10, -10}, "    RotateXAxis = 0\n    RotateYAxis = 0\n"}, 0.0f, 0.0f, true},
    };
    std::vector<Turret> turrets;
    for (const Case& k : cases)
        turrets.push_back(k.T);
    Build(turrets);
    Step();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.T.Name);
        const Quaternion q = Place(k.T.Name)->Rotation;
        ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        ExpectRotation(q, Turned(k.Yaw, k.Pitch));
        EXPECT_EQ(Lock(k.T.Name)->IsLockedOn, k.Locked);
    }
}

// 0.5 rad above at 1 rad/s: full upward steps of 0.025 until the rest fits, then exactly the
// rest; it never turns down, arrives, and then holds still and locked.
TEST_F(LockOntoTargetTest, ClosesInAtTheRateAndSnapsOntoTheAim)
{
    Build({{"Riser", {0, 10.0f * std::tan(0.5f) - 1.0f, 10}, ""}});
    float lastError = AimError("Riser");
    EXPECT_NEAR(lastError, 0.5f, 1e-5f);
    int frames = 0;
    while (!Lock("Riser")->IsLockedOn && frames < 40)
    {
        Step();
        ++frames;
        const float error = AimError("Riser");
        EXPECT_LT(error, lastError);
        EXPECT_NEAR(lastError - error, std::fmin(Step025, lastError), 2e-5f) << "frame " << frames;
        EXPECT_GT(Place("Riser")->GetWorldForward().y, 0.0f) << "it only turns up";
        lastError = error;
    }
    EXPECT_TRUE(frames == 20 || frames == 21) << frames;
    EXPECT_NEAR(lastError, 0.0f, 2e-5f);
    const Quaternion arrived = Place("Riser")->Rotation;
    Step(5);
    ExpectRotation(Place("Riser")->Rotation, arrived);
    EXPECT_TRUE(Lock("Riser")->IsLockedOn);
}

// After the last aimed frame the lock is kept 0.2 s (while the aim is missed), then dropped;
// a target that goes drops it at once and nothing turns; a new target resumes the turning.
TEST_F(LockOntoTargetTest, TheLockOutlastsTheAimBrieflyAndAGoneTargetDropsItAtOnce)
{
    Build({{"Gun", {0, -1, 10}, ""}});
    Step();
    ASSERT_TRUE(Lock("Gun")->IsLockedOn);
    MoveGoal("GunGoal", Vec3(0, -1, -10)); // now behind: every frame misses
    int held = 0;
    while (Lock("Gun")->IsLockedOn && held < 20)
    {
        Step();
        held += Lock("Gun")->IsLockedOn;
    }
    EXPECT_TRUE(held == 7 || held == 8) << "0.2 s of 0.025 s frames, counted after the check: " << held;

    MoveGoal("GunGoal", Vec3(0, -1, 10));
    Step(200);
    ASSERT_TRUE(Lock("Gun")->IsLockedOn);
    FindGameObject("GunGoal")->Destroy();
    Step(); // destroyed at the end of this frame
    ASSERT_EQ(FindGameObject("GunGoal"), nullptr);
    Step();
    EXPECT_FALSE(Lock("Gun")->IsLockedOn)
        << "the destroyed target's slot is not reused yet, and still it counts as gone";
    const Quaternion still = Place("Gun")->Rotation;
    LoadReadable("object Filler\n"); // takes the freed slot
    Step(3);
    EXPECT_FALSE(Lock("Gun")->IsLockedOn);
    ExpectRotation(Place("Gun")->Rotation, still);

    // A handle that names nothing keeps the previous (gone) target; a live object resumes.
    Lock("Gun")->SetTarget(GameObjectHandle());
    Lock("Gun")->SetTarget(FindGameObjectHandle("NoSuchObject"));
    LoadReadable("object Fresh\n  position 30 -1 0\n");
    Step();
    Lock("Gun")->SetTarget(FindGameObjectHandle("Fresh"));
    Step();
    EXPECT_FALSE(Lock("Gun")->IsLockedOn);
    EXPECT_GT(Place("Gun")->GetWorldForward().x, 0.0f) << "turning toward the new target";
}

// A SetTarget that does not resolve (empty, or an object already destroyed) leaves a live
// target in place.
TEST_F(LockOntoTargetTest, AnUnresolvedSetTargetKeepsTheTarget)
{
    Build({{"Keeper", {0, -1, 10}, ""}});
    const CompHandle<Transform> before = Lock("Keeper")->Target;
    LoadReadable("object Other\n");
    const GameObjectHandle other = FindGameObjectHandle("Other");
    other.Get()->Destroy();
    Step();
    ASSERT_FALSE(other.IsValid());
    Lock("Keeper")->SetTarget(GameObjectHandle());
    Lock("Keeper")->SetTarget(other);
    EXPECT_EQ(Lock("Keeper")->Target, before);
    Step();
    EXPECT_TRUE(Lock("Keeper")->IsLockedOn);
}

// "Offset" as the scene wrote it stays as it is: the 1 up is part of the aim, so the field
// written out and read back (as a checkpoint does) aims at the same point.
TEST_F(LockOntoTargetTest, TheRaiseIsPartOfTheAimNotOfTheField)
{
    Build({{"Plain", {0, 0, 10}, "    Offset = 0 0 0\n"}, {"Lowered", {0, 0, 10}, "    Offset = 0 -1 0\n"}});
    Step();
    EXPECT_FALSE(Lock("Plain")->IsLockedOn) << "aims 1 above the goal";
    ExpectRotation(Place("Plain")->Rotation, Turned(0.0f, -Step025));
    EXPECT_TRUE(Lock("Lowered")->IsLockedOn) << "-1 cancels the raise: straight ahead";
    std::stringstream stream;
    std::string text;
    LockOntoTarget* lowered = Lock("Lowered");
    const int offsetField = 6;
    ASSERT_STREQ(lowered->GetFieldName(offsetField), "Offset");
    lowered->GetFieldText(offsetField, text, stream);
    EXPECT_EQ(text, "0 -1 0");
    lowered->SetFieldFromText(offsetField, text, stream);
    Step(10);
    EXPECT_TRUE(lowered->IsLockedOn);
    EXPECT_EQ(lowered->Offset, Vec3(0, -1, 0));
}

// A turret whose world matrix cannot be inverted (under a parent of scale 0) turns nothing and
// writes no NaN; paused, a lock does not turn either.
TEST_F(LockOntoTargetTest, ASingularFrameAndAPauseTurnNothing)
{
    LoadReadable(R"(object Flat
  scale 0 0 0
  object FlatGun
    component LockOntoTarget
object FlatGoal
  position 10 5 10
object Gun
  position 0 0 0
  component LockOntoTarget
object GunGoal
  position 10 5 10
)");
    Step();
    Lock("FlatGun")->SetTarget(FindGameObjectHandle("FlatGoal"));
    SetGamePaused(true);
    Lock("Gun")->SetTarget(FindGameObjectHandle("GunGoal"));
    Step(5);
    ExpectRotation(Place("Gun")->Rotation, QuaternionIdentity());
    SetGamePaused(false);
    Step(5);
    ExpectRotation(Place("FlatGun")->Rotation, QuaternionIdentity());
    EXPECT_FALSE(Lock("FlatGun")->IsLockedOn);
    EXPECT_GT(Place("Gun")->GetWorldForward().x, 0.0f);
}

// The "TurnObj" object below the lock gives its Audio; none when the name is empty or absent.
TEST_F(LockOntoTargetTest, TurnObjFindsTheAudioBelow)
{
    LoadReadable(R"(object WithSound
  component LockOntoTarget
    TurnObj = Head
  object Body
    object Head
      component Audio
object Elsewhere
  component LockOntoTarget
    TurnObj = Head2
object Head2
  component Audio
object Unnamed
  component LockOntoTarget
)");
    Step();
    EXPECT_TRUE(Lock("WithSound")->TurnObjAudio.IsValid());
    EXPECT_FALSE(Lock("Elsewhere")->TurnObjAudio.IsValid()) << "only below its own object";
    EXPECT_FALSE(Lock("Unnamed")->TurnObjAudio.IsValid());
}

} // namespace
