// Audio components and the audio system over a fake sound library that records its calls.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/audio/Audio.h"
#include "engine/core/audio/AudioSystem.h"
#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/core/objects/Transform.h"
#include "tests/engine/core/CoreTestFixture.h"
#include "tests/engine/core/audio/FakeSoundLibrary.h"

namespace
{

using audiotest::FakeSoundLibrary;

// Components are given bare clip names; the library receives them with this folder in front, which
// is how they appear in the log.
const std::string kBeep = "Assets\\Sounds\\demo_beep.wav";
const std::string kMusic = "Assets\\Sounds\\demo_music.ogg";

// Runs an AudioSystem without game objects. Tests act on components, move the fake's clock through
// Now and then compare the fake's log or the channel states with what they expect.
class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each library made through the factory replaces the fake pointer, so it refers to the
        // newest one. The system owns the library; the fixture just looks at it.
        AudioSystem::SetLibraryFactory([this] {
            auto lib = std::make_unique<FakeSoundLibrary>();
            fake = lib.get();
            return lib;
        });
        system.Init();
        ASSERT_NE(fake, nullptr);
        // Drops the entries written by Init, so a test's log starts with its own calls.
        fake->Log.clear();
    }
    void TearDown() override
    {
        system.Shutdown();
        AudioSystem::SetLibraryFactory({});
        // The position hook is static, so a test's replacement would otherwise stay in use for the
        // tests that follow.
        AudioSystem::OwnerWorldPosition = savedPosition;
    }

    // The component count serves as owner index, so the first component belongs to owner 0. The
    // flags are set before anything plays, so none of these setters has to reload a running sound.
    Audio* Make(const std::string& clip, bool loop = false, bool sound3D = false)
    {
        Audio* a = system.Add(static_cast<int32_t>(system.Count()));
        a->SetClip(clip);
        a->SetLoop(loop);
        a->Set3DSound(sound3D);
        return a;
    }

    std::string GroupOf(const platform::Channel& c)
    {
        platform::ChannelGroupHandle g;
        if (fake->ChannelGetGroup(c.Handle(), g) != platform::SoundResult::Ok)
            return "none";
        return fake->GroupName(g);
    }

    // Gives the play position in milliseconds, or 0 if the call leaves the value untouched.
    uint32_t PositionOf(const platform::Channel& c)
    {
        uint32_t ms = 0;
        c.GetPosition(ms);
        return ms;
    }

    AudioSystem system;
    FakeSoundLibrary* fake = nullptr;
    // Read when the fixture is constructed, before a test can replace the hook.
    Vec3 (*savedPosition)(const Audio&) = AudioSystem::OwnerWorldPosition;
};

TEST_F(AudioTest, InitMakesBothGroupsUnderTheMasterWithUnitThreeDSettings)
{
    // A second system is used because SetUp has cleared the first one's log. Its Init makes a new
    // library, and from here on fake points to that one.
    AudioSystem other;
    other.Init();
    const std::vector<std::string> expected = {"AddGroup master BGM", "AddGroup master EFFECTS", "3DSettings 1 1 1"};
    EXPECT_EQ(fake->Log, expected);
    EXPECT_EQ(fake->ChannelCount(), 256) << "1000 asked for, the null output's voices given";
    EXPECT_FALSE(other.BgmGroup.IsEmpty());
    EXPECT_FALSE(other.EffectsGroup.IsEmpty());
    EXPECT_FALSE(other.MasterGroup.IsEmpty());
}

TEST_F(AudioTest, ComponentsWithTheSameClipAndFlagsShareOneCachedSound)
{
    struct Case
    {
        bool loop, sound3D;
        const char* create;
    };
    // The last number is the mode. Looping adds 2 and 3D gives 16 in place of 8, so both together
    // give 18. Looping also decides between CreateStream and CreateSound.
    const Case cases[] = {
        {false, false, "CreateSound Assets\\Sounds\\demo_beep.wav 8"},
        {true, false, "CreateStream Assets\\Sounds\\demo_beep.wav 10"},
        {false, true, "CreateSound Assets\\Sounds\\demo_beep.wav 16"},
        {true, true, "CreateStream Assets\\Sounds\\demo_beep.wav 18"},
    };
    for (const Case& c : cases)
    {
        fake->Log.clear();
        Audio* first = Make("demo_beep.wav", c.loop, c.sound3D);
        Audio* second = Make("demo_beep.wav", c.loop, c.sound3D);
        first->Play();
        second->Play();
        // One entry for two plays: the first loads the sound and the second finds it in the cache.
        // The file is the same in all four cases, so the flags must be part of what the cache
        // compares.
        EXPECT_EQ(fake->Calls("Create"), std::vector<std::string>{c.create}) << c.create;
        EXPECT_EQ(first->Clip.Sound, second->Clip.Sound);
    }
}

TEST_F(AudioTest, LoopingClipsPlayInTheMusicGroupAndOthersInTheEffectsGroup)
{
    Audio* music = Make("demo_music.ogg", true);
    Audio* effect = Make("demo_beep.wav", false);
    music->Play();
    effect->Play();
    EXPECT_EQ(GroupOf(music->MainChannel), "BGM");
    EXPECT_EQ(GroupOf(effect->MainChannel), "EFFECTS");
    EXPECT_TRUE(music->IsPlaying());
    // Starts as true, so a getter that wrote nothing would fail the check below.
    bool paused = true;
    music->MainChannel.GetPaused(paused);
    EXPECT_FALSE(paused);
}

TEST_F(AudioTest, PlayStartsPausedAppliesTheSettingsThenUnpauses)
{
    Audio* a = Make("demo_beep.wav");
    a->SetVolume(0.5f);
    a->SetMute(true);
    fake->Log.clear();
    a->Play();
    // The channel starts paused so that its group, mute and volume are in place before the first
    // sample is heard. Unpausing must therefore come last.
    const std::vector<std::string> expected = {"CreateSound Assets\\Sounds\\demo_beep.wav 8", "Play 0 paused",
                                               "Group 0 EFFECTS",  "Mute 0 on", "Volume 0 0.5", "Unpause 0"};
    EXPECT_EQ(fake->Log, expected);
}

TEST_F(AudioTest, PlayWhilePlayingRestartsAndWhilePausedResumesBothChannels)
{
    Audio* a = Make("demo_music.ogg", true);
    a->Play();
    // A one-shot is loaded with the component's own flags. Here that means looping, so the beep
    // still plays after the clock has moved 1.5 s.
    a->PlayOneShot(AudioClip("demo_beep.wav"));
    fake->Now += 1.5;
    EXPECT_EQ(PositionOf(a->MainChannel), 1500u);
    a->Play();
    EXPECT_EQ(PositionOf(a->MainChannel), 0u);
    // One start for the main channel and one for the one-shot. The restart just moves the main
    // channel back to 0.
    EXPECT_EQ(fake->Calls("Play ").size(), 2u) << "no new channel for a restart";

    a->MainChannel.SetPaused(true);
    a->OneShotChannel.SetPaused(true);
    fake->Now += 0.05;
    // Cleared after pausing, since SetPaused writes entries too. What remains shows that Play on
    // paused channels unpauses them and does not move their position.
    fake->Log.clear();
    a->Play();
    EXPECT_EQ(fake->Log, (std::vector<std::string>{"Unpause 0", "Unpause 1"}));
}

TEST_F(AudioTest, EndedClipIsPlayedAfreshFromTheCache)
{
    Audio* a = Make("demo_beep.wav");
    a->Play();
    // Moves the clock past the end of the beep.
    fake->Now += 1.0;
    EXPECT_FALSE(a->IsPlaying());
    a->Play();
    EXPECT_TRUE(a->IsPlaying());
    // The sound is loaded once but played twice: an ended channel cannot be restarted, so a new
    // one is started on the cached sound.
    EXPECT_EQ(fake->Calls("Create").size(), 1u);
    EXPECT_EQ(fake->Calls("Play ").size(), 2u);
}

TEST_F(AudioTest, ChangingLoopWhilePlayingGoesOnFromTheSamePlaceWithTheNewMode)
{
    Audio* a = Make("demo_music.ogg", false);
    a->Play();
    fake->Now += 2.25;
    fake->Log.clear();
    // The loop flag is part of the loaded sound, so a change means loading another one and
    // starting a new channel. The old position is carried over: 2.25 s on the clock becomes 2250
    // ms. The new channel also lands in the music group.
    a->SetLoop(true);
    EXPECT_EQ(fake->Calls("CreateStream"), std::vector<std::string>{"CreateStream " + kMusic + " 10"});
    EXPECT_EQ(fake->Calls("Position"), std::vector<std::string>{"Position 0 2250"});
    // The stopped and the new channel both have index 0, so the old one is freed before the new
    // one starts.
    EXPECT_EQ(fake->Calls("Stop"), std::vector<std::string>{"Stop 0"});
    EXPECT_EQ(GroupOf(a->MainChannel), "BGM");
    EXPECT_EQ(PositionOf(a->MainChannel), 2250u);

    // Not playing: the value is stored and the sound forgotten, nothing starts.
    a->Stop();
    // Stop writes an entry as well, so the log is emptied before the setters are tried.
    fake->Log.clear();
    a->Set3DSound(true);
    a->SetMinDistance(3.0f);
    EXPECT_TRUE(fake->Log.empty());
    EXPECT_TRUE(a->Clip.Sound.IsEmpty());
    EXPECT_TRUE(a->Get3DSound());
}

TEST_F(AudioTest, VolumeIsClampedAndAppliedToBothChannels)
{
    Audio* a = Make("demo_music.ogg", true);
    a->Play();
    a->PlayOneShot(AudioClip("demo_beep.wav"));
    struct Case
    {
        float in, stored;
    };
    // NaN needs its own case because its comparisons are false: a plain clamp would let it
    // through. It has to end as 0.
    for (Case c : {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.3f, 0.3f}, Case{NAN, 0.0f}})
    {
        a->SetVolume(c.in);
        EXPECT_FLOAT_EQ(a->Volume, c.stored) << c.in;
        // Lies outside the valid range of 0 to 1, so a getter that wrote nothing could not pass
        // for a stored volume.
        float v = -1.0f;
        a->MainChannel.GetVolume(v);
        EXPECT_FLOAT_EQ(v, c.stored);
        a->OneShotChannel.GetVolume(v);
        EXPECT_FLOAT_EQ(v, c.stored);
    }
    a->SetMute(true);
    bool mute = false;
    a->OneShotChannel.GetMute(mute);
    EXPECT_TRUE(mute);
}

TEST_F(AudioTest, ListenerIgnoresPlayCallsAndFollowsItsObjectWithoutTurning)
{
    // Stands in for the lookup of the owner's position, as these components have no real objects.
    // The lambda captures nothing, so it converts to the plain function pointer the hook needs.
    AudioSystem::OwnerWorldPosition = [](const Audio&) { return Vec3(1.0f, 2.0f, 3.0f); };
    Audio* listener = Make("demo_beep.wav");
    listener->SetIsListener(true);
    listener->Play();
    listener->PlayFrom(10);
    listener->PlayOneShot(AudioClip("demo_beep.wav"));
    EXPECT_FALSE(listener->IsPlaying());
    // Without a trailing space the prefix matches paused and unpaused starts alike, so no start of
    // any kind took place.
    EXPECT_TRUE(fake->Calls("Play").empty());
    system.Update();
    // Position comes from the hook, velocity is zero, and the two axes are fixed at (0,0,1) and
    // (0,1,0).
    EXPECT_EQ(fake->Calls("Listener"), std::vector<std::string>{"Listener (1,2,3) (0,0,0) (0,0,1) (0,1,0)"});
}

TEST_F(AudioTest, BecomingTheListenerStopsWhatPlays)
{
    Audio* a = Make("demo_music.ogg", true);
    a->Play();
    a->SetIsListener(true);
    // Giving up the listener role does not bring the sound back, and it stops nothing a second
    // time: the log holds one Stop.
    a->SetIsListener(false);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(fake->Calls("Stop").size(), 1u);
}

TEST_F(AudioTest, PlayOnAwakeStartsInTheFirstUpdateOnly)
{
    Audio* a = Make("demo_beep.wav");
    a->PlayOnAwake = true;
    EXPECT_FALSE(a->IsPlaying());
    system.Update();
    EXPECT_TRUE(a->IsPlaying());
    // Ends the clip, so that a second start by the later updates would show up as a new Play
    // entry.
    fake->Now += 1.0;
    system.Update();
    system.Update();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(fake->Calls("Play ").size(), 1u);
}

TEST_F(AudioTest, InactiveAndRemovedComponentsAreNotUpdatedButTheirSoundsPlayOn)
{
    Audio* asleep = Make("demo_beep.wav");
    asleep->PlayOnAwake = true;
    // PlayOnAwake is set, but an inactive component is skipped by Update and so never gets to its
    // start.
    asleep->SetActive(false);
    Audio* gone = Make("demo_music.ogg", true);
    gone->Play();
    // A copy of the channel, because the component's own field is reset when its slot is used
    // again.
    platform::Channel music = gone->MainChannel;
    system.Remove(gone->Index);
    system.Update();
    // The single entry is the explicit Play above; the inactive component added none.
    EXPECT_TRUE(fake->Calls("Play ").size() == 1u);
    bool playing = false;
    music.IsPlaying(playing);
    EXPECT_TRUE(playing);

    // The freed slot is handed out again at the same address with a higher generation and with its
    // clip and channel empty. A pointer kept across Remove may thus refer to another component.
    Audio* reused = system.Add(7);
    EXPECT_EQ(reused, gone);
    EXPECT_EQ(reused->Generation, 2);
    EXPECT_TRUE(reused->Clip.Name.empty());
    EXPECT_TRUE(reused->MainChannel.IsEmpty());

    // Unlike Remove, Clear releases the loaded sounds, which also ends the channels still playing
    // them.
    system.Clear();
    music.IsPlaying(playing);
    EXPECT_FALSE(playing) << "unloading the scene releases the sounds";
    EXPECT_EQ(system.Count(), 0);
}

TEST_F(AudioTest, OneShotsAlwaysGoToEffectsAndTheEarlierOnePlaysOn)
{
    Audio* a = Make("demo_music.ogg", true);
    AudioClip shot("demo_beep.wav");
    a->PlayOneShot(shot);
    // The component remembers just its latest one-shot, so the first channel must be copied before
    // the second call overwrites the field.
    platform::Channel first = a->OneShotChannel;
    a->PlayOneShot(shot);
    EXPECT_EQ(GroupOf(first), "EFFECTS");
    EXPECT_EQ(GroupOf(a->OneShotChannel), "EFFECTS");
    EXPECT_NE(first.Handle(), a->OneShotChannel.Handle());
    bool playing = false;
    first.IsPlaying(playing);
    EXPECT_TRUE(playing);
    // Loaded with the component's own flags: looping, so as a stream.
    EXPECT_EQ(fake->Calls("Create"), std::vector<std::string>{"CreateStream " + kBeep + " 10"});
}

TEST_F(AudioTest, SetClipStopsTheMainChannelAndForgetsTheSound)
{
    Audio* a = Make("demo_music.ogg", true);
    a->Play();
    fake->Log.clear();
    // Setting the clip that is already set does nothing: no call reaches the library and the music
    // goes on.
    a->SetClip("demo_music.ogg");
    EXPECT_TRUE(fake->Log.empty());
    EXPECT_TRUE(a->IsPlaying());
    // Another name stops the channel and drops the loaded sound. The new clip is not loaded until
    // something plays it.
    a->SetClip("demo_beep.wav");
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(a->Clip.Sound.IsEmpty());
    EXPECT_EQ(a->GetClipName(), "demo_beep.wav");
}

TEST_F(AudioTest, ThreeDClipsTakeTheirDistancesAndFollowTheirObject)
{
    AudioSystem::OwnerWorldPosition = [](const Audio& a) { return Vec3(float(a.OwnerIndex), 0.0f, 5.0f); };
    Audio* a = Make("demo_beep.wav", false, true);
    // The distances are written straight to the fields before Play, which passes them to the sound
    // when it is loaded.
    a->MinDistance = 1.0f;
    a->MaxDistance = 50.0f;
    a->Play();
    EXPECT_EQ(fake->Calls("MinMax"), std::vector<std::string>{"MinMax 0 1 50"});
    system.Update();
    // The first component has owner index 0, so the hook returns (0,0,5). The space in the prefix
    // keeps 3DSettings entries out.
    EXPECT_EQ(fake->Calls("3D "), std::vector<std::string>{"3D 0 (0,0,5) (0,0,0)"});
}

TEST_F(AudioTest, MissingClipReportsEachTimeAndStaysSilent)
{
    Audio* a = Make("no_such_sound.wav");
    testing::internal::CaptureStdout();
    a->Play();
    a->Play();
    a->PlayOneShot(AudioClip("also_missing.ogg"));
    // Pushes buffered text out to the capture before it is read.
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    // Three attempts give three lines: a failed load is not remembered, so each play tries the
    // file again.
    EXPECT_EQ(out, "Sound System error. (1) File not found.\n"
                   "Sound System error. (1) File not found.\n"
                   "Sound System error. (1) File not found.\n");
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(a->Clip.Sound.IsEmpty());
}

TEST_F(AudioTest, FailedPlayIsReportedAndLeavesTheComponentSilent)
{
    Audio* a = Make("demo_beep.wav");
    // The clip still loads; just the start of the channel fails.
    fake->FailPlay = platform::SoundResult::NoFreeChannel;
    testing::internal::CaptureStdout();
    a->Play();
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    // Finding the text at position 0 makes this a prefix test. The wording after the code is left
    // open and printed if the check fails.
    EXPECT_EQ(out.rfind("Audio error. (5) ", 0), 0u) << out;
    EXPECT_EQ(a->LastPlayResult, platform::SoundResult::NoFreeChannel);
    EXPECT_FALSE(a->IsPlaying());
    // With the fault gone the same component plays again, so the failure left nothing behind that
    // blocks it.
    fake->FailPlay = platform::SoundResult::Ok;
    a->Play();
    EXPECT_TRUE(a->IsPlaying());
}

TEST_F(AudioTest, GamePauseAndFocusPauseOfTheMasterGroupAreSeparate)
{
    system.SetMasterPaused(true);
    system.SetMasterPaused(true, platform::PauseReason::WindowFocus);
    // The group counts as paused while either reason holds. Ending the focus pause leaves the
    // game's pause, and the group runs again once that ends too.
    system.SetMasterPaused(false, platform::PauseReason::WindowFocus);
    bool paused = false;
    system.MasterGroup.GetPaused(paused);
    EXPECT_TRUE(paused);
    system.SetMasterPaused(false);
    system.MasterGroup.GetPaused(paused);
    EXPECT_FALSE(paused);
}

// With real objects: sources and the listener stand where their object's Transform puts them.
class AudioOnObjects : public CoreFixture
{
protected:
    AudioOnObjects()
    {
        // The factory has to be set before Sounds.Init, which calls it. The member Sounds already
        // exists when the constructor body runs.
        AudioSystem::SetLibraryFactory([this] {
            auto lib = std::make_unique<FakeSoundLibrary>();
            fake = lib.get();
            return lib;
        });
        Sounds.Init();
    }
    // The static factory holds this fixture, so it is emptied before the fixture goes away.
    ~AudioOnObjects() override { AudioSystem::SetLibraryFactory({}); }

    // Links both ways by hand: the component gets the object's index, and the object's table gets
    // the component's slot. Without the second step GetAudio would not find it.
    Audio* On(GameObject* object)
    {
        Audio* a = Sounds.Add(object->Index);
        object->Components[ToInt(SystemIndex::Audio)] = a->Index;
        return a;
    }

    // An object with one Audio block of the given fields, read as a scene file holds it.
    Audio* ReadAudioBlock(const std::vector<std::pair<const char*, std::string>>& fields)
    {
        // The reader matches fields by the hash of their names, so the tables must be built before
        // any text is read.
        ComponentRegistry::BuildFieldTables();
        // The object's own lines are followed by one component line with the class hash, the
        // number of fields and the class name. After it comes one line per field with the name's
        // hash and the value, so the number must match the lines added below.
        std::string text = "GO\n0 Speaker\n0 0 0\n1 1 1\n1 0 0 0\nCOM\n" + std::to_string(HashName("Audio")) + " " +
                           std::to_string(fields.size()) + " Audio\n";
        for (const auto& [name, value] : fields)
            text += std::to_string(HashName(name)) + " " + value + "\n";
        GameObject* object = ReadGameObjects(text);
        // Null if no object could be read; callers check for it before they use the component.
        return object ? object->GetAudio() : nullptr;
    }

    std::string GroupOf(const platform::Channel& c)
    {
        platform::ChannelGroupHandle g;
        std::string name = "none";
        if (fake->ChannelGetGroup(c.Handle(), g) == platform::SoundResult::Ok)
            fake->GroupGetName(g, name);
        return name;
    }

    AudioSystem Sounds;
    FakeSoundLibrary* fake = nullptr;
};

TEST_F(AudioOnObjects, SceneBlockSetsEveryFieldInTableOrderAndPlaysOnItsFirstUpdate)
{
    // Written out of order: the table's order decides, so the clip is named before its flags.
    Audio* a = ReadAudioBlock({{"MaxDistance", "50"},
                               {"MinDistance", "2"},
                               {"Volume", "1.5"},
                               {"3DSound", "1"},
                               {"Loop", "1"},
                               {"PlayOnAwake", "1"},
                               {"Mute", "0"},
                               {"AudioClip", "demo_beep.wav"},
                               {"IsListener", "0"},
                               {"Active", "1"}});
    ASSERT_NE(a, nullptr);
    // The values expected back, in table order. Volume was written as 1.5 and returns as 1, which
    // shows that reading goes through the clamping setter and does not write the field directly.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Active", "1"},  {"IsListener", "0"}, {"AudioClip", "demo_beep.wav"}, {"Mute", "0"},
        {"PlayOnAwake", "1"}, {"Loop", "1"},   {"3DSound", "1"},   {"Volume", "1"},
        {"MinDistance", "2"}, {"MaxDistance", "50"}};
    ASSERT_EQ(a->GetFieldCount(), static_cast<int32_t>(expected.size()));
    std::stringstream stream;
    for (int32_t i = 0; i < a->GetFieldCount(); ++i)
    {
        std::string text;
        a->GetFieldText(i, text, stream);
        EXPECT_EQ(a->GetFieldName(i), expected[i].first) << i;
        EXPECT_EQ(a->GetFieldHash(i), HashName(expected[i].first.c_str())) << i;
        EXPECT_EQ(text, expected[i].second) << expected[i].first;
    }
    // Indices into the expected list above: 2 is AudioClip, 6 is 3DSound and 7 is Volume.
    EXPECT_EQ(a->GetFieldKind(2), FieldKind::Plain) << "the clip is a text field";
    EXPECT_EQ(a->GetFieldKind(6), FieldKind::Bool);
    EXPECT_EQ(a->GetFieldKind(7), FieldKind::Plain);

    EXPECT_TRUE(fake->Calls("Play").empty()) << "nothing plays at creation";
    Sounds.Update();
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(GroupOf(a->MainChannel), "BGM");
    // A single load with mode 18, looping and 3D: both flags were known before the sound was made,
    // so nothing was loaded twice.
    EXPECT_EQ(fake->Calls("Create"), std::vector<std::string>{"CreateStream " + kBeep + " 18"});
    EXPECT_EQ(fake->Calls("MinMax"), std::vector<std::string>{"MinMax 0 2 50"});
}

TEST_F(AudioOnObjects, SceneBlockWithAListenerOrNoClipPlaysNothing)
{
    // All that is needed to start playing is present, yet the listener flag wins.
    Audio* listener = ReadAudioBlock({{"IsListener", "1"}, {"AudioClip", "demo_beep.wav"}, {"PlayOnAwake", "1"}});
    // Here the clip name stays empty, so PlayOnAwake has nothing to start.
    Audio* unnamed = ReadAudioBlock({{"PlayOnAwake", "1"}});
    ASSERT_NE(listener, nullptr);
    ASSERT_NE(unnamed, nullptr);
    Sounds.Update();
    EXPECT_TRUE(listener->GetIsListener());
    EXPECT_FALSE(listener->IsPlaying());
    EXPECT_FALSE(unnamed->IsPlaying());
    EXPECT_TRUE(fake->Calls("Play").empty());
    EXPECT_EQ(fake->Calls("Listener").size(), 1u);
}

TEST_F(AudioOnObjects, MissingOrDamagedFileInASceneBlockIsReportedAndLeavesItSilent)
{
    namespace fs = std::filesystem;
    const fs::path damaged = "Assets/Sounds/audiotest_damaged.wav";
    {
        // The inner block closes the stream, and so writes the file out, before the sound library
        // opens it.
        std::ofstream out(damaged, std::ios::binary);
        out << "RIFF....WAVE but no sound in it";
    }
    struct Case
    {
        const char* clip;
        const char* line;
    };
    const Case cases[] = {
        {"audiotest_missing.wav", "Sound System error. (1) File not found.\n"},
        {"audiotest_damaged.wav",
         "Sound System error. (2) Error loading file: damaged, empty or of an unsupported format.\n"},
    };
    for (const Case& c : cases)
    {
        Audio* a = ReadAudioBlock({{"AudioClip", c.clip}, {"PlayOnAwake", "1"}});
        ASSERT_NE(a, nullptr);
        testing::internal::CaptureStdout();
        Sounds.Update();
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << c.clip;
        EXPECT_FALSE(a->IsPlaying()) << c.clip;
        EXPECT_TRUE(a->Clip.Sound.IsEmpty()) << c.clip;
        EXPECT_TRUE(fake->Calls("Play").empty()) << c.clip;
        // Takes this component out of later updates, so the next capture holds just the line of
        // its own case.
        a->SetActive(false);
    }
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    fs::remove(damaged, ec);
}

TEST_F(AudioOnObjects, PositionsComeFromTheWorldMatrixOfTheOwnersTransform)
{
    GameObject* parent = Objects.Create("Ship");
    GameObject* speaker = Objects.Create("Speaker");
    GameObject* ears = Objects.Create("Ears");
    speaker->GetTransform()->SetParentObject(parent);
    parent->GetTransform()->Position = Vec3(10.0f, 0.0f, 0.0f);
    // Position is written directly to the field, so the transform must be marked by hand for
    // Transforms.Update to rebuild its matrix.
    parent->GetTransform()->Dirty = 1;
    speaker->GetTransform()->Position = Vec3(0.0f, 1.0f, 2.0f);
    speaker->GetTransform()->Dirty = 1;
    ears->GetTransform()->Position = Vec3(-1.0f, 0.0f, 0.0f);
    ears->GetTransform()->Dirty = 1;
    // The world matrices must be current before the sounds read them. The speaker then stands at
    // (10,0,0) + (0,1,2) = (10,1,2).
    Transforms.Update();

    Audio* source = On(speaker);
    source->SetClip("demo_beep.wav");
    source->Set3DSound(true);
    source->Play();
    Audio* listener = On(ears);
    listener->SetIsListener(true);
    EXPECT_EQ(speaker->GetAudio(), source);
    // Removes what loading and playing wrote, so the position entries below come from Update
    // alone.
    fake->Log.clear();
    Sounds.Update();
    EXPECT_EQ(fake->Calls("3D "), std::vector<std::string>{"3D 0 (10,1,2) (0,0,0)"});
    EXPECT_EQ(fake->Calls("Listener"), std::vector<std::string>{"Listener (-1,0,0) (0,0,0) (0,0,1) (0,1,0)"});
}

TEST_F(AudioOnObjects, RegisteredClassIsMadeByTypeIdOnAnObject)
{
    EXPECT_EQ(Audio::RegisterType(), HashName("Audio"));
    GameObject* speaker = Objects.Create("Speaker");
    // The generic path by type id must give the same links that On sets by hand: the object finds
    // the component, and the component knows its owner and its system.
    Component* c = speaker->AddComponent(HashName("Audio"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(speaker->GetAudio(), c);
    EXPECT_STREQ(c->GetClassName(), "Audio");
    EXPECT_EQ(c->TypeId, HashName("Audio"));
    EXPECT_EQ(c->OwnerIndex, speaker->Index);
    // The object has one place for an Audio, so a second request returns null and leaves the first
    // as it is.
    EXPECT_EQ(speaker->AddComponent(HashName("Audio")), nullptr) << "one per object";
    EXPECT_EQ(static_cast<Audio*>(c)->System, &Sounds);
}

TEST(AudioWithoutLibrary, EveryCallIsHarmless)
{
    // The factory yields no library at all. Init still reports success, and each later call has to
    // cope with the null library without playing anything.
    AudioSystem::SetLibraryFactory([] { return std::unique_ptr<platform::SoundLibrary>(); });
    AudioSystem system;
    EXPECT_TRUE(system.Init());
    Audio* a = system.Add(0);
    a->SetClip("demo_beep.wav");
    a->PlayOnAwake = true;
    a->Play();
    a->PlayOneShot(AudioClip("demo_beep.wav"));
    a->SetLoop(true);
    system.Update();
    system.SetMasterPaused(true);
    EXPECT_FALSE(a->IsPlaying());
    system.Shutdown();
    AudioSystem::SetLibraryFactory({});
}

}  // namespace
