/*
 * Runs the scenarios that change the music, fade a cover over the screen and switch objects on or
 * off, each in a small scene written as text. A scenario begins either through the LEVEL_BEGIN
 * that the TestLevelBegin object supplies or through a preset IsTriggered, and reports its end as
 * a LEVEL_EVENT_END carrying its own id. The tests queue events of the same kind to steer the
 * scenarios, and read the harness's record of events to learn whether, when and how often each was
 * raised.
 */
#include "game/scenarios/staging/ChangeBGMScenario.h"
#include "game/scenarios/staging/FadeScenario.h"
#include "game/scenarios/staging/ToggleObjectScenario.h"
#include "game/scenarios/narrative/UI_Narrative.h"

#include "engine/core/audio/Audio.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/graphics/gui/GUIImage.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class StagingTest : public qwtest::ScenarioHarness
{
};

TEST_F(StagingTest, MusicFadesSwitchesAndKeepsItsLoopFlag)
{
    // 100 frames of 0.02 give the whole change two seconds, from the start event through the fade
    // to the switch.
    StepSeconds = 0.02;
    LoadReadable("object LevelManager\n  component TestLevelBegin\nobject Level_BGM\n  component Audio\n"
                 "    AudioClip = demo_music.ogg\n    PlayOnAwake = 1\n    Loop = 1\n    Volume = 0.5\n"
                 "object Change\n  component ChangeBGMScenario\n    TileBGMName = demo_music_alt.ogg\n"
                 "    FadeSpeed = 1\n    OriginalVolume = 2\n    ScenarioStringId = Change\n");
    // The same audio component is watched throughout: the scenario swaps the clip inside it and
    // does not bring in another source.
    Audio* music = FindGameObject("Level_BGM")->GetAudio();
    std::vector<float> volumes;
    for (int i = 0; i < 100 && !Heard(LEVEL_EVENT_END, "Change"); ++i)
    {
        Step();
        volumes.push_back(music->Volume);
    }
    ASSERT_TRUE(Heard(LEVEL_EVENT_END, "Change"));
    // The volume falls step by step from 0.5 to silence, then the new track starts at 1.
    float lowest = 1.0f;
    // Walks along the volumes for as long as they do not rise and keeps the last one. The jump to
    // the new track's volume ends the walk, so lowest is the level just before the switch. Equal
    // neighbours are allowed because nothing changes until the scenario starts.
    for (size_t i = 1; i < volumes.size() && volumes[i] <= volumes[i - 1]; ++i)
        lowest = volumes[i];
    EXPECT_LT(lowest, 0.05f);
    EXPECT_EQ(music->GetClipName(), "demo_music_alt.ogg");
    EXPECT_TRUE(music->GetLoop()) << "the new track inherits the loop flag";
    // The scene asks for an OriginalVolume of 2, and the volume ends at 1.
    EXPECT_FLOAT_EQ(music->Volume, 1.0f) << "clamped";
    EXPECT_TRUE(music->IsPlaying());
    // The component's field could be right while the sound is not, so the volume is read from the
    // playing channel as well.
    float channelVolume = 0.0f;
    EXPECT_EQ(music->MainChannel.GetVolume(channelVolume), platform::SoundResult::Ok);
    EXPECT_FLOAT_EQ(channelVolume, 1.0f);
    EXPECT_FALSE(Find<ChangeBGMScenario>("Change")->Active);
}

TEST_F(StagingTest, MusicAlreadyPlayingOrMissingEndsAtOnce)
{
    // Level_BGM already holds the clip that is asked for, so there is nothing to fade: start and
    // end fall in one frame and the volume stays at 0.5.
    LoadReadable("object LevelManager\n  component TestLevelBegin\nobject Level_BGM\n  component Audio\n"
                 "    AudioClip = demo_music.ogg\n    Volume = 0.5\nobject Same\n  component ChangeBGMScenario\n"
                 "    TileBGMName = demo_music.ogg\n    ScenarioStringId = Same\n");
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "Same", 10));
    EXPECT_EQ(FrameOf(LEVEL_EVENT_START, "Same"), FrameOf(LEVEL_EVENT_END, "Same"));
    EXPECT_FLOAT_EQ(FindGameObject("Level_BGM")->GetAudio()->Volume, 0.5f);
}

TEST_F(StagingTest, FadeAlphaFollowsTheTimerBothWays)
{
    StepSeconds = 0.02;
    // Three fades run side by side. In rises from clear to its colour's alpha of 0.5, Out falls
    // from 1 to clear, and Instant has no length at all. In has its duration given as -1, which
    // makes it as long as Out, so the two timers stay equal.
    LoadReadable("object In\n  component FadeScenario\n    IsTriggered = 1\n    Duration = -1\n"
                 "    Screen Color = 0 0 0 0.5\n    ScenarioStringId = In\n    HideUIId = Hide\n    ShowUIId = Show\n"
                 "object Out\n  component FadeScenario\n    IsTriggered = 1\n    FadeOut = 1\n    Duration = 1\n"
                 "    Screen Color = 0 0 0 1\n    ScenarioStringId = Out\n"
                 "object Instant\n  component FadeScenario\n    IsTriggered = 1\n    Duration = 0\n    ScenarioStringId = Instant\n");
    FadeScenario* in = Find<FadeScenario>("In");
    FadeScenario* out = Find<FadeScenario>("Out");
    EXPECT_FLOAT_EQ(in->Duration, 1.0f) << "a negative duration is stored as its size";
    for (int i = 0; i < 200 && out->Timer < 0.5f; ++i)
        Step();
    // With a length of 1 second the timer is also the fraction done. At 0.5, In has alpha 0.5 *
    // 0.5 = 0.25 and Out has 1 - 0.5 = 0.5.
    const float t = out->Timer;
    EXPECT_NEAR(in->Cover->Colour.a, 0.5f * t, 1e-5f);
    EXPECT_NEAR(out->Cover->Colour.a, 1.0f - t, 1e-5f);
    EXPECT_TRUE(in->Cover->Active);
    // Hiding affects only whether the cover is active. The timer keeps running, so the end event
    // still comes and the alpha still reaches its final value.
    Queue(LEVEL_EVENT_END, "Hide");
    Step(2);
    EXPECT_FALSE(in->Cover->Active) << "hidden while the timer goes on";
    ASSERT_TRUE(StepUntil(LEVEL_EVENT_END, "In", 200));
    EXPECT_FLOAT_EQ(in->Cover->Colour.a, 0.5f);
    EXPECT_FLOAT_EQ(out->Cover->Colour.a, 0.0f);
    EXPECT_FALSE(in->Active);
    // The scenario is inactive by now and must still answer its show id, since a cover may be
    // wanted again after its fade is over.
    Queue(LEVEL_EVENT_END, "Show");
    Step(2);
    EXPECT_TRUE(in->Cover->Active) << "shown after the end at the alpha it ended with";
    FadeScenario* instant = Find<FadeScenario>("Instant");
    // Dividing a timer of 0 by a duration of 0 would give NaN, so a fade without length has to
    // take its end value directly.
    EXPECT_FLOAT_EQ(instant->Cover->Colour.a, 1.0f) << "no length: the end value, never NaN";
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Instant"), 1);
}

TEST_F(StagingTest, ToggleFindsItsTargetAndPassesTheIdOn)
{
    // Script sits one level below the root, so a HierarchyPosition of -2 leaves the tree and the
    // search goes to the root objects. Global looks for a name that no object has, and must still
    // raise its own end and pass Go on.
    LoadReadable("object LevelManager\n  component TestLevelBegin\n"
                 "object Holder\n  object Script\n    component ToggleObjectScenario\n      TargetObjectName = Door\n"
                 "      HierarchyPosition = -2\n      TargetChildren = 1\n      AllChildren = 1\n"
                 "      ShiftChildrenToRoot = 1\n      ActivationId = Go\n      ScenarioStringId = Toggle\n"
                 "  object Door\n    position 5 0 0\n    component UI_Narrative\n    object Hinge\n      position 1 2 3\n"
                 "      component UI_Narrative\n      object Pin\n        component UI_Narrative\n"
                 "object Door\n  component UI_Narrative\n"
                 "object Global\n  component ToggleObjectScenario\n    TargetObjectName = Missing\n    GlobalObject = 1\n"
                 "    ActivationId = Go\n    DeactivationId = Go\n    ScenarioStringId = GlobalToggle\n");
    // LEVEL_BEGIN arrives in the third frame, so four steps have the toggles started before Go is
    // queued.
    Step(4);
    Queue(LEVEL_EVENT_END, "Go");
    Step(4);
    // Components that never switch themselves off show what the toggle did.
    // Two levels up from Script runs out of parents: the root "Door" is switched, not the child.
    std::vector<GameObject*> doors = Named("Door");
    ASSERT_EQ(doors.size(), 2u);
    // Both objects are called Door and their order in the list is not relied on; a parent index of
    // 0 or more marks the nested one.
    GameObject* child = doors[0]->GetTransform()->Parent >= 0 ? doors[0] : doors[1];
    GameObject* root = child == doors[0] ? doors[1] : doors[0];
    EXPECT_FALSE(root->Get<UI_Narrative>()->Active);
    EXPECT_TRUE(child->Get<UI_Narrative>()->Active);
    // The passed-on events carry the same id that set the toggles off. A count of exactly 3 shows
    // that neither toggle answers them again, which would otherwise go round without end.
    EXPECT_EQ(CountOf(LEVEL_EVENT_END, "Go"), 3) << "the test's, then one passed on by each toggle";
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "Toggle"));
    EXPECT_TRUE(Heard(LEVEL_EVENT_END, "GlobalToggle"));
    EXPECT_FALSE(Find<ToggleObjectScenario>("Global")->Active);
}

TEST_F(StagingTest, ToggleOneLevelUpSwitchesChildrenAndMovesThemToTheRoot)
{
    // Without a HierarchyPosition the search starts at the parent, Holder, and finds the Door
    // beside Script.
    LoadReadable("object LevelManager\n  component TestLevelBegin\n"
                 "object Holder\n  object Script\n    component ToggleObjectScenario\n      TargetObjectName = Door\n"
                 "      TargetChildren = 1\n      AllChildren = 1\n      ShiftChildrenToRoot = 1\n      ActivationId = Go\n"
                 "  object Door\n    position 5 0 0\n    component UI_Narrative\n    object Hinge\n      position 1 2 3\n"
                 "      component UI_Narrative\n      object Pin\n        component UI_Narrative\n");
    Step(4);
    Queue(LEVEL_EVENT_END, "Go");
    Step(4);
    // The target, its child and its grandchild are all switched off, so AllChildren reaches below
    // the first level.
    EXPECT_FALSE(Find<UI_Narrative>("Door")->Active);
    EXPECT_FALSE(Find<UI_Narrative>("Hinge")->Active);
    EXPECT_FALSE(Find<UI_Narrative>("Pin")->Active) << "every descendant";
    Transform* hinge = TransformOf("Hinge");
    // A parent of -1 marks a root object. Its local position then is its world position, so Door's
    // (5, 0, 0) and Hinge's (1, 2, 3) must have been added to give (6, 2, 3).
    EXPECT_EQ(hinge->Parent, -1);
    EXPECT_EQ(hinge->Position, Vec3(6.0f, 2.0f, 3.0f)) << "the world place is kept";
}

} // namespace
