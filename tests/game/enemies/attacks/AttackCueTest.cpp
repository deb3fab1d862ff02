// The attack cues of enemies: the one-arrow cue and the red shell-fish's three-arrow cue share
// their ring, so every timing case runs on both.

#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Renderer.h"
#include "game/enemies/attacks/Enemy_AtkCue.h"
#include "game/enemies/attacks/Enemy_SFRed_AtkCue.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{

std::string RendererLines(const char* indent)
{
    return std::string(indent) + "component Renderer\n" + indent + "  Active = 1\n";
}

// An enemy root with its cue, a ring of the given x scale and the cue's arrows.
std::string CueScene(bool red, float ringScale)
{
    std::string s = "object Enemy\n  component ";
    s += red ? "Enemy_SFRed_AtkCue\n" : "Enemy_AtkCue\n";
    const std::string scale = std::to_string(ringScale);
    s += "  object Atk_Ring\n    scale " + scale + " 1 " + scale + "\n" + RendererLines("    ");
    if (!red)
        return s + "  object Atk_Arrow\n" + RendererLines("    ");
    for (int i = 1; i <= 3; ++i)
        s += "  object Atk_ArrowPivot" + std::to_string(i) + "\n    object Atk_Arrow" + std::to_string(i) + "\n" +
             RendererLines("      ");
    return s;
}

class AttackCueTest : public qwtest::ScenarioHarness, public testing::WithParamInterface<bool>
{
protected:
    bool Red() const { return GetParam(); }
    AttackCueRing& Ring()
    {
        if (Red())
            return Find<Enemy_SFRed_AtkCue>("Enemy")->Ring;
        return Find<Enemy_AtkCue>("Enemy")->Ring;
    }
    Component* Cue()
    {
        if (Red())
            return Find<Enemy_SFRed_AtkCue>("Enemy");
        return Find<Enemy_AtkCue>("Enemy");
    }
    std::vector<const char*> Parts() const
    {
        if (Red())
            return {"Atk_Ring", "Atk_Arrow1", "Atk_Arrow2", "Atk_Arrow3"};
        return {"Atk_Ring", "Atk_Arrow"};
    }
    // How many of the cue's parts are drawn.
    int Shown()
    {
        int n = 0;
        for (const char* part : Parts())
            n += FindGameObject(part)->GetRenderer()->IsActive();
        return n;
    }
    float RingX() { return FindGameObject("Atk_Ring")->GetTransform()->Scale.x; }

    // Frames from now until the cue hides, at most limit; the seconds they took in out.
    int FramesUntilHidden(float& seconds, int limit = 500)
    {
        seconds = 0.0f;
        for (int frame = 1; frame <= limit; ++frame)
        {
            Step();
            seconds += FrameTimer::DeltaTime;
            if (Shown() == 0)
                return frame;
        }
        return -1;
    }

    void Load(float ringScale)
    {
        LoadReadable(CueScene(Red(), ringScale));
        Step();
    }
};

// Ring scale and duration against when the cue hides: the ring shrinks linearly from its
// authored x scale to 0.1 over the duration; a ring already at 0.1 or less goes in one frame.
TEST_P(AttackCueTest, RingShrinksToItsEndScaleOverTheDurationThenEverythingHides)
{
    struct Case
    {
        float RingScale;
        const char* Duration; // field text, "" for the default
        float Seconds;        // until hidden
    } cases[] = {{1.0f, "", 1.0f}, {1.1f, "1", 1.0f}, {1.0f, "0.5", 0.5f}, {4.0f, "2", 2.0f}, {0.1f, "", 0.02f},
                 {0.05f, "3", 0.02f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "scale " << c.RingScale << " duration '" << c.Duration << "'");
        Load(c.RingScale);
        if (*c.Duration)
            qwtest::SetField(Cue(), "AnimDuration", c.Duration);
        EXPECT_EQ(Shown(), 0) << "hidden after start";
        Ring().Play();
        EXPECT_EQ(Shown(), int(Parts().size()));
        EXPECT_FLOAT_EQ(RingX(), c.RingScale);
        float seconds = 0.0f;
        ASSERT_GT(FramesUntilHidden(seconds), 0);
        EXPECT_NEAR(seconds, c.Seconds, 0.021f);
        EXPECT_LE(RingX(), 0.1f + 1e-5f);
        if (c.RingScale > 0.1f)
        {
            EXPECT_GT(RingX(), 0.1f - (c.RingScale - 0.1f) / c.Seconds * 0.021f) << "stops where it got to";
        }
        FindGameObject("Enemy")->Destroy();
        Step();
    }
}

// Play while playing starts over from the authored scale; Play after the end shows it again.
TEST_P(AttackCueTest, PlayRestartsFromTheAuthoredScale)
{
    Load(2.0f);
    Ring().Play();
    Step(25);
    EXPECT_NEAR(RingX(), 2.0f - 1.9f * 0.5f, 1e-4f);
    Ring().Play();
    EXPECT_FLOAT_EQ(RingX(), 2.0f);
    float seconds = 0.0f;
    ASSERT_GT(FramesUntilHidden(seconds), 0);
    EXPECT_NEAR(seconds, 1.0f, 0.021f);
    Ring().Play();
    EXPECT_EQ(Shown(), int(Parts().size()));
    EXPECT_FLOAT_EQ(RingX(), 2.0f);
}

// An enemy whose cue started before it writes the rate after the cue's start: the charge time
// still holds, since the shrink speed is taken at Play.
TEST_P(AttackCueTest, RateWrittenAfterTheCueStartedHoldsAtTheNextPlay)
{
    Load(1.0f);
    ASSERT_TRUE(Cue()->IsActive());
    Ring().RingRate = 1.0f / 0.25f;
    EXPECT_EQ(qwtest::FieldText(Cue(), "AnimDuration"), "0.25");
    Ring().Play();
    float seconds = 0.0f;
    ASSERT_GT(FramesUntilHidden(seconds), 0);
    EXPECT_NEAR(seconds, 0.25f, 0.021f);
}

// Durations that are not above 0 are refused, the previous one stays; a rate of 0 or less that
// code writes directly cannot keep the cue up for good.
TEST_P(AttackCueTest, BadDurationsAndRatesNeitherDivideByZeroNorShowForever)
{
    Load(1.0f);
    qwtest::SetField(Cue(), "AnimDuration", "0.5");
    EXPECT_FLOAT_EQ(Ring().RingRate, 2.0f);
    for (const char* bad : {"0", "-1", "nan", "-0"})
    {
        qwtest::SetField(Cue(), "AnimDuration", bad);
        EXPECT_EQ(qwtest::FieldText(Cue(), "AnimDuration"), "0.5") << bad;
    }
    for (float rate : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        SCOPED_TRACE(rate);
        Ring().RingRate = rate;
        Ring().Play();
        float seconds = 0.0f;
        EXPECT_EQ(FramesUntilHidden(seconds), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(BothCues, AttackCueTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Red" : "Plain"; });

class AttackCuePartsTest : public qwtest::ScenarioHarness
{
};

// Parts that are not where the cue looks are left alone and nothing breaks: the red cue finds an
// arrow only below its own pivot, and a cue without a ring hides in its first frame.
TEST_F(AttackCuePartsTest, MissingPartsAreSkipped)
{
    LoadReadable("object Red\n  component Enemy_SFRed_AtkCue\n"
                 "  object Atk_Ring\n    scale 2 1 2\n    component Renderer\n      Active = 1\n"
                 "  object Atk_Arrow1\n    component Renderer\n      Active = 1\n"
                 "  object Atk_ArrowPivot2\n    object Atk_Arrow2\n      component Renderer\n        Active = 1\n"
                 "object Bare\n  component Enemy_AtkCue\n");
    Step();
    EXPECT_TRUE(FindGameObject("Atk_Arrow1")->GetRenderer()->IsActive()) << "not below its pivot";
    EXPECT_FALSE(FindGameObject("Atk_Arrow2")->GetRenderer()->IsActive());
    EXPECT_FALSE(FindGameObject("Atk_Ring")->GetRenderer()->IsActive());
    Find<Enemy_SFRed_AtkCue>("Red")->Play();
    EXPECT_TRUE(FindGameObject("Atk_Arrow2")->GetRenderer()->IsActive());

    Enemy_AtkCue* bare = Find<Enemy_AtkCue>("Bare");
    bare->Play();
    EXPECT_TRUE(bare->Ring.Playing);
    Step();
    EXPECT_FALSE(bare->Ring.Playing) << "no ring: start scale 0, already at its end";

    // Parts destroyed under the cue: their handles no longer resolve, and the shrink still ends.
    FindGameObject("Atk_Ring")->Destroy();
    FindGameObject("Atk_ArrowPivot2")->Destroy();
    Step();
    Find<Enemy_SFRed_AtkCue>("Red")->Play();
    Step(60);
    EXPECT_FALSE(Find<Enemy_SFRed_AtkCue>("Red")->Ring.Playing);
}

} // namespace
