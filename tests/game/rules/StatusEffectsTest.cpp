#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/GenericEffectStatus.h"
#include "game/rules/GenericHealth.h"
#include "game/rules/GenericStatsChange.h"
#include "tests/support/EnemyFixture.h"
#include "tests/support/FieldAccess.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{

constexpr float FrameTime = 1.0f / 64.0f; // exact in binary, so countdowns land on 0 exactly
constexpr int PerSecond = 64;

// An actor as the enemies build it: a root with the body that moves, and below it "CBody" with
// health, status and movement front.
class StatusEffectsTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        StepSeconds = FrameTime;
        EnemyFixture::SetUp();
    }

    void LoadActor(float health = 100.0f, const std::string& statusFields = "")
    {
        LoadReadable("object Root\n"
                     "  component RigidBody\n"
                     "  object CBody\n"
                     "    component GenericHealth\n"
                     "      Health = " +
                     std::to_string(health) +
                     "\n"
                     "    component GenericEffectStatus\n" +
                     statusFields +
                     "    component GenericStatsChange\n"
                     "      Main Object Name = Root\n");
        Step(); // Init of both
        Status = Find<GenericEffectStatus>("CBody");
        Stats = Find<GenericStatsChange>("CBody");
        Health = Find<GenericHealth>("CBody");
        ASSERT_TRUE(Status && Stats && Health);
    }
    static Vec3 BodyVelocity()
    {
        return static_cast<RigidBody*>(FindGameObject("Root")->GetEngineComponent(SystemIndex::RigidBody))->Velocity;
    }
    void Slow(float percent, float seconds)
    {
        Status->ApplyEffect(StatusEffectKind::Slow, SlowEffect(seconds, percent));
    }
    void Stun(float seconds) { Status->ApplyEffect(StatusEffectKind::Stun, StunEffect(seconds)); }
    void Burn(float seconds, float perSecond)
    {
        Status->ApplyEffect(StatusEffectKind::Burn, DamageOverTimeEffect(seconds, perSecond));
    }

    GenericEffectStatus* Status = nullptr;
    GenericStatsChange* Stats = nullptr;
    GenericHealth* Health = nullptr;
};

TEST_F(StatusEffectsTest, FieldTablesKeepTheirOrderAndDefaults)
{
    LoadActor();
    using Fields = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(FieldTexts(Status), (Fields{{"Active", "1"}, {"Stun Duration from Slow", "2"}, {"Burning prefab", ""}}));
    EXPECT_EQ(FieldTexts(Stats), (Fields{{"Active", "1"}, {"Main Object Name", "Root"}}));
    EXPECT_EQ(Status->GetFieldKind(2), FieldKind::PrefabReference);

    const std::string flame = WriteMarkerPrefab("Flames");
    qwtest::SetField(Status, "Burning prefab", flame);
    EXPECT_EQ(Status->BurningPrefab, HashName(flame)) << "reading the name loads the prefab";
    EXPECT_EQ(qwtest::FieldText(Status, "Burning prefab"), flame);
    qwtest::SetField(Status, "Burning prefab", "NoSuchPrefab");
    EXPECT_EQ(Status->BurningPrefab, 0u);
}

// Slows of 30 % for 2 s and 20 % for 4 s: half speed, then 80 % once the first ends, then full
// speed and no Slow once both have; the stored velocity is never touched.
TEST_F(StatusEffectsTest, SlowsScaleTheStoredVelocityUntilTheLastOneEnds)
{
    LoadActor();
    Stats->SetVelocity({0, 0, 10});
    EXPECT_EQ(BodyVelocity().z, 10.0f);
    Slow(30, 2);
    Slow(20, 4);
    EXPECT_FLOAT_EQ(BodyVelocity().z, 5.0f);
    Stats->SetVelocity({0, 0, 10}); // a behaviour asking again keeps the slow
    EXPECT_FLOAT_EQ(BodyVelocity().z, 5.0f);
    EXPECT_EQ(Stats->StoredVelocity.z, 10.0f);

    Step(2 * PerSecond - 1);
    EXPECT_FLOAT_EQ(BodyVelocity().z, 5.0f);
    Step();
    EXPECT_FLOAT_EQ(BodyVelocity().z, 8.0f) << "the 30 % slow ends at exactly 2 s";
    EXPECT_EQ(Status->Slows.size(), 1u);
    Step(2 * PerSecond - 1);
    EXPECT_TRUE(Status->Has(StatusEffectKind::Slow));
    Step();
    EXPECT_FALSE(Status->Has(StatusEffectKind::Slow));
    EXPECT_EQ(BodyVelocity().z, 10.0f);
    EXPECT_EQ(Stats->StoredVelocity.z, 10.0f);
}

// Slows that add up to 100 % or more turn into one stun of "Stun Duration from Slow" seconds that
// stops the actor at once; its end gives back the stored velocity, which the halt zeroed.
TEST_F(StatusEffectsTest, SlowsReachingOneHundredPercentBecomeAStun)
{
    struct Case
    {
        std::vector<float> Percents;
        std::string StunField;
        float StunSeconds;
    } cases[] = {
        {{60, 40}, "", 2.0f},
        {{100}, "", 2.0f},
        {{70, 10, 50}, "", 2.0f},
        {{99.5f, 0.5f}, "      Stun Duration from Slow = 0.5\n", 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Percents.size() * 1000 + c.Percents[0]);
        LoadActor(100, c.StunField);
        Stats->SetVelocity({0, 0, 8});
        for (float percent : c.Percents)
            Slow(percent, 10);
        EXPECT_TRUE(Status->Slows.empty());
        EXPECT_FALSE(Status->Has(StatusEffectKind::Slow));
        EXPECT_TRUE(Status->Has(StatusEffectKind::Stun));
        EXPECT_EQ(Status->Stun.Duration, c.StunSeconds);
        EXPECT_EQ(BodyVelocity().z, 0.0f);
        EXPECT_EQ(Stats->StoredVelocity.z, 0.0f);
        Step(static_cast<int>(c.StunSeconds * PerSecond) - 1);
        EXPECT_TRUE(Status->Has(StatusEffectKind::Stun));
        Step();
        EXPECT_FALSE(Status->Has(StatusEffectKind::Stun));
        FindGameObject("Root")->Destroy();
        Step();
    }
}

// The stun does not count down while slows run, and a new stun replaces the time left, even
// with a shorter one.
TEST_F(StatusEffectsTest, AStunWaitsForSlowsAndIsReplacedNotExtended)
{
    LoadActor();
    Stun(1.0f);
    Step(PerSecond / 2);
    EXPECT_EQ(Status->Stun.Duration, 0.5f);
    Slow(10, 0.25f);
    Step(PerSecond / 4);
    EXPECT_TRUE(Status->Slows.empty()) << "the slow ended in this frame";
    EXPECT_EQ(Status->Stun.Duration, 0.5f) << "and the stun did not count down in it";
    Step();
    EXPECT_EQ(Status->Stun.Duration, 0.5f - FrameTime);

    Stun(3.0f);
    EXPECT_EQ(Status->Stun.Duration, 3.0f);
    Stun(0.25f);
    EXPECT_EQ(Status->Stun.Duration, 0.25f);
    Step(PerSecond / 4);
    EXPECT_FALSE(Status->Has(StatusEffectKind::Stun));
}

// A burn renewed every frame spawns its burning object once, under the actor's main object, and
// keeps the last duration and rate given; 60 per second takes 100 health to about 40 in 1 s and
// never below 0; at its end the burning object goes and the drain stops.
TEST_F(StatusEffectsTest, BurnSpawnsOnceDrainsHealthToZeroAndEndsCleanly)
{
    const std::string flames = WriteMarkerPrefab("Flames");
    LoadActor(100, "      Burning prefab = " + flames + "\n");
    for (int i = 0; i < 5; ++i)
    {
        Burn(9999, 60);
        Step();
    }
    EXPECT_EQ(CountLive("Flames"), 1);
    GameObject* burning = Status->BurningObject.Get();
    ASSERT_NE(burning, nullptr);
    EXPECT_EQ(burning->GetTransform()->GetParent(), FindGameObject("Root")->GetTransform());
    Burn(1.0f, 60);
    EXPECT_EQ(Status->Burn.Duration, 1.0f) << "replaced, not added";
    Health->Health = 100.0f;
    Step(PerSecond);
    EXPECT_NEAR(Health->Health, 40.0f, 0.01f);
    EXPECT_FALSE(Status->Has(StatusEffectKind::Burn));
    EXPECT_FALSE(Stats->Burning);
    EXPECT_TRUE(burning->DestroyPending || !burning->Alive);
    Step(PerSecond);
    EXPECT_NEAR(Health->Health, 40.0f, 0.01f) << "no drain after the burn";

    Burn(9999, 60);
    Step(PerSecond);
    EXPECT_EQ(Health->Health, 0.0f);
    EXPECT_FALSE(std::signbit(Health->Health));
    EXPECT_TRUE(Status->Has(StatusEffectKind::Burn)) << "a burn outlasts its victim's health";
}

// A burn or stun given no time would never count down: the actor would burn or stand frozen for
// the rest of the scene. Such an application changes nothing.
TEST_F(StatusEffectsTest, BurnsAndStunsOfNoTimeAreNotApplied)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string flames = WriteMarkerPrefab("Flames");
    LoadActor(100, "      Burning prefab = " + flames + "\n");
    Stats->SetVelocity({0, 0, 4});
    for (float seconds : {0.0f, -1.0f, nan})
    {
        SCOPED_TRACE(seconds);
        Burn(seconds, 60);
        Stun(seconds);
        EXPECT_EQ(Status->ActiveEffects, 0u);
        EXPECT_FALSE(Stats->Burning);
        EXPECT_FALSE(Status->BurningObject.IsValid());
        EXPECT_EQ(BodyVelocity().z, 4.0f);
    }
    Step(PerSecond);
    EXPECT_EQ(Health->Health, 100.0f);

    // The same for a file's stun from slows: the slows end and the actor goes on at full speed.
    qwtest::SetField(Status, "Stun Duration from Slow", "0");
    Slow(50, 3);
    Slow(60, 3);
    EXPECT_EQ(Status->ActiveEffects, 0u);
    EXPECT_EQ(BodyVelocity().z, 4.0f);
}

// An inactive status, an unknown kind and a record of the wrong class change nothing.
TEST_F(StatusEffectsTest, IgnoredApplicationsChangeNothing)
{
    LoadActor();
    Stats->SetVelocity({0, 0, 6});
    Status->Active = false;
    Slow(50, 1);
    Stun(1);
    Burn(1, 10);
    Status->Active = true;
    Status->ApplyEffect(static_cast<StatusEffectKind>(2), StunEffect(1));
    Status->ApplyEffect(StatusEffectKind::Stun, SlowEffect(1, 50));
    Status->ApplyEffect(StatusEffectKind::Burn, StunEffect(1));
    EXPECT_EQ(Status->ActiveEffects, 0u);
    EXPECT_TRUE(Status->Slows.empty());
    EXPECT_EQ(Status->Stun.Duration, 0.0f);
    EXPECT_EQ(Status->Burn.Duration, 0.0f);
    EXPECT_EQ(BodyVelocity().z, 6.0f);
}

// Which object's body moves: the own one for an empty "Main Object Name"; the parent's when the
// own object is "CBody" or "Body"; none for another name or at a root. An actor without a status
// still moves (its velocity goes to the body unscaled).
TEST_F(StatusEffectsTest, TheMainObjectFollowsTheOwnObjectsName)
{
    struct Case
    {
        const char* Own;
        const char* MainName; // nullptr: the field left empty
        bool UnderParent;
        const char* Moves; // the object whose body gets the velocity, nullptr for none
    } cases[] = {
        {"Anything", nullptr, true, "Anything"}, {"CBody", "x", true, "Parent"}, {"Body", "whatever", true, "Parent"},
        {"Hull", "CBody", true, nullptr},        {"CBody", "x", false, nullptr}, {"cbody", "x", true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.Own) + " " + (c.MainName ? c.MainName : "(empty)"));
        std::string actor = std::string(c.UnderParent ? "  " : "") + "object " + c.Own + "\n";
        const std::string in = c.UnderParent ? "    " : "  ";
        actor += in + "component RigidBody\n" + in + "component GenericStatsChange\n";
        if (c.MainName)
            actor += in + "  Main Object Name = " + c.MainName + "\n";
        LoadReadable(c.UnderParent ? "object Parent\n  component RigidBody\n" + actor : actor);
        Step();
        GameObject* own = FindGameObject(c.Own);
        auto* stats = own->Get<GenericStatsChange>();
        stats->SetVelocity({1, 2, 3});
        for (const char* name : {c.Own, "Parent"})
        {
            GameObject* object = FindGameObject(name);
            if (!object)
                continue;
            const auto* body = static_cast<RigidBody*>(object->GetEngineComponent(SystemIndex::RigidBody));
            const bool moved = body->Velocity.z == 3.0f;
            EXPECT_EQ(moved, c.Moves && std::string(c.Moves) == name) << name;
        }
        EXPECT_EQ(stats->MainObject() != nullptr, c.Moves != nullptr);
        FindGameObject(c.UnderParent ? "Parent" : c.Own)->Destroy();
        Step();
    }
}

} // namespace
