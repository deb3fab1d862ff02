// Particle emitters on real objects without a GPU: the field table and its clamps, emission
// timing, one-shot bursts, the five emit shapes, drag and force, colour and size over a
// particle's life, and the records the draw is given.
#include "engine/base/math/MathUtil.h"
#include "engine/graphics/particles/ParticleSS.h"
#include "engine/platform/system/Random.h"
#include "tests/support/FieldAccess.h"
#include "tests/engine/core/CoreTestFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using qwtest::FieldIndex;
using qwtest::FieldText;
using qwtest::SetField;

class ParticleFixture : public CoreFixture
{
protected:
    ParticleFixture()
    {
        ComponentRegistry::BuildFieldTables();
        // A fixed seed makes the random directions, speeds and lifetimes the same on every run, so
        // a failure can be repeated.
        platform::GameSRand(11);
    }

    ParticleSystem* Make(const std::string& name, Vec3 position = {}, Vec3 eulerDegrees = {})
    {
        GameObject* o = Objects.Create(name);
        auto* emitter = static_cast<ParticleSystem*>(o->AddComponent(ParticleSystem::ClassTypeId));
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetEulerDegreesVec(eulerDegrees);
        // Position and rotation are set after the component is added. This update works them into
        // the transform's world values before a test takes its first step.
        Transforms.Update();
        return emitter;
    }

    // The updates (1-based) on which the live count grew, over count updates of dt.
    static std::vector<int> EmittingUpdates(ParticleSystem* e, int count, float dt)
    {
        std::vector<int> emitting;
        for (int i = 1; i <= count; ++i)
        {
            // A birth shows only if no particle dies in the same update, since one of each leaves
            // the count unchanged. Lifetimes must therefore outlast count * dt: 21 updates of
            // 0.016 take 0.336 s, far below the default life of 2 s.
            const int32_t before = e->LiveCount;
            e->Simulate(dt, nullptr);
            if (e->LiveCount > before)
                emitting.push_back(i);
        }
        return emitting;
    }

    // The store of all emitters, with slots addressed by index. Each emitter has a member of the
    // same name, e->Particles, which is the array of its own particles.
    ParticleSS Particles;
};

TEST_F(ParticleFixture, FieldTableOrderAndDefaults)
{
    ParticleSystem* e = Make("E");
    const char* names[] = {
        "Active",    "MaxParticles", "EmitRate",           "MinLifeTime",      "MaxLifeTime", "StartColor",
        "MidColor",  "EndColor",     "MidColorPercentage", "MinSpeed",         "MaxSpeed",    "StartSize",
        "MidSize",   "EndSize",      "TextureName",        "BlendState",       "IsOneShot",   "AngularVelocity",
        "EmitShape", "ConeAngle",    "WorldForce",         "ParticlesPerEmit", "Drag"};
    ASSERT_EQ(e->GetFieldCount(), 23);
    for (int i = 0; i < 23; ++i)
        EXPECT_STREQ(e->GetFieldName(i), names[i]);
    EXPECT_EQ(e->GetFieldKind(FieldIndex(e, "StartColor")), FieldKind::Color);
    EXPECT_EQ(e->GetFieldKind(FieldIndex(e, "BlendState")), FieldKind::BlendState);
    EXPECT_EQ(e->GetFieldKind(FieldIndex(e, "EmitShape")), FieldKind::EmitShape);
    EXPECT_EQ(e->GetFieldKind(FieldIndex(e, "WorldForce")), FieldKind::Vec3);

    // The defaults as field text, which is rounded and gives angles in degrees. MidColorPercentage
    // reads 1 but holds 0.99999988, and ConeAngle reads 59.9994 but holds 1.0471871 radians; the
    // stored values are checked further down.
    const struct
    {
        const char* Field;
        const char* Text;
    } defaults[] = {{"MaxParticles", "30"},      {"EmitRate", "0.05"},      {"MinLifeTime", "2"},
                    {"MaxLifeTime", "2"},        {"StartColor", "1 1 1 1"}, {"EndColor", "1 1 1 1"},
                    {"MidColorPercentage", "1"}, {"MinSpeed", "1"},         {"StartSize", "1"},
                    {"TextureName", ""},         {"BlendState", "1"},       {"IsOneShot", "0"},
                    {"AngularVelocity", "0"},    {"EmitShape", "0"},        {"ConeAngle", "59.9994"},
                    {"WorldForce", "0 0 0"},     {"ParticlesPerEmit", "1"}, {"Drag", "0"}};
    for (const auto& d : defaults)
        EXPECT_EQ(FieldText(e, d.Field), d.Text) << d.Field;
    // The array has its full length of MaxParticles from the start, so LiveCount and not the array
    // size tells how many entries are in use.
    EXPECT_EQ(e->Particles.size(), 30u);
    EXPECT_EQ(e->Texture, 1);
    EXPECT_EQ(e->EmitCount, 1);
    EXPECT_EQ(e->MidColorPercentage, 0.99999988f);
    EXPECT_EQ(e->ConeAngle, 1.0471871f);
    EXPECT_EQ(e->TransformHandle.Get(), e->GetOwner()->GetTransform());
}

TEST_F(ParticleFixture, FieldWritesClampAndConvert)
{
    ParticleSystem* e = Make("E");
    // The cases run in order on one emitter, so an ignored write would show the value of the case
    // before. EmitShape 5 after 4 reads 0: a shape outside 0 to 4 goes back to 0 and is neither
    // clamped to 4 nor left alone. MaxParticles -1 gives the upper limit of 300, like 4294967295,
    // which has the same 32 bits.
    const struct
    {
        const char* Field;
        const char* Written;
        const char* Read;
    } cases[] = {
        {"MaxParticles", "500", "300"},
        {"MaxParticles", "-1", "300"},
        {"MaxParticles", "4294967295", "300"},
        {"MaxParticles", "0", "0"},
        {"MaxParticles", "120", "120"},
        {"EmitShape", "7", "0"},
        {"EmitShape", "-1", "0"},
        {"EmitShape", "4", "4"},
        {"EmitShape", "5", "0"},
        {"MidColorPercentage", "0", "0"},
        {"MidColorPercentage", "-3", "0"},
        {"MidColorPercentage", "2", "1"},
        {"MidColorPercentage", "0.25", "0.25"},
        {"AngularVelocity", "90", "90"},
        {"ConeAngle", "30", "30"},
        {"BlendState", "2", "2"},
        {"WorldForce", "0 -9.8 1", "0 -9.8 1"},
        {"Drag", "0.5", "0.5"},
    };
    for (const auto& c : cases)
    {
        SetField(e, c.Field, c.Written);
        EXPECT_EQ(FieldText(e, c.Field), c.Read) << c.Field << " = " << c.Written;
    }
    // The text shows 0 and 1, but the stored value stops one float epsilon short of both, at 2^-23
    // and 1 - 2^-23. So neither the part of a life before the middle nor the part after it has
    // zero length.
    SetField(e, "MidColorPercentage", "0");
    EXPECT_EQ(e->MidColorPercentage, 1.1920929e-7f);
    SetField(e, "MidColorPercentage", "1");
    EXPECT_EQ(e->MidColorPercentage, 0.99999988f);
    // Every ordered comparison with NaN is false, so a clamp may let it through, depending on how
    // it is written. Here it has to end at the lower limit.
    e->SetMidColorPercentage(std::nanf(""));
    EXPECT_EQ(e->MidColorPercentage, 1.1920929e-7f);
    SetField(e, "AngularVelocity", "180");
    EXPECT_NEAR(e->AngularVelocity, 3.1415927f, 1e-6f);
    SetField(e, "ConeAngle", "30");
    EXPECT_NEAR(e->ConeAngle, 0.5235988f, 1e-6f);
    SetField(e, "MaxParticles", "120");
    EXPECT_EQ(e->Particles.size(), 120u);
}

TEST_F(ParticleFixture, WritingMaxParticlesOrIsOneShotDropsTheLiveParticles)
{
    ParticleSystem* e = Make("E");
    SetField(e, "ParticlesPerEmit", "5");
    // The timer is compared with EmitRate, 0.05 by default, so a value of 1 makes an emission due
    // on the next Simulate. Later tests use the same step.
    e->EmitTimer = 1.0f;
    e->Simulate(0.016f, nullptr);
    ASSERT_EQ(e->LiveCount, 5);

    SetField(e, "MaxParticles", "12");
    EXPECT_EQ(e->LiveCount, 0);
    EXPECT_EQ(e->EmitCount, 5); // the emit count follows only IsOneShot and ParticlesPerEmit

    SetField(e, "IsOneShot", "1");
    // A one-shot emitter emits its whole capacity at once, so the emit count becomes MaxParticles.
    // The timer lands just above the rate, which makes the burst due on the next update.
    EXPECT_EQ(e->EmitCount, 12);
    EXPECT_FLOAT_EQ(e->EmitTimer, 0.05f + 1.1920929e-7f);
    SetField(e, "ParticlesPerEmit", "3");
    // The 3 is stored but has no effect while the emitter is one-shot. It takes over when
    // IsOneShot is written back to 0, and the emit count goes from 12 to 3.
    EXPECT_EQ(e->EmitCount, 12);
    e->Simulate(0.016f, nullptr);
    EXPECT_EQ(e->LiveCount, 12);

    SetField(e, "IsOneShot", "0");
    EXPECT_EQ(e->LiveCount, 0);
    EXPECT_EQ(e->EmitCount, 3);
    EXPECT_GT(e->EmitTimer, e->EmitRate); // so the next update emits
    e->Simulate(0.016f, nullptr);
    EXPECT_EQ(e->LiveCount, 3);
}

// The timer is compared with the rate of 0.05 before dt is added, and an emission starts it again
// from zero. Updates 1 to 5 see 0, 0.016, 0.032, 0.048 and 0.064, so the fifth emits. It leaves
// 0.016 behind, and update 9 sees 0.064 again. Carrying over the excess of 0.014 would move the
// second emission to update 8.
TEST_F(ParticleFixture, AContinuousEmitterEmitsOnTheFifthUpdateThenEveryFourth)
{
    ParticleSystem* e = Make("E");
    EXPECT_EQ(EmittingUpdates(e, 21, 0.016f), (std::vector<int>{5, 9, 13, 17, 21}));
    EXPECT_EQ(e->LiveCount, 5);
}

TEST_F(ParticleFixture, AOneShotEmitterBurstsAgainOnlyAfterItsLastParticleDied)
{
    ParticleSystem* e = Make("E");
    SetField(e, "MaxParticles", "20");
    SetField(e, "MinLifeTime", "1");
    SetField(e, "MaxLifeTime", "1");
    // Written last, because this write takes the emit count from MaxParticles; a change of
    // MaxParticles afterwards would not reach the count.
    SetField(e, "IsOneShot", "1");
    std::vector<int32_t> live;
    for (int i = 0; i < 70; ++i)
    {
        e->Simulate(0.016f, nullptr);
        live.push_back(e->LiveCount);
    }
    // The first update both emits and steps, so live[i] is the count after i + 1 steps. A particle
    // has used 0.992 s after 62 steps and 1.008 s after 63. The timer has long passed the rate by
    // then, but a one-shot emitter also waits until nothing is alive.
    EXPECT_EQ(live[0], 20);
    // A 1 s particle dies on the 63rd update of dt 0.016 that steps it; the burst comes at the next.
    for (int i = 1; i < 62; ++i)
        EXPECT_EQ(live[size_t(i)], 20) << i;
    EXPECT_EQ(live[62], 0);
    EXPECT_EQ(live[63], 20);
    EXPECT_EQ(live[64], 20);
}

TEST_F(ParticleFixture, EmissionsStopAtMaxParticlesUntilParticlesDie)
{
    ParticleSystem* e = Make("E");
    SetField(e, "ParticlesPerEmit", "10");
    SetField(e, "EmitRate", "0.01");
    // 0.095 lies midway between nine and ten steps of 0.01, so rounding cannot shift a death to
    // another update. Each update emits before it steps: in the eleventh, ten births make 30, then
    // the ten from the second update die and leave 20.
    SetField(e, "MinLifeTime", "0.095");
    SetField(e, "MaxLifeTime", "0.095");
    std::vector<int32_t> live;
    for (int i = 0; i < 11; ++i)
    {
        e->EmitTimer = 1.0f; // an emission on every update
        e->Simulate(0.01f, nullptr);
        live.push_back(e->LiveCount);
    }
    // Full from the third emission on; the first ten die at their tenth step, and from then on
    // each emission refills the places of the ten that died the update before.
    EXPECT_EQ(live, (std::vector<int32_t>{10, 20, 30, 30, 30, 30, 30, 30, 30, 20, 20}));
}

TEST_F(ParticleFixture, RatesAndLifetimesNotAboveZeroEmitNothing)
{
    const struct
    {
        const char* Rate;
        const char* Life;
    } cases[] = {{"0", "2"}, {"-1", "2"}, {"0.05", "0"}, {"0.05", "-1"}};
    for (const auto& c : cases)
    {
        ParticleSystem* e = Make("E");
        SetField(e, "EmitRate", c.Rate);
        SetField(e, "MinLifeTime", c.Life);
        SetField(e, "MaxLifeTime", c.Life);
        // This write also puts the timer just above the rate, so an emission is due at once and a
        // zero count cannot come from a timer that is still waiting. It follows the rate because
        // the timer is set from it.
        SetField(e, "IsOneShot", "0");
        for (int i = 0; i < 20; ++i)
            e->Simulate(0.016f, nullptr);
        EXPECT_EQ(e->LiveCount, 0) << "rate " << c.Rate << " life " << c.Life;
    }
}

TEST_F(ParticleFixture, ColourAndSizeBlendThroughTheMiddleValue)
{
    ParticleSystem* e = Make("E");
    SetField(e, "MaxParticles", "1");
    SetField(e, "MinLifeTime", "1");
    SetField(e, "MaxLifeTime", "1");
    SetField(e, "StartColor", "1 0 0 1");
    SetField(e, "MidColor", "0 1 0 1");
    SetField(e, "EndColor", "0 0 1 0");
    SetField(e, "StartSize", "2");
    SetField(e, "MidSize", "4");
    SetField(e, "EndSize", "0");
    SetField(e, "MidColorPercentage", "0.5");
    SetField(e, "IsOneShot", "1");

    // 0.25 / 0.5 puts the particle halfway from start to middle: red and green at 0.5, size
    // between 2 and 4. The next step reaches (0.75 - 0.5) / 0.5, halfway from middle to end, with
    // the size between 4 and 0.
    e->Simulate(0.25f, nullptr); // born and stepped: 25 % of its life used
    ASSERT_EQ(e->LiveCount, 1);
    const Particle& p = e->Particles[0];
    EXPECT_EQ(p.Color, Color(0.5f, 0.5f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(p.Size, 3.0f);
    e->Simulate(0.5f, nullptr); // 75 %
    EXPECT_EQ(p.Color, Color(0.0f, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(p.Size, 2.0f);

    // At the lowest middle point the whole life blends from the middle to the end value.
    SetField(e, "MidColorPercentage", "0");
    // Writing IsOneShot again drops the old particle and makes a new burst due, so the next
    // Simulate takes a newborn to half of its life.
    SetField(e, "IsOneShot", "1");
    e->Simulate(0.5f, nullptr);
    EXPECT_NEAR(e->Particles[0].Color.g, 0.5f, 1e-6f);
    EXPECT_NEAR(e->Particles[0].Color.b, 0.5f, 1e-6f);
    // Exactly zero, as neither the middle nor the end colour has any red. A trace of the start
    // colour in the blend would show here.
    EXPECT_EQ(e->Particles[0].Color.r, 0.0f);
}

TEST_F(ParticleFixture, DragScalesTheVelocityBeforeTheForceIsAddedAndPositionsFollow)
{
    ParticleSystem* e = Make("E", {1, 2, 3});
    SetField(e, "MaxParticles", "1");
    SetField(e, "Drag", "2");
    SetField(e, "WorldForce", "0 -10 0");
    SetField(e, "AngularVelocity", "90");
    SetField(e, "IsOneShot", "1");
    e->Simulate(0.016f, nullptr);
    ASSERT_EQ(e->LiveCount, 1);
    const Particle& p = e->Particles[0];
    // Born with speed 1 along some unit direction, then one step.
    Vec3 velocity = p.Velocity;
    Vec3 position = p.Position;
    // Undoes the step that has already run: take off force * dt, then divide by 1 - Drag * dt = 1
    // - 2 * 0.016 = 0.968. What remains is the velocity at birth.
    const Vec3 born = (velocity - Vec3(0, -10, 0) * 0.016f) / 0.968f;
    EXPECT_NEAR(Vec3Length(born), 1.0f, 1e-5f);
    EXPECT_NEAR(Vec3Length(position - Vec3(1, 2, 3) - velocity * 0.016f), 0.0f, 1e-6f);
    for (int i = 0; i < 3; ++i)
    {
        e->Simulate(0.016f, nullptr);
        // The force of this step is not slowed by drag, because it is added afterwards. The
        // position then moves by the new velocity, not by the one before the step.
        const Vec3 expected = velocity * 0.968f + Vec3(0, -10, 0) * 0.016f;
        EXPECT_NEAR(Vec3Length(p.Velocity - expected), 0.0f, 1e-6f);
        EXPECT_NEAR(Vec3Length(p.Position - (position + expected * 0.016f)), 0.0f, 1e-6f);
        velocity = p.Velocity;
        position = p.Position;
    }
    EXPECT_NEAR(p.Rotation, 4 * 0.016f * 1.5707964f, 1e-6f);
}

// Emitters of every shape, turned so that up is not the world's: where the particles start and
// which way they fly.
TEST_F(ParticleFixture, EachShapePlacesAndAimsItsParticles)
{
    const Vec3 origin(3, -1, 2);
    for (int shape = 0; shape < 5; ++shape)
    {
        SCOPED_TRACE(shape);
        ParticleSystem* e = Make("E", origin, {30, 0, 40});
        Transform* t = e->GetOwner()->GetTransform();
        t->SetScale({2, 0.5f, 3});
        // The update in Make ran before the scale was set, so a second one is needed before the
        // world up is read and particles are emitted.
        Transforms.Update();
        const Vec3 up = t->GetWorldUp();
        SetField(e, "EmitShape", std::to_string(shape));
        SetField(e, "MaxParticles", "200");
        SetField(e, "ParticlesPerEmit", "200");
        SetField(e, "ConeAngle", "40");
        SetField(e, "MinSpeed", "2");
        SetField(e, "MaxSpeed", "3");
        e->EmitTimer = 1.0f;
        // A step of zero length moves nothing and leaves the velocity alone, so the particles
        // still show where and how they were born.
        e->Simulate(0.0f, nullptr);
        ASSERT_EQ(e->LiveCount, 200);
        float smallestCos = 1.0f;
        for (int32_t i = 0; i < e->LiveCount; ++i)
        {
            const Particle& p = e->Particles[size_t(i)];
            const float speed = Vec3Length(p.Velocity);
            ASSERT_GE(speed, 2.0f - 1e-4f);
            ASSERT_LE(speed, 3.0f + 1e-4f);
            const Vec3 dir = p.Velocity / speed;
            const Vec3 offset = p.Position - origin;
            smallestCos = std::min(smallestCos, Vec3Dot(dir, up));
            switch (EmitShape(shape))
            {
            case EmitShape::Point:
            case EmitShape::Cone:
                EXPECT_NEAR(Vec3Length(offset), 0.0f, 1e-6f);
                break;
            case EmitShape::Ring:
                EXPECT_NEAR(Vec3Length(offset), 0.0f, 1e-6f);
                EXPECT_NEAR(Vec3Dot(dir, up), 0.0f, 1e-4f);
                break;
            case EmitShape::Disc:
                // In the plane normal to up, within the ellipse of the x and y scales.
                EXPECT_NEAR(Vec3Dot(offset, up), 0.0f, 1e-4f);
                EXPECT_LE(Vec3Length(offset), 2.0f + 1e-4f);
                break;
            case EmitShape::Sphere:
            {
                // The scales are divided out along the world axes, not along the turned axes of
                // the object. That has to give a unit vector, and the particle has to fly along
                // it.
                const Vec3 unit(offset.x / 2.0f, offset.y / 0.5f, offset.z / 3.0f);
                EXPECT_NEAR(Vec3Length(unit), 1.0f, 1e-4f);
                EXPECT_NEAR(Vec3Length(unit - dir), 0.0f, 1e-4f);
                break;
            }
            }
        }
        if (shape == int(EmitShape::Cone) || shape == int(EmitShape::Disc))
        {
            // ConeAngle is the full opening, so 40 allows 20 degrees to each side of up, a cosine
            // of about 0.94 or more. A disc keeps its directions within the same cone.
            EXPECT_GE(smallestCos, std::cos(20.0f * DegToRad) - 1e-4f);
        }
        if (shape == int(EmitShape::Point) || shape == int(EmitShape::Sphere))
        {
            // A cosine below -0.5 is more than 120 degrees away from up. If directions are spread
            // evenly, that holds for a quarter of them, so 200 particles practically always
            // include one.
            EXPECT_LT(smallestCos, -0.5f); // all round
        }
    }
}

TEST_F(ParticleFixture, RecordsGoFromTheLastParticleToTheFirstAndDeadOnesAreReplacedByTheLast)
{
    ParticleSystem* e = Make("E");
    SetField(e, "MaxParticles", "40");
    SetField(e, "ParticlesPerEmit", "40");
    SetField(e, "MinLifeTime", "0.05");
    SetField(e, "MaxLifeTime", "0.5");
    SetField(e, "StartSize", "3");
    SetField(e, "MidSize", "3");
    SetField(e, "EndSize", "3");
    e->EmitTimer = 1.0f;
    // Filled with 0xEE so that bytes Simulate leaves unwritten can be told from those it writes.
    std::vector<uint8_t> records(40 * sizeof(ParticleInstance), 0xEE);
    ASSERT_EQ(e->Simulate(0.01f, records.data()), 40);
    auto record = [&](int32_t k)
    {
        ParticleInstance r;
        std::memcpy(&r, records.data() + size_t(k) * sizeof r, sizeof r);
        return r;
    };
    for (int32_t k = 0; k < 40; ++k)
    {
        // Record 0 is particle 39 and record 39 is particle 0. In this order, a last particle
        // moved into a dead one's place has already been stepped and recorded.
        const Particle& p = e->Particles[size_t(39 - k)];
        const ParticleInstance r = record(k);
        EXPECT_EQ(r.Position[0], p.Position.x);
        EXPECT_EQ(r.Position[2], p.Position.z);
        EXPECT_EQ(r.HalfSize, 1.5f);
        EXPECT_EQ(r.Colour[3], p.Color.a);
        EXPECT_EQ(r.Rotation, p.Rotation);
        uint8_t unused[12];
        std::memcpy(unused, r.Unused, sizeof unused);
        EXPECT_TRUE(std::all_of(std::begin(unused), std::end(unused), [](uint8_t b) { return b == 0xEE; }));
    }

    // Some die in the next steps: every record still shows one live particle, once.
    for (int step = 0; step < 10; ++step)
    {
        const int32_t count = e->Simulate(0.03f, records.data());
        ASSERT_EQ(count, e->LiveCount);
        std::vector<float> livePositions, recorded;
        for (int32_t i = 0; i < e->LiveCount; ++i)
        {
            EXPECT_GT(e->Particles[size_t(i)].Life, 0.0f);
            livePositions.push_back(e->Particles[size_t(i)].Position.x);
            recorded.push_back(record(i).Position[0]);
        }
        // Once sorted, the lists match only if each live particle has exactly one record, whatever
        // order the removals left. The x position serves as identity, since random directions make
        // it differ between particles.
        std::sort(livePositions.begin(), livePositions.end());
        std::sort(recorded.begin(), recorded.end());
        EXPECT_EQ(livePositions, recorded);
    }
    EXPECT_LT(e->LiveCount, 40);
}

TEST_F(ParticleFixture, RemovalFreesTheArrayAndTheSlotIsReusedWithDefaults)
{
    ParticleSystem* e = Make("E");
    // Values other than the defaults, so that a reused slot which kept them would be noticed at
    // the end.
    SetField(e, "MaxParticles", "200");
    SetField(e, "EmitShape", "3");
    const int32_t index = e->Index;
    const int32_t generation = e->Generation;
    Particles.Remove(index);
    EXPECT_FALSE(e->Alive);
    EXPECT_TRUE(e->Particles.empty());
    Particles.Remove(index); // twice is harmless
    // One entry, although Remove ran twice. An index listed twice could be handed out to two
    // emitters.
    EXPECT_EQ(Particles.FreeIndices.size(), 1u);

    ParticleSystem* again = Make("F");
    EXPECT_EQ(again->Index, index);
    // The generation has risen by exactly one, so an index remembered with the old generation can
    // be recognised as outdated.
    EXPECT_EQ(again->Generation, generation + 1);
    EXPECT_EQ(again->Particles.size(), 30u);
    EXPECT_EQ(again->EmitShape, EmitShape::Point);
    EXPECT_EQ(again->MaxParticles, 30);
}

} // namespace
