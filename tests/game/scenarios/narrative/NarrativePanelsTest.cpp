/*
 * Builds small scenes from text, steps them in frames of a chosen length and compares what the
 * radio panel, quest log and timer show with expected states, texts and places. Each test sets the
 * frame length where it matters, loads the scene, then takes one step, after which images, texts
 * and derived values can be read. From there it either calls a component directly or queues a
 * level event, and samples the state frame by frame. The sampled values are stored only when they
 * change, so the expected lists fix the order of stages and not their length.
 */
#include "game/scenarios/narrative/GUI_Timer.h"
#include "game/scenarios/narrative/UI_Narrative.h"
#include "game/scenarios/narrative/UI_Narrative_Overlay.h"
#include "game/scenarios/narrative/UI_Questlog.h"
#include "game/rules/LevelEvent.h"
#include "game/scenarios/story/NarrativeScenario.h"

#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class NarrativePanels : public qwtest::ScenarioHarness
{
};

TEST_F(NarrativePanels, TypesScrollsAndFinishesThenTheOverlayLeaves)
{
    // The frame length is set before the scene is loaded, so every frame of the run has the same
    // length; the 600-frame limit below is then 15 seconds.
    StepSeconds = 0.025;
    LoadReadable("object Radio\n  component UI_Narrative\n    String1 = A\n    String2 = BC\n"
                 "  component UI_Narrative_Overlay\n");
    Step();
    UI_Narrative* n = Find<UI_Narrative>("Radio");
    UI_Narrative_Overlay* o = Find<UI_Narrative_Overlay>("Radio");
    // 60 / 35 is about 1.714, a value worked out during set-up, which is why it is read after the
    // first step.
    EXPECT_NEAR(n->LineFadeRate, 60.0f / 35.0f, 1e-5f);
    // Below the health and coin panels and the warning notice, off the left edge by a margin.
    const Vec2 origin = UI_Narrative_Overlay::PanelOrigin();
    // The y works out as 216 + 64 + 12 = 292, so the origin is (12, 292), the image waits at (-43,
    // 335) and the text panel sits at (262.5, 321).
    EXPECT_EQ(origin, Vec2(12.0f, 0.3f * 720.0f + 64.0f + 12.0f));
    EXPECT_EQ(o->CommImage->Position, Vec2(-43.0f, origin.y + 43.0f));
    EXPECT_EQ(o->TextPanel->Position, Vec2(origin.x + 86.0f + 164.5f, origin.y + 29.0f));
    // Text positions count in half pixels while image positions count in pixels, so the origin has
    // to be doubled: (12, 292) moves a row by (24, 584).
    EXPECT_EQ(n->Texts[0]->Position, n->Line1Pos + 2.0f * origin) << "the rows move with the panel";
    // The contact is what starts the panel. Calling the handler directly, with no other object,
    // keeps physics out of the test.
    o->OnCollisionEnter(nullptr);
    std::vector<std::string> seen;
    std::vector<int32_t> overlayStates;
    for (int i = 0; i < 600 && o->State != OverlayDone; ++i)
    {
        Step();
        const std::string shown = n->Texts[0]->Text + "|" + n->Texts[1]->Text;
        // Both rows are joined with a bar so that one string shows which row changed; "A|B" means
        // A is complete above and B is being typed below.
        if (seen.empty() || seen.back() != shown)
            seen.push_back(shown);
        if (overlayStates.empty() || overlayStates.back() != o->State)
            overlayStates.push_back(o->State);
        o->OnCollisionEnter(nullptr); // further contacts change nothing
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"|", "A|", "A|B", "A|BC", "|BC"})) << "after the scroll the upper row is emptied for the next line";
    EXPECT_EQ(overlayStates, (std::vector<int32_t>{OverlayCommIn, OverlayPanelIn, OverlayPlaying, OverlayPanelOut,
                                                   OverlayCommOut, OverlayDone}));
    EXPECT_EQ(n->State, TypingIdle);
    EXPECT_FLOAT_EQ(n->Texts[0]->Colour.a, 0.0f);
    EXPECT_FLOAT_EQ(n->Texts[1]->Colour.a, 0.0f);
    // The image must end exactly where it began, off the left edge, and not merely be transparent.
    EXPECT_EQ(o->CommImage->Position, Vec2(-43.0f, origin.y + 43.0f));
}

// A radio message met while a scripted dialogue panel shows waits, hidden, and then plays: one
// radio panel on the screen at a time.
TEST_F(NarrativePanels, ARadioMessageWaitsForTheDialoguePanel)
{
    // The dialogue has no preset trigger, so no panel shows until LEVEL_BEGIN is queued. That
    // leaves one moment to check the negative answer first.
    LoadReadable("object Story\n  component NarrativeScenario\n    StringOne = Hello there.\n"
                 "object Radio\n  component UI_Narrative\n    String1 = A\n  component UI_Narrative_Overlay\n");
    Step();
    UI_Narrative_Overlay* o = Find<UI_Narrative_Overlay>("Radio");
    UI_Narrative* n = Find<UI_Narrative>("Radio");
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(NarrativeScenario::AnyPanelShowing());
    Queue(LEVEL_BEGIN, "");
    Step(3);
    ASSERT_TRUE(NarrativeScenario::AnyPanelShowing());
    o->OnCollisionEnter(nullptr);
    // The contact is accepted during the dialogue and the state stays at its first stage for all
    // 60 frames, so the message is delayed and not dropped.
    Step(60);
    EXPECT_EQ(o->State, OverlayCommIn) << "held";
    EXPECT_FALSE(o->CommImage->Visible);
    EXPECT_FALSE(o->TextPanel->Visible);
    EXPECT_FALSE(n->Texts[0]->Visible);
    int waited = 0;
    // The check runs after every frame because a radio that played briefly and stopped would be
    // missed by a look at the end. The limit keeps a dialogue that never closes from hanging the
    // run, and the assertion after the loop tells the two cases apart.
    while (NarrativeScenario::AnyPanelShowing() && waited < 1000)
    {
        Step();
        ++waited;
        ASSERT_NE(o->State, OverlayPlaying) << "the radio played under the dialogue panel";
    }
    ASSERT_FALSE(NarrativeScenario::AnyPanelShowing());
    for (int i = 0; i < 200 && o->State != OverlayPlaying; ++i)
        Step();
    EXPECT_EQ(o->State, OverlayPlaying);
    EXPECT_TRUE(o->CommImage->Visible);
    EXPECT_TRUE(n->Texts[0]->Visible);
}

TEST_F(NarrativePanels, LongLinesBreakOntoRowsAndEqualRowsSnap)
{
    // Long has no String2, and that gap ends the message: String3 must not turn up among the typed
    // rows. Flat puts its second row at the height of the first, so the scroll has no distance to
    // cover.
    LoadReadable("object Long\n  component UI_Narrative\n    String1 = the quick brown fox jumps over the lazy dog "
                 "and keeps on running far past the panel\n    String3 = never typed\n"
                 "object Flat\n  component UI_Narrative\n    Line2Pos = 200 35\n    String1 = a\n    String2 = b\n");
    Step();
    UI_Narrative* n = Find<UI_Narrative>("Long");
    ASSERT_GT(n->Typed.size(), 1u);
    std::string joined;
    // A row break takes the place of one blank, so joining the rows with single blanks must give
    // the sentence back without a lost or doubled word.
    for (const std::string& row : n->Typed)
        joined += (joined.empty() ? "" : " ") + row;
    EXPECT_EQ(joined, "the quick brown fox jumps over the lazy dog and keeps on running far past the panel");
    UI_Narrative* flat = Find<UI_Narrative>("Flat");
    EXPECT_TRUE(flat->SnapRows);
    // This object has no overlay to start it, so the test sets the typing state by hand.
    flat->State = TypingTyping;
    for (int i = 0; i < 300 && flat->State != TypingIdle; ++i)
        Step();
    EXPECT_EQ(flat->State, TypingIdle) << "rows at one height neither divide by zero nor hang";
}

TEST_F(NarrativePanels, QuestLogTicksFadesAndShowsTheNextMessage)
{
    StepSeconds = 0.02;
    LoadReadable("object HUD\n  component UI_Questlog\n");
    Step();
    UI_Questlog* q = Find<UI_Questlog>("HUD");
    EXPECT_EQ(q->Overlay->Size, Vec2(270.0f, 110.0f));
    EXPECT_EQ(q->VerdictImage->Position, Vec2(1013.5f, 76.0f)) << "at 1280 wide, where the scenes place it";
    EXPECT_EQ(q->MessageImage->Position, Vec2(1103.5f, 80.5f));
    ASSERT_EQ(q->MessageTextures.size(), 11u);
    // With nothing shown before, there is no old message to judge, so the panel skips the verdict
    // and the fade-out and goes straight to fading in.
    q->ChangeMessage(TUT_TAB, false);
    EXPECT_EQ(q->State, QuestPanelFadingIn);
    EXPECT_FALSE(q->VerdictImage->Active) << "no sign on an empty panel";
    Step(30);
    EXPECT_EQ(q->State, QuestPanelIdle);
    EXPECT_FLOAT_EQ(q->MessageImage->Colour.a, 1.0f);
    EXPECT_EQ(q->MessageImage->Texture, q->MessageTextures[TUT_TAB]);

    // A number outside the messages is refused whole: state and current message both stay, even
    // though the success flag is set.
    for (int32_t bad : {-1, 12})
    {
        q->ChangeMessage(bad, true);
        EXPECT_EQ(q->State, QuestPanelIdle);
        EXPECT_EQ(q->MessageIndex, TUT_TAB);
    }

    q->ChangeMessage(ENEMIES_CLEAR, true);
    EXPECT_TRUE(q->VerdictImage->Active);
    EXPECT_EQ(q->VerdictImage->Texture, q->VerdictTextures[1]);
    std::vector<int32_t> states;
    // The idle check is skipped before the first step, so the loop runs at least one frame
    // whatever state the call left behind.
    for (int i = 0; i < 100 && !(i > 0 && q->State == QuestPanelIdle); ++i)
    {
        Step();
        if (states.empty() || states.back() != q->State)
            states.push_back(q->State);
    }
    EXPECT_EQ(states, (std::vector<int32_t>{QuestPanelShowingVerdict, QuestPanelFadingOut, QuestPanelFadingIn,
                                            QuestPanelIdle}));
    EXPECT_EQ(q->MessageImage->Texture, q->MessageTextures[ENEMIES_CLEAR]);
    EXPECT_FALSE(q->VerdictImage->Active);

    // Clearing goes through the same stages, so the image is checked only after 60 frames, which
    // is 1.2 seconds here.
    q->ChangeMessage(NO_MESSAGE, true);
    Step(60);
    EXPECT_FALSE(q->MessageImage->Active);
    EXPECT_TRUE(q->Overlay->Active) << "the frame stays";
}

TEST_F(NarrativePanels, TimerCountsDownWithTwoOrThreeDigitsAndGoes)
{
    // From 1 upwards three significant digits are kept and below 1 only two, with trailing zeros
    // dropped: 9.876 gives 9.88, 0.987 gives 0.99 and 1.0 gives just 1.
    const struct
    {
        float Seconds;
        const char* Want;
    } cases[] = {{39.52f, "39.5"}, {9.876f, "9.88"}, {0.987f, "0.99"}, {0.5f, "0.5"}, {1.0f, "1"}};
    for (const auto& c : cases)
        EXPECT_EQ(GUI_Timer::RemainingText(c.Seconds), c.Want) << c.Seconds;

    StepSeconds = 0.02;
    LoadReadable("object Clock\n  component GUI_Timer\n    StartTime = 0.5\nobject Short\n  component GUI_Timer\n"
                 "    StartTime = 0.05\n");
    GUI_Timer* t = Find<GUI_Timer>("Clock");
    Step();
    EXPECT_FALSE(Find<GUI_Timer>("Short")->Text->Active) << "below a tenth at the first update";
    EXPECT_EQ(t->Image->Position, Vec2(640.0f, 180.0f));
    EXPECT_EQ(t->Text->Position, Vec2(1260.0f, 360.0f));
    // The count starts at 1 because one step was already taken above. The clock leaves once it is
    // below a tenth, so 0.5 runs for about 0.4 seconds, or 20 frames of 0.02.
    int frames = 1;
    while (t->Active && frames < 200)
    {
        Step();
        ++frames;
    }
    EXPECT_FALSE(t->Image->Active);
    EXPECT_NEAR(frames * StepSeconds, 0.4, 0.05);
}

} // namespace
