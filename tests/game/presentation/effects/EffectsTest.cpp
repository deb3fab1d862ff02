#include "engine/core/objects/GameObject.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/graphics/particles/ParticleSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "engine/platform/system/Random.h"
#include "game/rules/GenericEffectStatus.h"
#include "game/presentation/effects/EffectExplosionMush.h"
#include "game/presentation/effects/EffectExplosionRound.h"
#include "game/presentation/effects/Effect_Fade.h"
#include "game/presentation/effects/Effect_Flame.h"
#include "game/presentation/effects/Effect_FlameRing.h"
#include "game/presentation/effects/Effect_HoverSmoke.h"
#include "game/presentation/effects/Effect_UVScroller.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

// The effects draw from the generator freely (spins, cone directions, particles): these tests
// use the game's own generator instead of queued draws.
class EffectsTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        qwtest::ScenarioHarness::SetUp();
        platform::SetGameRandSource(nullptr);
    }

    // Seconds of game time since the scene's components started, counted by frame.
    float Seconds(int frames) const { return static_cast<float>(frames) * FrameTimer::DeltaTime; }
};

const char* const kRendererOf = "    component Renderer\n      Active = 1\n      MeshPath = Primitives.obj\n"
                                "      MeshName = Sphere\n";

TEST_F(EffectsTest, FadeSwitchesTheRendererOffAndScrollWraps)
{
    LoadReadable(std::string("object Fading\n  component Renderer\n    Active = 1\n    Color = 1 1 1 1\n") +
                 "  component Effect_Fade\n    FadeRate = 0.25\n"
                 "object Water\n  component Renderer\n    Active = 1\n  component Effect_UVScroller\n"
                 "    ScrollAmount = 0.5 0\nobject Bare\n  component Effect_Fade\n  component Effect_UVScroller\n");
    Renderer* fading = FindGameObject("Fading")->GetRenderer();
    Renderer* water = FindGameObject("Water")->GetRenderer();
    int offFrame = -1;
    float lastU = 0.0f;
    bool wrapped = false;
    for (int frame = 1; frame <= 250; ++frame)
    {
        Step();
        if (offFrame < 0 && !fading->IsActive())
            offFrame = frame;
        const float u = water->GetUV1().x;
        EXPECT_GE(u, 0.0f);
        EXPECT_LT(u, 1.0f);
        EXPECT_EQ(water->GetUV1().y, 0.0f);
        wrapped = wrapped || u < lastU;
        if (frame == 50)
        {
            EXPECT_NEAR(u, 0.5f, 1e-4f) << "half a unit a second";
        }
        lastU = u;
    }
    // Alpha 1 at 0.25 a second: off in the frame that takes the time to 4 s.
    EXPECT_NEAR(Seconds(offFrame), 4.0f, FrameTimer::DeltaTime * 1.01f);
    EXPECT_LE(fading->GetColor().a, 0.0f);
    EXPECT_GT(fading->GetColor().a, -0.25f * FrameTimer::DeltaTime * 1.01f);
    EXPECT_TRUE(wrapped);
    EXPECT_NEAR(Seconds(100), 2.0f, 1e-4f);
}

std::string FlameSource(int rings, bool emitter, const char* at = "0 0 0")
{
    std::string s = std::string("object Holder\n  position 10 0 -4\n  object Flame\n    position ") + at +
                    "\n    component Effect_Flame\n";
    for (int i = 0; i < rings; ++i)
        s += "    object Ring" + std::to_string(i) + "\n      position 0 3 0\n      scale 0.05 0.05 0.05\n" +
             "      component Renderer\n        Active = 1\n        Color = 1 1 1 1\n" +
             "      component Effect_FlameRing\n";
    if (emitter)
        s += "    object Embers\n      component ParticleSystem\n        Active = 1\n        EmitRate = 0.05\n"
             "        MinLifeTime = 0.3\n        MaxLifeTime = 0.3\n";
    return s;
}

// Rings light from the last to the first 0.2 s apart; half a second after the last the flame
// stops; it goes once the rings have finished and the last particle is gone.
TEST_F(EffectsTest, FlameLightsItsRingsInTurnAndRemovesItselfWhenBurntOut)
{
    LoadReadable(FlameSource(3, true));
    Step(); // the components start
    Effect_Flame* flame = Find<Effect_Flame>("Flame");
    ASSERT_NE(flame, nullptr);
    ASSERT_EQ(flame->Rings.size(), 3u);
    std::vector<int> ignited(3, -1);
    int stopFrame = -1, goneFrame = -1, lastRingFrame = -1, emptyFrame = -1;
    for (int frame = 1; frame <= 400 && goneFrame < 0; ++frame)
    {
        Step();
        if (!FindGameObject("Flame"))
        {
            goneFrame = frame;
            break;
        }
        for (int i = 0; i < 3; ++i)
            if (ignited[size_t(i)] < 0 && Find<Effect_FlameRing>(("Ring" + std::to_string(i)).c_str())->State != 0)
                ignited[size_t(i)] = frame;
        if (stopFrame < 0 && flame->Stopping)
            stopFrame = frame;
        bool ringsDone = true;
        for (int i = 0; i < 3; ++i)
            ringsDone = ringsDone && Find<Effect_FlameRing>(("Ring" + std::to_string(i)).c_str())->State == 3;
        if (stopFrame > 0 && ringsDone && lastRingFrame < 0)
            lastRingFrame = frame;
        if (stopFrame > 0 && emptyFrame < 0 && FindGameObject("Embers")->GetParticleSystem()->LiveCount == 0)
            emptyFrame = frame;
    }
    // Frame-granular: the timer is zeroed at each ignition, so each lands within a frame of its
    // 0.2 s mark (frame 1 is the start).
    const float frame = FrameTimer::DeltaTime * 1.01f;
    EXPECT_NEAR(Seconds(ignited[2] - 1), 0.2f, frame);
    EXPECT_NEAR(Seconds(ignited[1] - 1), 0.4f, 2 * frame);
    EXPECT_NEAR(Seconds(ignited[0] - 1), 0.6f, 3 * frame);
    EXPECT_NEAR(Seconds(stopFrame - ignited[0]), 0.5f, frame);
    ASSERT_GT(goneFrame, 0) << "the flame never went";
    EXPECT_GE(goneFrame, std::max(lastRingFrame, emptyFrame));
    EXPECT_LE(goneFrame, std::max(lastRingFrame, emptyFrame) + 2);
    EXPECT_EQ(FindGameObject("Embers"), nullptr);
    EXPECT_NE(FindGameObject("Holder"), nullptr);
}

// Rings start where the flame stands after moving itself down, under a moved parent too,
// whichever of the flame and its rings started first; a flame of no rings still goes.
TEST_F(EffectsTest, RingsStartWhereTheMovedFlameIs)
{
    LoadReadable(FlameSource(2, false, "1 5 2") + "object Lone\n  component Effect_Flame\n");
    Step();
    for (const char* name : {"Ring0", "Ring1"})
    {
        SCOPED_TRACE(name);
        const Effect_FlameRing* ring = Find<Effect_FlameRing>(name);
        // Holder (10, 0, -4) + flame (1, 5 - 3, 2) + ring (0, 3, 0).
        EXPECT_NEAR(ring->StartPosition.x, 11.0f, 1e-4f);
        EXPECT_NEAR(ring->StartPosition.y, 5.0f, 1e-4f);
        EXPECT_NEAR(ring->StartPosition.z, -2.0f, 1e-4f);
        EXPECT_FALSE(FindGameObject(name)->GetRenderer()->IsActive()) << "hidden until lit";
    }
    EXPECT_NEAR(TransformOf("Flame")->Position.y, 2.0f, 1e-5f);
    Step(40); // both lit and growing from their start
    const Vec3 p = TransformOf("Ring1")->GetWorldPosition();
    EXPECT_NEAR(p.x, 11.0f, 1.0f);
    EXPECT_GT(p.y, 5.0f);
    Step(60);
    EXPECT_EQ(FindGameObject("Lone"), nullptr) << "nothing to wait for";
}

// A contact that stays burns (9999 s at 60 a second), each frame after the first; something
// without a status is left alone.
TEST_F(EffectsTest, FlameBurnsWhatStaysInIt)
{
    LoadReadable(FlameSource(1, false) +
                 "object Actor\n  component Collision3D\n    MaskLayer = 12\n  component GenericStatsChange\n"
                 "  component GenericEffectStatus\nobject Crate\n  component Collision3D\n    MaskLayer = 12\n");
    Step();
    Effect_Flame* flame = Find<Effect_Flame>("Flame");
    GenericEffectStatus* status = Find<GenericEffectStatus>("Actor");
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->Has(StatusEffectKind::Burn));
    flame->OnCollisionStay(FindGameObject("Crate")->GetCollision3D());
    flame->OnCollisionStay(nullptr);
    flame->OnCollisionStay(FindGameObject("Actor")->GetCollision3D());
    EXPECT_TRUE(status->Has(StatusEffectKind::Burn));
    EXPECT_EQ(status->Burn.Duration, 9999.0f);
    EXPECT_EQ(status->Burn.DamagePerSecond, 60.0f);
}

// The first puff comes after 1 s, then one every "EmitRate"; the children are taken in turn, the
// fifth emission taking child 0 again before its second is up. No children: nothing, no fault.
TEST_F(EffectsTest, HoverSmokeReusesItsChildrenInTurn)
{
    std::string s = "object TankPlayer\n  position 3 0.5 -2\nobject Smoke\n  component Effect_HoverSmoke\n"
                    "    EmitRate = 0.2\n    InitY = 1\n    FinalY = 0\n    MinScale = 1\n    MaxScale = 3\n";
    for (int i = 0; i < 4; ++i)
        s += "  object Puff" + std::to_string(i) + "\n" + kRendererOf;
    s += "object NoPuffs\n  component Effect_HoverSmoke\n";
    LoadReadable(s);
    Step();
    Effect_HoverSmoke* smoke = Find<Effect_HoverSmoke>("Smoke");
    ASSERT_EQ(smoke->Puffs.size(), 4u);
    std::vector<std::pair<int, int>> emissions; // (frame, child)
    std::vector<float> lastLife;
    for (const Effect_HoverSmoke::Puff& puff : smoke->Puffs)
        lastLife.push_back(puff.Life); // hidden puffs start with "InterpolateTime" of life
    for (int frame = 2; frame <= 100; ++frame)
    {
        Step();
        for (int i = 0; i < 4; ++i)
        {
            const float life = smoke->Puffs[size_t(i)].Life;
            if (life > lastLife[size_t(i)] + 0.5f)
                emissions.push_back({frame, i});
            lastLife[size_t(i)] = life;
        }
    }
    ASSERT_GE(emissions.size(), 5u);
    // The countdown starts at 1 s and the first puff needs it below 0.
    EXPECT_NEAR(Seconds(emissions[0].first - 1), 1.0f, 0.021f);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(emissions[i].second, int(i % 4));
        if (i > 0)
        {
            EXPECT_NEAR(Seconds(emissions[i].first - emissions[i - 1].first), 0.2f, 0.021f);
        }
    }
    // A live puff stands at the tank's x and z, sinking and growing as it fades.
    const Effect_HoverSmoke::Puff& puff = smoke->Puffs[size_t(emissions.back().second)];
    const Transform* t = puff.Place.Get();
    EXPECT_FLOAT_EQ(t->Position.x, 3.0f);
    EXPECT_FLOAT_EQ(t->Position.z, -2.0f);
    const float age = 1.0f - puff.Life;
    EXPECT_NEAR(t->Position.y, 1.0f - age, 1e-4f);
    EXPECT_NEAR(t->Scale.x, 1.0f + 2.0f * age, 1e-4f);
    EXPECT_NEAR(puff.Look.Get()->GetColor().a, 1.0f - age, 1e-4f);
    EXPECT_TRUE(Find<Effect_HoverSmoke>("NoPuffs")->Puffs.empty());
}

std::string Emitter(const std::string& indent, const char* rate, const char* life, bool oneShot)
{
    std::string s = indent + "component ParticleSystem\n";
    for (const std::string& line : {std::string("Active = 1"), std::string("MaxParticles = 20"),
                                    std::string("EmitRate = ") + rate, std::string("MinLifeTime = ") + life,
                                    std::string("MaxLifeTime = ") + life,
                                    std::string("IsOneShot = ") + (oneShot ? "1" : "0")})
        s += indent + "  " + line + "\n";
    return s;
}

// A round explosion waits its shortest particle life, then for the last particle; one that keeps
// emitting stays. A mushroom explosion switches each emitter off once empty (the cloud no sooner
// than the delay and its time), and goes when both are off. Without emitters both go after their
// waits.
TEST_F(EffectsTest, ExplosionsGoOnceTheirParticlesAreGone)
{
    LoadReadable("object Burst\n  component EffectExplosionRound\n" + Emitter("  ", "0.01", "0.3", true) +
                 "object Fountain\n  component EffectExplosionRound\n" + Emitter("  ", "0.01", "0.3", false) +
                 "object EmptyRound\n  component EffectExplosionRound\n" +
                 "object Mush\n  component EffectExplosionMush\n" + Emitter("  ", "0.01", "0.2", true) +
                 "  object MushCloud\n" + Emitter("    ", "0.01", "0.6", true) +
                 "object EmptyMush\n  component EffectExplosionMush\n");
    Step();
    ParticleSystem* own = FindGameObject("Mush")->GetParticleSystem();
    ParticleSystem* cloud = FindGameObject("MushCloud")->GetParticleSystem();
    EXPECT_FLOAT_EQ(Find<EffectExplosionMush>("Mush")->CloudTime, 0.6f);
    std::map<std::string, int> gone;
    int ownOff = -1, cloudOff = -1;
    for (int frame = 2; frame <= 200; ++frame)
    {
        Step();
        for (const char* name : {"Burst", "Fountain", "EmptyRound", "Mush", "EmptyMush"})
            if (!gone.count(name) && !FindGameObject(name))
                gone[name] = frame;
        if (gone.count("Mush"))
            continue;
        if (ownOff < 0 && !own->IsActive())
            ownOff = frame;
        if (cloudOff < 0 && !cloud->IsActive())
            cloudOff = frame;
    }
    EXPECT_FALSE(gone.count("Fountain")) << "an emitter that keeps emitting keeps its explosion";
    ASSERT_TRUE(gone.count("Burst"));
    // One-shot particles of 0.3 s: born in frame 2, dead by about frame 17; the wait is 0.3 s.
    EXPECT_GE(Seconds(gone["Burst"] - 1), 0.3f);
    EXPECT_LE(gone["Burst"], 22);
    EXPECT_EQ(gone["EmptyRound"], 2) << "no emitter: nothing to wait for";
    // The own burst (0.2 s) is empty long before stopping, but waits for it: delay 0.1 + 0.6.
    ASSERT_TRUE(gone.count("Mush"));
    EXPECT_GE(Seconds(ownOff - 1), 0.7f);
    EXPECT_LE(cloudOff, gone["Mush"]);
    EXPECT_LE(ownOff, gone["Mush"]);
    ASSERT_TRUE(gone.count("EmptyMush"));
    EXPECT_NEAR(Seconds(gone["EmptyMush"] - 1), 0.12f, 0.03f) << "the delay, then the empty cloud time";
    EXPECT_EQ(FindGameObject("MushCloud"), nullptr);
}

// While paused, nothing counts.
TEST_F(EffectsTest, PausedExplosionsWait)
{
    LoadReadable("object EmptyMush\n  component EffectExplosionMush\nobject EmptyRound\n"
                 "  component EffectExplosionRound\n");
    SetGamePaused(true);
    Step(50);
    EXPECT_NE(FindGameObject("EmptyMush"), nullptr);
    EXPECT_NE(FindGameObject("EmptyRound"), nullptr);
    SetGamePaused(false);
    Step(10);
    EXPECT_EQ(FindGameObject("EmptyMush"), nullptr);
    EXPECT_EQ(FindGameObject("EmptyRound"), nullptr);
}

} // namespace
