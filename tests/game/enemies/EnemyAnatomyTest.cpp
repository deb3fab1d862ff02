#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "game/rules/EnemyEvents.h"
#include "game/enemies/EnemyPushOut.h"
#include "game/rules/GenericEffectStatus.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/GenericStatsChange.h"
#include "game/presentation/LockOntoTarget.h"
#include "tests/game/enemies/AnatomyTestEnemy.h"
#include "tests/support/EnemyFixture.h"
#include "tests/support/EventRecorder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

constexpr float FrameTime = 1.0f / 64.0f;

int64_t KindOf(const EventType& event)
{
    const auto* data = dynamic_cast<const EnemyEventData*>(event.GetData());
    return data ? data->Kind : -1;
}

class EnemyAnatomyTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        StepSeconds = FrameTime;
        EnemyFixture::SetUp();
        AnatomyTestEnemy::PrefabPrefix = PrefabFolderName + "\\";
        Recorder.Listen(EnemyEventType::KeyOf(EnemyEventCode::Created));
        Recorder.Listen(EnemyEventType::KeyOf(EnemyEventCode::Destroyed));
    }
    void TearDown() override
    {
        AnatomyTestEnemy::PrefabPrefix.clear();
        EnemyFixture::TearDown();
    }

    // An enemy "Fish" with the test behaviour, started.
    AnatomyTestEnemy* LoadFish(const qwtest::EnemyTreeOptions& options = {}, const std::string& fields = "")
    {
        LoadReadable(EnemyTreeSource("Fish", "  component AnatomyTestEnemy\n" + fields, options));
        Step();
        return Find<AnatomyTestEnemy>("Fish");
    }
    // A player projectile: a small layer-4 box at the position.
    void LoadShot(const char* name, const std::string& position)
    {
        LoadReadable(std::string("object ") + name + "\n  position " + position +
                     "\n  component Collision3D\n    Type = 2\n    Dimensions = 0.2 0.2 0.2\n    MaskLayer = 4\n");
    }
    static Color ColourOf(const char* name) { return FindGameObject(name)->GetRenderer()->GetColor(); }

    qwtest::EventRecorder Recorder{&Frame, &KindOf};
};

void ExpectColour(const Color& got, const Color& want, const char* what)
{
    EXPECT_FLOAT_EQ(got.r, want.r) << what;
    EXPECT_FLOAT_EQ(got.g, want.g) << what;
    EXPECT_FLOAT_EQ(got.b, want.b) << what;
    EXPECT_FLOAT_EQ(got.a, want.a) << what;
}

void ExpectNear(const Vec3& got, const Vec3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST_F(EnemyAnatomyTest, FindsEveryPartByNameAndAnnouncesItself)
{
    LoadTankStandIn();
    AnatomyTestEnemy* fish = LoadFish();
    ASSERT_NE(fish, nullptr);
    const EnemyAnatomy& parts = fish->Parts;
    EXPECT_FALSE(fish->Inert);
    EXPECT_EQ(parts.Own(), FindGameObject("Fish")->GetTransform());
    EXPECT_NE(parts.Body(), nullptr);
    EXPECT_EQ(parts.Lock(), Find<LockOntoTarget>("Fish"));
    EXPECT_EQ(parts.Health(), Find<GenericHealth>("CBody"));
    EXPECT_EQ(parts.Effects(), Find<GenericEffectStatus>("CBody"));
    EXPECT_EQ(parts.Stats(), Find<GenericStatsChange>("CBody"));
    EXPECT_EQ(parts.MeshPivot(), FindGameObject("MeshPivot")->GetTransform());
    EXPECT_EQ(parts.DamageSound(), FindGameObject("SNDdamage")->GetAudio());
    EXPECT_EQ(parts.Target(), FindGameObject("TankPlayer")->GetTransform());
    ASSERT_EQ(parts.Flash.Meshes.size(), 2u);
    EXPECT_FALSE(parts.Flash.Meshes[0].SeeThrough);
    EXPECT_TRUE(parts.Flash.Meshes[1].SeeThrough);
    ASSERT_EQ(Recorder.Records.size(), 1u);
    EXPECT_EQ(Recorder.Records[0].Code, 1);
    EXPECT_EQ(Recorder.Records[0].Note, 0);

    FindGameObject("TankPlayer")->Destroy();
    Step();
    EXPECT_EQ(parts.Target(), nullptr) << "a destroyed target is no target";
}

// Without "CBody" or "MeshPivot" the enemy says so once and does nothing at all: no events, no
// movement, no death, nothing done with hits or walls. Other parts may be missing: the enemy
// runs, and what needs them does nothing.
TEST_F(EnemyAnatomyTest, APrefabWithoutBodyOrMeshPivotStaysInert)
{
    struct Case
    {
        qwtest::EnemyTreeOptions Options;
        const char* Line; // the one line printed, or "" for none
    } cases[] = {
        {{.Health = 0.0f, .WithBody = false}, "AnatomyTestEnemy: no \"CBody\" below \"Fish\"; it stays inert\n"},
        {{.Health = 0.0f, .WithMeshPivot = false},
         "AnatomyTestEnemy: no \"MeshPivot\" below \"Fish\"; it stays inert\n"},
        {{.Health = 50.0f, .WithMeshes = false, .WithDamageSound = false, .WithRootCollider = true}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Line);
        Recorder.Records.clear();
        LoadReadable(EnemyTreeSource("Fish", "  component AnatomyTestEnemy\n    Acceleration = 1\n", c.Options));
        LoadShot("Shot", "0 0 0");
        LoadReadable("object Wall\n  position -2 0 0\n  component Collision3D\n    Type = 2\n"
                     "    Dimensions = 1 1 1\n    MaskLayer = 0\n");
        BeginCapture();
        Step(5);
        EXPECT_EQ(EndCapture(), c.Line);
        AnatomyTestEnemy* fish = Find<AnatomyTestEnemy>("Fish");
        ASSERT_NE(fish, nullptr) << "an inert enemy never dies";
        const bool inert = *c.Line != 0;
        EXPECT_EQ(fish->Inert, inert);
        EXPECT_EQ(Recorder.Records.size(), inert ? 0u : 1u);
        const Vec3 at = WorldPositionOf("Fish");
        EXPECT_EQ(at.x == 0.0f && at.z == 0.0f, inert) << "only a live enemy drives and is pushed";
        EXPECT_EQ(fish->Parts.Target(), nullptr) << "no tank in this scene";
        for (const char* name : {"Fish", "Shot", "Wall"})
            FindGameObject(name)->Destroy();
        Step();
    }
}

// A player projectile turns the opaque mesh (1, 0, 0, 1) and the glass red with its own alpha,
// and plays the damage sound; a second hit restarts the 0.1 s, after which the colours saved at
// the start come back. Other layers' contacts do not flash.
TEST_F(EnemyAnatomyTest, PlayerProjectilesFlashTheMeshesRedForATenthOfASecond)
{
    const Color base{0.2f, 0.6f, 0.3f, 1.0f}, glass{0.5f, 0.7f, 0.9f, 0.4f};
    LoadTankStandIn("0 0 0"); // touching the root collider on layer 3
    AnatomyTestEnemy* fish = LoadFish({.Position = "0 0 0"});
    Step(2);
    ExpectColour(ColourOf("FishTank_BasicBase"), base, "a layer-3 contact does not flash");

    LoadShot("Shot1", "0 0 0");
    Step();
    ExpectColour(ColourOf("FishTank_BasicBase"), {1, 0, 0, 1}, "opaque hit");
    ExpectColour(ColourOf("FishTank_BasicGlass"), {1, 0, 0, 0.4f}, "glass hit");
    EXPECT_TRUE(fish->Parts.DamageSound()->IsPlaying());
    Step(2);
    LoadShot("Shot2", "0 0 0");
    Step();
    int frames = 1;
    while (fish->Parts.Flash.IsFlashing() && frames < 100)
    {
        ExpectColour(ColourOf("FishTank_BasicGlass"), {1, 0, 0, 0.4f}, "still flashing");
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 7) << "0.1 s from the second hit, at 1/64 s a frame";
    ExpectColour(ColourOf("FishTank_BasicBase"), base, "restored");
    ExpectColour(ColourOf("FishTank_BasicGlass"), glass, "restored");
}

// The flash ends once its time is used up at any frame time, also where the frames use it up
// exactly (five frames of 0.02 s, two of 0.05 s).
TEST_F(EnemyAnatomyTest, TheFlashEndsAfterItsTimeAtEveryFrameTime)
{
    struct Case
    {
        float FrameTime;
        int Frames;
    } cases[] = {{0.02f, 5}, {0.05f, 2}, {FrameTime, 7}, {0.025f, 5}, {0.3f, 1}};
    LoadReadable("object Mesh\n  component Renderer\n    Color = 0.1 0.2 0.3 0.5\n");
    Step();
    const Renderer* mesh = FindGameObject("Mesh")->GetRenderer();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.FrameTime);
        EnemyDamageFlash flash;
        flash.AddMesh(mesh, true);
        flash.Start(nullptr);
        for (int i = 1; i < c.Frames; ++i)
            flash.Update(c.FrameTime);
        EXPECT_TRUE(flash.IsFlashing());
        ExpectColour(mesh->GetColor(), {1, 0, 0, 0.5f}, "the frame before the end");
        flash.Update(c.FrameTime);
        EXPECT_FALSE(flash.IsFlashing());
        ExpectColour(mesh->GetColor(), {0.1f, 0.2f, 0.3f, 0.5f}, "ended");
    }
}

// One stay contact: the forward speed drops by the push (not below 0, and only while moving
// forward) and the enemy slides 0.01 horizontally away from the other object's origin, through
// its parent's space; along +x when the two stand exactly above each other. Other layers and
// colliders of the enemy's own tree are no obstacle.
TEST_F(EnemyAnatomyTest, PushOutSlowsTheEnemyAndSlidesItAwayHorizontally)
{
    struct Case
    {
        const char* What;
        Vec3 Own, Other;
        int Layer;
        bool OwnChild; // the other collider sits on a child of the enemy
        bool UnderRig; // the enemy hangs below a rotated, scaled parent
        float Speed, WantSpeed;
        Vec3 WantMove;
    } cases[] = {
        {"wall to the west", {0, 0, 0}, {-2, 5, 0}, 0, false, false, 3.0f, 2.0f, {0.01f, 0, 0}},
        {"body to the south-west", {1, 0, 1}, {0, 0, 0}, 12, false, false, 0.5f, 0.0f, {0.00707107f, 0, 0.00707107f}},
        {"straight above", {3, 4, 3}, {3, -2, 3}, 1, false, false, 2.0f, 1.0f, {0.01f, 0, 0}},
        {"reversing", {0, 0, 0}, {0, 0, 2}, 1, false, false, -2.0f, -2.0f, {0, 0, -0.01f}},
        {"through the parent", {0, 0, 0}, {-2, 0, 0}, 0, false, true, 3.0f, 2.0f, {0.01f, 0, 0}},
        {"the tank", {0, 0, 0}, {-2, 0, 0}, 3, false, false, 3.0f, 3.0f, {0, 0, 0}},
        {"its own body", {0, 0, 0}, {-2, 0, 0}, 12, true, false, 3.0f, 3.0f, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        auto at = [](const Vec3& v)
        { return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z) + "\n"; };
        const std::string other = "object Other\n  position " + at(c.Other) +
                                  "  component Collision3D\n    MaskLayer = " + std::to_string(c.Layer) + "\n";
        std::string own = "object Own\n  position " + at(c.Own);
        if (c.OwnChild)
            own += "  object Inner\n    object Other\n      position " + at(c.Other - c.Own) +
                   "      component Collision3D\n        MaskLayer = " + std::to_string(c.Layer) + "\n";
        std::string rig;
        if (c.UnderRig)
        {
            // A quarter turn about y and scale 2 take the local (0, 0, -5) to the world origin.
            rig = "object Rig\n  position 10 0 0\n  rotation 0.7071068 0 0.7071068 0\n  scale 2 2 2\n";
            own = "  object Own\n    position 0 0 -5\n";
        }
        LoadReadable(rig + own + (c.OwnChild ? "" : other));
        Step();
        Transform* ownTransform = FindGameObject("Own")->GetTransform();
        const Vec3 before = ownTransform->GetWorldPosition();
        Collision3D* collider = FindGameObject("Other")->GetCollision3D();
        Vec3 desired{0, 0, c.Speed};
        const bool pushed = EnemyPushOut(*ownTransform, collider, 1.0f, desired, nullptr);
        EXPECT_EQ(pushed, c.WantMove.x != 0 || c.WantMove.z != 0);
        EXPECT_EQ(desired.z, c.WantSpeed);
        TransformSystem::Instance()->UpdateWorldMatrixNow(ownTransform);
        ExpectNear(ownTransform->GetWorldPosition() - before, c.WantMove, "move");
        FindGameObject(c.UnderRig ? "Rig" : "Own")->Destroy();
        if (GameObject* o = FindGameObject("Other"))
            o->Destroy();
        Step();
    }
}

// In the running engine: an enemy alone never pushes against its own body, and ten frames of
// stay contact with a wall move it 0.1 away and take 10 x "CollisionPush" off its speed, down to 0.
TEST_F(EnemyAnatomyTest, TenFramesAgainstAWallMoveTheEnemyATenthAway)
{
    AnatomyTestEnemy* fish = LoadFish({}, "    CollisionPush = 0.4\n");
    Step(20);
    EXPECT_EQ(WorldPositionOf("Fish").x, 0.0f) << "its root and body touch on layers 1 and 12";
    EXPECT_EQ(WorldPositionOf("Fish").z, 0.0f);

    fish->Desired.z = 3.0f;
    LoadReadable("object Wall\n  position -2.5 0 0\n  component Collision3D\n    Type = 2\n"
                 "    Dimensions = 1.5 3 30\n    MaskLayer = 0\n");
    Step(); // the contact begins: no push on entering
    const float x0 = WorldPositionOf("Fish").x;
    EXPECT_EQ(x0, 0.0f);
    Step(5);
    EXPECT_NEAR(fish->Desired.z, 1.0f, 1e-5f);
    Step(5);
    // Its first frames' forward drive turns the direction from the wall's origin a little.
    EXPECT_NEAR(WorldPositionOf("Fish").x - x0, 0.1f, 2e-4f);
    EXPECT_EQ(fish->Desired.z, 0.0f);
    EXPECT_EQ(fish->Parts.Body()->Velocity.z, 0.0f) << "the lowered speed reaches the body";
}

// Death: in the frame health reaches 0, even while stunned, the enemy leaves its explosion and
// drop, raises Destroyed once and is gone at the end of that frame.
TEST_F(EnemyAnatomyTest, DeathLeavesExplosionAndDropThenDestroyedOnce)
{
    for (const char* name : {"Explosion_RingSphere", "Explosion_Screws", "Drop_Temp_Shield", "Drop_Temp_Fire",
                             "Drop_Temp_Zelnnon", "Drop_HS_MkIII", "Drop_CoinMagnet", "OwnBlast"})
        WriteMarkerPrefab(name);
    struct Case
    {
        const char* What;
        std::string Fields;
        std::vector<int> Draws;
        std::vector<const char*> Left; // objects at the death position, then the drop (3 above)
        const char* Drop;
    } cases[] = {
        {"common explosions and a temporary drop",
         "",
         {0, 1},
         {"Explosion_RingSphere", "Explosion_Screws"},
         "Drop_Temp_Fire"},
        {"own explosion and a coin magnet",
         "    DeathExplosion = " + PrefabFolderName + "\\OwnBlast\n",
         {16000},
         {"OwnBlast"},
         "Drop_CoinMagnet"},
        {"an own explosion that is not there",
         "    DeathExplosion = NoSuchBlast\n",
         {32767},
         {"Explosion_RingSphere", "Explosion_Screws"},
         nullptr},
        {"no drops", "    Drops Item = 0\n", {}, {"Explosion_RingSphere", "Explosion_Screws"}, nullptr},
    };
    const Vec3 p{4, 1, -2};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        Recorder.Records.clear();
        LoadTankStandIn();
        AnatomyTestEnemy* fish = LoadFish({.Position = "4 1 -2"}, c.Fields);
        EXPECT_TRUE(fish->Parts.Lock()->Target.IsValid());
        fish->Parts.Effects()->ApplyEffect(StatusEffectKind::Stun, StunEffect(5.0f));
        Step(2);
        EXPECT_EQ(fish->StunnedFrames, 2);
        EXPECT_FALSE(fish->Parts.Lock()->Target.IsValid()) << "a stunned enemy has no target";
        EXPECT_FALSE(fish->Parts.Lock()->IsLockedOn);
        const int taken = TakenDraws();
        for (int v : c.Draws)
            QueueDraws({v});
        fish->Parts.Health()->ApplyDamage(1000.0f);
        Step();
        EXPECT_EQ(TakenDraws() - taken, static_cast<int>(c.Draws.size()));
        ASSERT_EQ(Recorder.Records.size(), 2u);
        EXPECT_EQ(Recorder.Records[1].Code, 2);
        EXPECT_EQ(Recorder.Records[1].Frame, Frame) << "in the frame health reached 0";
        EXPECT_EQ(FindGameObject("Fish"), nullptr);
        EXPECT_EQ(FindGameObject("CBody"), nullptr) << "its whole tree goes with it";
        for (const char* name : c.Left)
        {
            EXPECT_EQ(CountLive(name), 1) << name;
            ExpectNear(WorldPositionOf(name), p, name);
        }
        int drops = 0;
        for (const char* name :
             {"Drop_Temp_Shield", "Drop_Temp_Fire", "Drop_Temp_Zelnnon", "Drop_HS_MkIII", "Drop_CoinMagnet"})
            drops += CountLive(name);
        EXPECT_EQ(drops, c.Drop ? 1 : 0);
        if (c.Drop)
            ExpectNear(WorldPositionOf(c.Drop), p + Vec3(0, 3, 0), c.Drop);
        for (GameObject& object : engine->Objects.Objects)
            if (object.Alive && !object.DestroyPending)
                object.Destroy();
        Step();
    }
}

} // namespace
