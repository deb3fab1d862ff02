/*
 * Checks how damage changes health, how component fields pass to and from scene text, and when
 * enemy events reach their listeners. A small enemy component raises Created from Init and
 * Destroyed once its owner's health is 0, so whole lives can be played from a text scene. The
 * recorder stores each event it listens for with its code, the frame and the kind that KindOf
 * takes from the payload, and the tests compare those records in order.
 */
#include "engine/core/components/ComponentNames.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/components/Registration.h"
#include "game/rules/DamageStat.h"
#include "game/rules/EnemyEvents.h"
#include "game/rules/GenericHealth.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>

namespace ComponentNames
{
// A named array is needed because the name is a template argument of GameComponent, and a string
// literal cannot be one.
inline constexpr char TestEnemy[] = "TestEnemy";
}

namespace
{

// An enemy reduced to its life: Created from Init, and once its object's "Health" is 0, Destroyed
// and its object destroyed, as the enemy behaviours do.
class TestEnemy : public GameComponent<TestEnemy, ComponentNames::TestEnemy>
{
public:
    // The scene's fields are read before Init runs, so the event already carries the loaded Kind.
    void Init() override { RaiseEnemyEvent(EnemyEventCode::Created, static_cast<EnemyKind>(Kind)); }
    void Update(float) override
    {
        const GenericHealth* health = GetOwner()->Get<GenericHealth>();
        // Comparing with exactly 0 is enough because ApplyDamage stops there. An enemy without a
        // health component never dies, and DestroyPending keeps a second update from raising
        // Destroyed again while the object waits to be removed.
        if (!health || health->Health != 0.0f || GetOwner()->DestroyPending)
            return;
        // Listeners run inside this call, so they hear of the death before the owner is marked for
        // destruction.
        RaiseEnemyEvent(EnemyEventCode::Destroyed, static_cast<EnemyKind>(Kind));
        GetOwner()->Destroy();
    }
    static void BuildFields()
    {
        // Lets a scene line such as "Kind = 2" reach the component through SetKind, and GetKind
        // turn it back into text.
        AddField(MakeFieldDescriptor<TestEnemy>("Kind", FieldKind::Plain, &FieldText::IntToText<TestEnemy>,
                                                &FieldText::IntByValueFromText<TestEnemy>, &TestEnemy::GetKind,
                                                &TestEnemy::SetKind));
    }
    int32_t GetKind() const { return Kind; }
    void SetKind(int32_t kind) { Kind = kind; }
    int32_t Kind = 0;
};
REGISTER_COMPONENT(TestEnemy);

int64_t KindOf(const EventType& event)
{
    // An event without enemy data gives -1, which cannot be mistaken for the kinds 0 to 2 used
    // here.
    const auto* data = dynamic_cast<const EnemyEventData*>(event.GetData());
    return data ? data->Kind : -1;
}

class HealthAndEnemyEventsTest : public qwtest::ScenarioHarness
{
protected:
    // Searches the fields by name, the shared "Active" included. An unknown name returns an empty
    // string, so only a comparison with non-empty text proves that the field exists.
    std::string FieldText(Component* c, const char* field)
    {
        std::stringstream stream;
        std::string out;
        for (int32_t i = 0; i < c->GetFieldCount(); ++i)
            if (std::string(c->GetFieldName(i)) == field)
                c->GetFieldText(i, out, stream);
        return out;
    }

    // Holds the address of the harness's frame counter, so a record shows the frame in which its
    // event was heard.
    qwtest::EventRecorder Recorder{&Frame, &KindOf};
};

TEST_F(HealthAndEnemyEventsTest, DamageLowersHealthAndNeverLeavesItBelowZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        // The last case matters for dying: 20 - NaN is NaN, which is neither below 0 nor equal to
        // it, so an enemy left with such a health would never be destroyed.
        float Health, Damage, Want;
    } cases[] = {
        {10, 35, 0},  {100, 70, 30},        {50, 70, 0}, {50, 50, 0},
        {0, 5, 0},    {0.5f, 0.25f, 0.25f}, {5, 0, 5},   {5, -3, 8} /* the med-bot's way up */,
        {20, nan, 0},
    };
    GenericHealth health;
    for (const Case& c : cases)
    {
        health.Health = c.Health;
        health.ApplyDamage(c.Damage);
        EXPECT_EQ(health.Health, c.Want) << c.Health << " - " << c.Damage;
        // Needs its own check because -0 == 0, so the comparison above would accept a negative
        // zero.
        EXPECT_FALSE(std::signbit(health.Health)) << "a dead actor holds +0, never -0";
    }
}

TEST_F(HealthAndEnemyEventsTest, FieldsReadAndWriteTheirTextWithZeroDefaults)
{
    // No frame is stepped here: the values must be in place as soon as the scene has been read.
    LoadReadable("object Target\n"
                 "  component GenericHealth\n"
                 "    Health = 42.5\n"
                 "  component DamageStat\n"
                 "    Projectile Damage = -5\n"
                 "object Bare\n"
                 "  component GenericHealth\n"
                 "  component DamageStat\n");
    GenericHealth* health = Find<GenericHealth>("Target");
    DamageStat* damage = Find<DamageStat>("Target");
    ASSERT_TRUE(health && damage);
    EXPECT_EQ(health->Health, 42.5f);
    EXPECT_EQ(damage->ProjectileDamage, -5);
    EXPECT_EQ(FieldText(health, "Health"), "42.5");
    EXPECT_EQ(FieldText(damage, "Projectile Damage"), "-5");
    EXPECT_EQ(Find<GenericHealth>("Bare")->Health, 0.0f);
    EXPECT_EQ(Find<DamageStat>("Bare")->ProjectileDamage, 0) << "unloaded damage deals nothing";
    // The shared "Active" field counts too and has index 0, so a component's own first field is at
    // index 1.
    EXPECT_EQ(health->GetFieldCount(), 2);
    EXPECT_STREQ(damage->GetFieldName(0), "Active");
    EXPECT_EQ(damage->GetFieldKind(1), FieldKind::Plain);
}

TEST_F(HealthAndEnemyEventsTest, EnemyEventsAreDispatchedAtOnceWithTheirKind)
{
    EXPECT_EQ(EnemyEventType::ClassId, HashName("EnemyEventType"));
    EXPECT_EQ(EnemyEventType::KeyOf(EnemyEventCode::Created), (EventKey{HashName("EnemyEventType"), 1}));
    Recorder.Listen(EnemyEventType::KeyOf(EnemyEventCode::Created));
    Recorder.Listen(EnemyEventType::KeyOf(EnemyEventCode::Destroyed));

    // No Step separates the raise from the check, so a queued event would leave the recorder
    // empty.
    RaiseEnemyEvent(EnemyEventCode::Created, EnemyKind::HeliShark);
    ASSERT_EQ(Recorder.Records.size(), 1u) << "heard inside the raising call";
    EXPECT_EQ(Recorder.Records[0].Code, 1);
    EXPECT_EQ(Recorder.Records[0].Note, 1);
    EXPECT_EQ(engine->Events.ReadyCount() + engine->Events.WaitingCount(), 0u) << "never queued";
    RaiseEnemyEvent(EnemyEventCode::Destroyed, EnemyKind::ShellFish);
    ASSERT_EQ(Recorder.Records.size(), 2u);
    EXPECT_EQ(Recorder.Records[1].Code, 2);
    EXPECT_EQ(Recorder.Records[1].Note, 2);
}

// Enemies whose "Health" is 0 in the scene raise Created in their Init (frame 1) and Destroyed
// in their first update, each delivered whole before the next enemy updates. A listener that
// subscribes after an enemy's Init hears only that enemy's Destroyed.
TEST_F(HealthAndEnemyEventsTest, CreatedInInitAndDestroyedAtDeathReachEarlyAndLateListeners)
{
    // Init runs in the first Step, so listening has to start before it for Created to be heard.
    Recorder.Listen(EnemyEventType::KeyOf(EnemyEventCode::Created));
    Recorder.Listen(EnemyEventType::KeyOf(EnemyEventCode::Destroyed));
    // The kinds 0, 2, 1 are out of numeric order on purpose: the records can then match only if
    // the events follow the order of the objects in the scene.
    LoadReadable("object Fish\n"
                 "  component TestEnemy\n"
                 "    Kind = 0\n"
                 "  component GenericHealth\n"
                 "    Health = 0\n"
                 "object Shell\n"
                 "  component TestEnemy\n"
                 "    Kind = 2\n"
                 "  component GenericHealth\n"
                 "    Health = 0\n"
                 "object Shark\n"
                 "  component TestEnemy\n"
                 "    Kind = 1\n"
                 "  component GenericHealth\n"
                 "    Health = 1\n");
    Step();
    // All three Inits come before the first update, hence three Created and then two Destroyed.
    // Shark has health 1 and lives on.
    struct Want
    {
        int32_t Code;
        int64_t Kind;
    } want[] = {{1, 0}, {1, 2}, {1, 1}, {2, 0}, {2, 2}};
    // Stops the test on a wrong count, because the loop below indexes five records.
    ASSERT_EQ(Recorder.Records.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Recorder.Records[i].Code, want[i].Code) << i;
        EXPECT_EQ(Recorder.Records[i].Note, want[i].Kind) << i;
        EXPECT_EQ(Recorder.Records[i].Frame, 1) << i;
    }
    EXPECT_EQ(FindGameObject("Fish"), nullptr) << "gone at the end of its death frame";

    qwtest::EventRecorder late{&Frame, &KindOf};
    late.Listen(EnemyEventType::KeyOf(EnemyEventCode::Created));
    late.Listen(EnemyEventType::KeyOf(EnemyEventCode::Destroyed));
    // 1 - 35 is held at 0, the value on which the enemy dies in its next update. The second step
    // would show a repeated Destroyed.
    Find<GenericHealth>("Shark")->ApplyDamage(35.0f);
    Step(2);
    ASSERT_EQ(late.Records.size(), 1u);
    EXPECT_EQ(late.Records[0].Code, 2);
    EXPECT_EQ(late.Records[0].Note, 1);
    // The early recorder has heard Fish, Shell and now Shark die, once each.
    EXPECT_EQ(Recorder.Count(EnemyEventType::ClassId, 2), 3) << "one Destroyed per life";
}

} // namespace
