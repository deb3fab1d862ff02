/*
 * Follows a narrative panel through its life: set-up cuts the strings into lines and pages, the
 * portrait slides in, each page fades in, holds and fades out, and the panel closes with one end
 * event. Two states run side by side, TextboxState for the panel and TextState for the page inside
 * it, and the tests wait on one or the other before they look. Layout and line breaking are
 * checked as soon as the first step has done the set-up. The remaining tests cover page order, the
 * space key and the voice.
 */
#include "game/scenarios/story/NarrativeScenario.h"

#include "engine/core/audio/Audio.h"
#include "engine/graphics/gui/FontLibrary.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class NarrativeScenarioTest : public qwtest::ScenarioHarness
{
protected:
    // One narrative started by LEVEL_BEGIN in frame 3, with the given extra field lines.
    NarrativeScenario* Load(const std::string& fields)
    {
        // The extra fields are added last and so belong to the narrative component. Each must be
        // indented by four blanks and end with a line break, or the scene text no longer reads as
        // its fields.
        LoadReadable("object LevelManager\n  component TestLevelBegin\nobject Talk\n  component NarrativeScenario\n"
                     "    ScenarioStringId = Talk\n" +
                     fields);
        return Find<NarrativeScenario>("Talk");
    }
    static std::string Shown(const NarrativeScenario& n)
    {
        // A page with only its first row filled gives "one||", so stale text in the other rows
        // would show up in a comparison.
        return n.Lines[0]->Text + "|" + n.Lines[1]->Text + "|" + n.Lines[2]->Text;
    }
};

TEST_F(NarrativeScenarioTest, PanelGeometryAndSlideFollowTheAnchor)
{
    StepSeconds = 1.0 / 60.0;
    NarrativeScenario* n = Load("    StringOne = Hello\n");
    ASSERT_NE(n, nullptr);
    Step(); // Init
    // The portrait starts at x 135.5 and its goal, CommPosition, is x 264.5: a slide of 129,
    // exactly its own width, at constant height.
    EXPECT_FLOAT_EQ(n->Portrait->Position.x, 135.5f);
    EXPECT_FLOAT_EQ(n->Portrait->Position.y, 614.5f);
    EXPECT_EQ(n->Portrait->Size, Vec2(129.0f, 129.0f));
    EXPECT_EQ(n->Portrait->ZOrder, 9);
    EXPECT_FLOAT_EQ(n->Backdrop->Position.x, 658.0f);
    EXPECT_FLOAT_EQ(n->Backdrop->Position.y, 608.0f);
    EXPECT_EQ(n->Backdrop->ZOrder, 8);
    EXPECT_EQ(n->CommPosition, Vec2(264.5f, 614.5f));
    // Rows are placed in half pixels, so 1152.5 is a height of about 576 on the 720-pixel screen,
    // near the upper edge of the backdrop.
    EXPECT_EQ(n->Lines[0]->Position, Vec2(700.0f, 1152.5f));
    EXPECT_EQ(n->Lines[1]->Position, Vec2(700.0f, 1206.0f));
    EXPECT_EQ(n->Lines[2]->Position, Vec2(700.0f, 1257.5f));
    EXPECT_FLOAT_EQ(n->Lines[0]->Colour.g, 0.745098f);
    EXPECT_EQ(n->GetOwner()->GetAudio() != nullptr, true) << "a voice source is added when the object has none";

    int slideFrames = 0;
    // Only frames that end in the sliding state are counted, which leaves out the wait for
    // LEVEL_BEGIN. 129 pixels in 0.645 seconds is 200 pixels per second, or about 39 frames.
    while (n->TextboxState != TextboxFadeIn && slideFrames < 200)
    {
        Step();
        slideFrames += n->TextboxState == TextboxSlideIn;
    }
    EXPECT_NEAR(slideFrames * StepSeconds, 0.645, 0.05);
    EXPECT_EQ(n->Portrait->Position, n->CommPosition);
    EXPECT_FLOAT_EQ(n->Portrait->Colour.a, 1.0f);
    EXPECT_TRUE(Heard(LEVEL_EVENT_START, "Talk"));
}

TEST_F(NarrativeScenarioTest, ReloadedPositionFieldsStayAsRead)
{
    // The fields hold places relative to the panel, while the rows get screen places. Set-up must
    // not write the screen places back, or a scene saved and loaded again would shift its text
    // each time.
    NarrativeScenario* n = Load("    TextOnePosition = 300 52.5\n");
    Step(2);
    EXPECT_EQ(n->TextOnePosition, Vec2(300.0f, 52.5f));
    EXPECT_EQ(n->TextTwoPosition, Vec2(300.0f, 105.0f));
}

TEST_F(NarrativeScenarioTest, LongTextIsCarriedOnWithinThePanelAndNothingIsLost)
{
    // Neither run has a blank, so there is no word end to break at and the lines must be cut
    // inside the run. The fields are also given out of order, to show that the string's number
    // decides its place.
    const std::string seventy(70, 'a');
    const std::string tail(130, 'z');
    NarrativeScenario* n = Load("    StringOne = " + seventy + "\n    StringTwo = bcd\n    StringNine = " + tail +
                                "\n    StringSeven = x\n    StringFour = y\n");
    Step();
    const FontLibrary& fonts = engine->Fonts;
    ASSERT_TRUE(fonts.IsLoaded(n->Lines[0]->FontId));
    // The backdrop's right edge is its centre plus half its width, doubled because the glyphs are
    // laid out in half pixels.
    const float right = 2.0f * (n->Backdrop->Position.x + n->Backdrop->Size.x / 2.0f);
    std::string joined;
    for (size_t i = 0; i < n->PageLines.size(); ++i)
    {
        const std::string& line = n->PageLines[i];
        EXPECT_LE(line.size(), NarrativeScenario::MaxLineLength) << i;
        // The laid-out glyphs end inside the backdrop.
        GUIText probe(n->Lines[0]->FontId);
        probe.Text = line;
        probe.Position = n->LinePositions[i % 3];
        std::vector<GlyphQuad> quads;
        probe.Layout(fonts, quads);
        // The matrix holds the glyph's x place in column 3 and its horizontal scale in column 0;
        // their sum is the glyph's right edge.
        for (const GlyphQuad& q : quads)
            EXPECT_LT(q.Matrix.At(0, 3) + q.Matrix.At(0, 0), right) << "line " << i;
        joined += line;
    }
    // Empty strings add nothing, and what is carried on from a cut run meets the next string
    // without a blank, so the a's run straight into "bcd".
    EXPECT_EQ(joined, seventy + "bcd" + "y" + "x" + tail) << "the cascade keeps every character in order";
    EXPECT_EQ(n->PageLines[0], std::string(n->PageLines[0].size(), 'a'));
    EXPECT_EQ(n->PageLines[1].substr(n->PageLines[1].size() - 3), "bcd");
    EXPECT_GT(n->PageCount(), 3) << "what the ninth line cannot hold goes on to a further page";
}

// A sentence too long for its line carries its last words on to the next; they stay words of
// their own in front of the next string, never glued to its first word.
TEST_F(NarrativeScenarioTest, WordsCarriedOnKeepABlankBeforeTheNextString)
{
    const std::string one = "Every door here is locked by a plate and a target and a lock.";
    const std::string two = "Open one and the next pack comes.";
    NarrativeScenario* n = Load("    StringOne = " + one + "\n    StringTwo = " + two + "\n");
    Step();
    // This guards the test itself: if the first string fitted on its line, nothing would be
    // carried on and the comparison below would prove nothing.
    ASSERT_GT(n->PageLines[1].size(), two.size()) << "the first string must be too long for its line";
    // Splitting at blanks and line breaks ignores where the lines were cut, but a glued pair such
    // as "lock.Open" would count as one word and fail.
    auto words = [](const std::string& text)
    {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string w; in >> w;)
            out.push_back(w);
        return out;
    };
    std::string shown;
    for (const std::string& line : n->PageLines)
        shown += line + "\n";
    EXPECT_EQ(words(shown), words(one + " " + two)) << shown;
}

TEST_F(NarrativeScenarioTest, CharactersTheFontLacksAreLeftOut)
{
    // The accented letter is two bytes in UTF-8 and both must go, along with the control
    // characters 0x01 and 0x7f. The plain blank between the words stays.
    NarrativeScenario* n = Load("    StringOne = caf\xc3\xa9 \x01ok\x7f\n");
    Step();
    EXPECT_EQ(n->PageLines[0], "caf ok");
}

TEST_F(NarrativeScenarioTest, PagesHoldThenEndAndTheEmptyPageStopsTheText)
{
    StepSeconds = 0.05;
    NarrativeScenario* n = Load("    StringOne = one\n    StringFour = four\n    StringSeven = seven\n"
                                "    DialogueInterval1 = 0.5\n    DialogueInterval2 = 0.5\n");
    // Page 2 set, page 3 skipped only when page 2 is empty: here all three show.
    std::vector<std::string> pages;
    for (int i = 0; i < 600 && n->TextboxState != TextboxDone; ++i)
    {
        Step();
        // Pages are noted only while the text holds, when the rows are complete, and one entry is
        // kept however many frames the hold lasts.
        if (n->TextState == TextHold && (pages.empty() || pages.back() != Shown(*n)))
            pages.push_back(Shown(*n));
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"one||", "four||", "seven||"}));
    EXPECT_EQ(n->TextboxState, TextboxDone);
    // Further frames after the end would reveal an end event raised again, which matters because
    // the component stays active.
    Step(2);
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Talk"), 1);
    EXPECT_TRUE(n->Active) << "the end keeps the component active";
    EXPECT_FALSE(n->Lines[0]->Active);

    // Page 2 empty: the text ends after page 1 although page 3 is set.
    NarrativeScenario* m = nullptr;
    // The trigger is preset, so no level manager is needed. StringFour is missing, which leaves
    // the second page empty.
    LoadReadable("object Short\n  component NarrativeScenario\n    IsTriggered = 1\n    StringOne = a\n"
                 "    StringSeven = never\n    ScenarioStringId = Short\n");
    m = Find<NarrativeScenario>("Short");
    bool sawSeven = false;
    for (int i = 0; i < 600 && m->TextboxState != TextboxDone; ++i)
    {
        Step();
        // The row is looked at in every frame, since a third page that showed for a moment would
        // be gone again by the end.
        sawSeven = sawSeven || m->Lines[0]->Text == "never";
    }
    EXPECT_FALSE(sawSeven);
    Step(2);
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Short"));
    EXPECT_FALSE(Heard(LEVEL_EVENT_START, "Short")) << "a preset trigger starts without a start event";
}

TEST_F(NarrativeScenarioTest, HeldSpaceRunsEachTextStepInOneFrame)
{
    StepSeconds = 0.02;
    NarrativeScenario* n = Load("    StringOne = a\n    StringFour = b\n    StringSeven = c\n");
    while (n->TextboxState != TextboxShowing)
        Step();
    // The key stays down for all nine frames, so the skip follows the held key and needs no fresh
    // press for each step. The nine states are three for each page, and the last fade-out leads to
    // idle because no page follows.
    SetKey(NarrativeScenario::ScanSpace, true);
    std::vector<int32_t> states;
    for (int i = 0; i < 9; ++i)
    {
        Step();
        states.push_back(n->TextState);
    }
    EXPECT_EQ(states, (std::vector<int32_t>{TextHold, TextFadeOut, TextFadeIn, TextHold, TextFadeOut, TextFadeIn,
                                            TextHold, TextFadeOut, TextIdle}));
}

TEST_F(NarrativeScenarioTest, VoicePlaysAfterItsDelayUnlessSpaceComesFirst)
{
    // A delay of 0 means that no voice plays, not that it starts at once. In the last case space
    // comes while the delay still runs, and the voice must stay silent for good.
    const struct
    {
        const char* Delay;
        bool PressSpace;
        bool Plays;
    } cases[] = {{"0.2", false, true}, {"0", false, false}, {"0.5", true, false}};
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Delay);
        // Every case gets an object name of its own, so the search by name cannot return the
        // narrative of an earlier case.
        const std::string name = "Voice" + std::to_string(index++);
        LoadReadable("object " + name + "\n  component Audio\n    AudioClip = narrative_voice_briefing.wav\n"
                     "  component NarrativeScenario\n    IsTriggered = 1\n    StringOne = hi\n    PlayDialogDelay = " +
                     c.Delay + "\n");
        NarrativeScenario* n = Find<NarrativeScenario>(name.c_str());
        Step();
        if (c.PressSpace)
        {
            // The key is down for one frame only; the cancelled voice must not come back once it
            // is released.
            SetKey(NarrativeScenario::ScanSpace, true);
            Step();
            SetKey(NarrativeScenario::ScanSpace, false);
        }
        Step(40);
        Audio* voice = n->Voice.Get();
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->IsPlaying(), c.Plays);
    }
}

// Space while the voice is speaking stops it in that frame, not only a voice still waiting.
TEST_F(NarrativeScenarioTest, SpaceStopsAVoiceAlreadySpeaking)
{
    StepSeconds = 0.02;
    LoadReadable("object Speaker\n  component Audio\n    AudioClip = narrative_voice_briefing.wav\n"
                 "  component NarrativeScenario\n    IsTriggered = 1\n    StringOne = hi\n    PlayDialogDelay = 0.1\n");
    NarrativeScenario* n = Find<NarrativeScenario>("Speaker");
    // Ten frames of 0.02 make 0.2 seconds, past the delay of 0.1, so the voice is speaking when
    // space is pressed.
    Step(10);
    Audio* voice = n->Voice.Get();
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(voice->IsPlaying()) << "the delay is over";
    SetKey(NarrativeScenario::ScanSpace, true);
    Step();
    EXPECT_FALSE(voice->IsPlaying());
    SetKey(NarrativeScenario::ScanSpace, false);
    Step(5);
    EXPECT_FALSE(voice->IsPlaying()) << "and it does not start again";
}

} // namespace
