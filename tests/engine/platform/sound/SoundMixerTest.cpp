// The sound library's semantics on the null output, timed by a clock the tests move.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/sound/SoundMixer.h"
#include "engine/platform/sound/SoundOutputNull.h"
#include "tests/engine/platform/sound/SoundTestFiles.h"

namespace
{

using platform::ChannelGroupHandle;
using platform::ChannelHandle;
using platform::PauseReason;
using platform::SoundHandle;
using platform::SoundResult;

// The null output, with what the library last told it about each voice and sound.
class RecordingOutput final : public platform::SoundOutput
{
public:
    // The clock goes to the wrapped null output, which times its voices by it. With failOpen set,
    // Open fails before the wrapped output is touched.
    explicit RecordingOutput(std::function<double()> clock, bool failOpen = false)
        : inner_(std::move(clock)), failOpen_(failOpen)
    {
    }

    const char* Name() const override { return "recording"; }
    bool Open(std::string& error) override
    {
        if (failOpen_)
        {
            // This text turns up in the message the library prints when it falls back to silence,
            // and a test compares it word for word.
            error = "test device missing";
            return false;
        }
        return inner_.Open(error);
    }
    void Close() override { inner_.Close(); }
    bool IsSilent() const override { return true; }
    int MaxVoices() const override { return inner_.MaxVoices(); }
    void Set3DSettings(float, float, float) override {}
    void SetListener(const platform::ListenerSettings& l) override { Listener = l; }
    bool LoadSound(uint32_t sound, const platform::SoundData& data) override
    {
        // Keeps the format as the library hands it over, after any mixing down to mono, which is
        // what the tests look at.
        Loaded[sound] = data.Format;
        return inner_.LoadSound(sound, data);
    }
    void ReleaseSound(uint32_t sound) override { inner_.ReleaseSound(sound); }
    bool StartVoice(uint32_t voice, uint32_t sound, bool loop, uint32_t startMs,
                    const platform::VoiceSettings& s) override
    {
        // Noted before the call is passed on, so the entry is there even if the wrapped output
        // refuses the voice.
        Voices[voice] = s;
        return inner_.StartVoice(voice, sound, loop, startMs, s);
    }
    void ApplyVoice(uint32_t voice, const platform::VoiceSettings& s) override
    {
        Voices[voice] = s;
        inner_.ApplyVoice(voice, s);
    }
    void StopVoice(uint32_t voice) override
    {
        // After this, Voices[voice] would quietly create default settings, so tests should read a
        // voice's entry only while it is running.
        Voices.erase(voice);
        inner_.StopVoice(voice);
    }
    bool VoiceEnded(uint32_t voice) override { return inner_.VoiceEnded(voice); }
    uint32_t VoicePosition(uint32_t voice) override { return inner_.VoicePosition(voice); }
    void SeekVoice(uint32_t voice, uint32_t ms) override { inner_.SeekVoice(voice, ms); }
    void Update() override {}

    // Keyed by voice number. The tests look entries up by a channel handle's Index, so they depend
    // on the library using the same number for both.
    std::map<uint32_t, platform::VoiceSettings> Voices;
    // Keyed by sound number, read through a sound handle's Index. Entries stay after ReleaseSound
    // until the slot is loaded again.
    std::map<uint32_t, platform::SoundFormat> Loaded;
    platform::ListenerSettings Listener;

private:
    platform::NullSoundOutput inner_;
    bool failOpen_;
};

// Sets up a library whose time stands still until a test adds to now, so ends, positions and loops
// come out exact without any sleeping.
class SoundMixerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda reads the fixture's member at every call, so a change to now is seen at once
        // by the voices already playing.
        auto out = std::make_unique<RecordingOutput>([this] { return now; });
        // Taken before the move below, since afterwards the library owns the object and out is
        // empty.
        output = out.get();
        // With false the library reports a device that will not open as an error and does not fall
        // back to silence.
        library = std::make_unique<platform::SoundMixer>(std::move(out), false);
        ASSERT_EQ(library->Init(1000), SoundResult::Ok);
        // The lengths matter to the tests: 0.2 seconds has ended after a step of 0.25, and 2.0
        // seconds leaves room to seek and loop. The long tone is stereo.
        beep = files.Tone("beep.wav", 0.2);
        longTone = files.Tone("long.wav", 2.0, 2);
    }

    SoundHandle Load(const std::string& path, platform::SoundMode mode = platform::kSound2D)
    {
        SoundHandle s;
        EXPECT_EQ(library->CreateSound(path, mode, s), SoundResult::Ok);
        return s;
    }

    // An empty group handle puts the channel directly under the master group.
    ChannelHandle Play(SoundHandle s, ChannelGroupHandle g = {}, bool paused = false)
    {
        ChannelHandle c;
        EXPECT_EQ(library->PlaySound(s, g, paused, c), SoundResult::Ok);
        return c;
    }

    // Drops the result code on purpose: for a stale handle the answer stays false, so ended,
    // stopped and released channels all read as not playing.
    bool IsPlaying(ChannelHandle c)
    {
        bool playing = false;
        library->ChannelIsPlaying(c, playing);
        return playing;
    }

    // A new group starts below the master, so the master's volume, mute and pause reach it without
    // a call to GroupAddGroup.
    ChannelGroupHandle Group(const char* name)
    {
        ChannelGroupHandle g;
        EXPECT_EQ(library->CreateChannelGroup(name, g), SoundResult::Ok);
        return g;
    }

    ChannelGroupHandle Master()
    {
        ChannelGroupHandle g;
        library->GetMasterChannelGroup(g);
        return g;
    }

    // In seconds, while the library's positions and lengths are in milliseconds.
    double now = 100.0;
    soundtest::TempSoundFolder files;
    std::string beep;
    std::string longTone;
    // Not owned. It points into the library and is valid as long as the library lives.
    RecordingOutput* output = nullptr;
    // Declared last so that it is destroyed first, while the clock value its output reads and the
    // sound files still exist.
    std::unique_ptr<platform::SoundMixer> library;
};

TEST_F(SoundMixerTest, ChannelOfAnEndedSoundIsStaleAndCannotTouchTheVoiceThatReusesItsSlot)
{
    SoundHandle s = Load(beep);
    ChannelHandle first = Play(s);
    EXPECT_TRUE(IsPlaying(first));
    // 0.25 seconds is past the end of the 0.2 second beep, so the update can free the voice.
    now += 0.25;
    library->Update();
    EXPECT_FALSE(IsPlaying(first));

    ChannelHandle second = Play(s);
    // The rest depends on the slot being reused. With a different index, the old handle would be
    // refused for a reason other than its generation.
    ASSERT_EQ(second.Index, first.Index);
    EXPECT_NE(second.Generation, first.Generation);
    EXPECT_EQ(library->ChannelStop(first), SoundResult::InvalidHandle);
    EXPECT_EQ(library->ChannelSetVolume(first, 0.0f), SoundResult::InvalidHandle);
    EXPECT_EQ(library->ChannelSetPaused(first, true), SoundResult::InvalidHandle);
    EXPECT_TRUE(IsPlaying(second));
    // Full gain and no pause show that the refused calls on the old handle did not reach the new
    // voice in the same slot.
    EXPECT_FLOAT_EQ(output->Voices[second.Index].Gain, 1.0f);
    EXPECT_FALSE(output->Voices[second.Index].Paused);
}

TEST_F(SoundMixerTest, EndedChannelGoesStaleWithoutAnUpdate)
{
    ChannelHandle c = Play(Load(beep));
    now += 0.25;
    uint32_t ms = 0;
    // The query itself has to notice that the sound ended, as no Update has run since the clock
    // moved.
    EXPECT_EQ(library->ChannelGetPosition(c, ms), SoundResult::InvalidHandle);
    EXPECT_FALSE(IsPlaying(c));
}

TEST_F(SoundMixerTest, EmptyHandlesAnswerInvalidHandle)
{
    platform::Channel empty;
    // Starts as true so that the check below proves a failing call still writes false.
    bool playing = true;
    EXPECT_EQ(empty.Stop(), SoundResult::InvalidHandle);
    EXPECT_EQ(empty.IsPlaying(playing), SoundResult::InvalidHandle);
    EXPECT_FALSE(playing);
    platform::ChannelGroup noGroup;
    EXPECT_EQ(noGroup.SetMute(true), SoundResult::InvalidHandle);
    ChannelHandle c;
    EXPECT_EQ(library->PlaySound(SoundHandle{}, {}, false, c), SoundResult::InvalidHandle);
    EXPECT_TRUE(c.IsEmpty());
}

TEST_F(SoundMixerTest, GamePauseAndFocusPauseAreKeptApart)
{
    ChannelHandle c = Play(Load(longTone));
    ChannelGroupHandle master = Master();
    // Pause reasons are held separately and a voice stands still while at least one is set.
    // Clearing the focus pause leaves the game's, so the voice starts again only when both are
    // gone.
    library->GroupSetPaused(master, true, PauseReason::Game);
    library->GroupSetPaused(master, true, PauseReason::WindowFocus);
    EXPECT_TRUE(output->Voices[c.Index].Paused);

    library->GroupSetPaused(master, false, PauseReason::WindowFocus);
    EXPECT_TRUE(output->Voices[c.Index].Paused) << "the game's own pause must survive regaining focus";
    bool paused = false;
    library->GroupGetPaused(master, paused);
    EXPECT_TRUE(paused);

    library->GroupSetPaused(master, false, PauseReason::Game);
    EXPECT_FALSE(output->Voices[c.Index].Paused);
}

TEST_F(SoundMixerTest, SoundStartedUnderAPausedGroupStaysPausedAndKeepsItsPlace)
{
    ChannelGroupHandle effects = Group("EFFECTS");
    library->GroupSetPaused(Master(), true, PauseReason::Game);
    // Asks for an unpaused start, but the pause of the master two levels up still applies to the
    // new voice.
    ChannelHandle c = Play(Load(longTone), effects, false);
    EXPECT_TRUE(output->Voices[c.Index].Paused);
    now += 5.0;
    // Set to 99 so that a call that wrote nothing could not pass as position 0.
    uint32_t ms = 99;
    library->ChannelGetPosition(c, ms);
    EXPECT_EQ(ms, 0u);
    EXPECT_TRUE(IsPlaying(c)) << "a paused channel has not ended";
    library->GroupSetPaused(Master(), false, PauseReason::Game);
    // The 5 seconds spent paused do not count. Half a second after the resume the position is 500
    // ms, not 5500.
    now += 0.5;
    library->ChannelGetPosition(c, ms);
    EXPECT_EQ(ms, 500u);
}

TEST_F(SoundMixerTest, EffectiveGainMultipliesDownTheGroupTreeAndMuteAnywhereSilences)
{
    ChannelGroupHandle bgm = Group("BGM");
    ChannelGroupHandle effects = Group("EFFECTS");
    SoundHandle s = Load(longTone);
    ChannelHandle music = Play(s, bgm);
    ChannelHandle shot = Play(s, effects);
    library->ChannelSetVolume(music, 0.5f);
    library->GroupSetVolume(bgm, 0.5f);
    library->GroupSetVolume(Master(), 0.8f);
    // Channel, group and master multiply: 0.5 x 0.5 x 0.8 = 0.2. The shot has full volume in its
    // channel and group, so it gets the master's 0.8.
    EXPECT_FLOAT_EQ(output->Voices[music.Index].Gain, 0.2f);
    EXPECT_FLOAT_EQ(output->Voices[shot.Index].Gain, 0.8f);

    // Mute is kept beside the volume and does not overwrite it, which is why the gain returns to
    // 0.2 once it is lifted.
    library->GroupSetMute(bgm, true);
    EXPECT_FLOAT_EQ(output->Voices[music.Index].Gain, 0.0f);
    EXPECT_FLOAT_EQ(output->Voices[shot.Index].Gain, 0.8f);
    bool mute = false;
    library->GroupGetMute(bgm, mute);
    EXPECT_TRUE(mute);

    library->GroupSetMute(bgm, false);
    library->ChannelSetMute(shot, true);
    EXPECT_FLOAT_EQ(output->Voices[music.Index].Gain, 0.2f);
    EXPECT_FLOAT_EQ(output->Voices[shot.Index].Gain, 0.0f);

    library->GroupSetMute(Master(), true);
    // Lifting the channel's own mute changes nothing while the master above it is muted.
    library->ChannelSetMute(shot, false);
    EXPECT_FLOAT_EQ(output->Voices[music.Index].Gain, 0.0f);
    EXPECT_FLOAT_EQ(output->Voices[shot.Index].Gain, 0.0f);
}

TEST_F(SoundMixerTest, GroupTreeRefusesCyclesAndReleaseMovesChannelsToTheMaster)
{
    ChannelGroupHandle a = Group("A");
    ChannelGroupHandle b = Group("B");
    // The first argument is the parent and the second the child. With B under A, putting A under B
    // would close a loop, and the master cannot become a child at all.
    EXPECT_EQ(library->GroupAddGroup(a, b), SoundResult::Ok);
    EXPECT_EQ(library->GroupAddGroup(b, a), SoundResult::InvalidParam);
    EXPECT_EQ(library->GroupAddGroup(b, Master()), SoundResult::InvalidParam);
    EXPECT_EQ(library->ReleaseChannelGroup(Master()), SoundResult::InvalidParam);

    ChannelHandle c = Play(Load(longTone), b);
    library->GroupSetMute(a, true);
    EXPECT_FLOAT_EQ(output->Voices[c.Index].Gain, 0.0f);
    EXPECT_EQ(library->ReleaseChannelGroup(b), SoundResult::Ok);
    // B was silent because of the mute on A above it. Released, its channel goes to the master and
    // not to A, so the gain is 1 again.
    EXPECT_FLOAT_EQ(output->Voices[c.Index].Gain, 1.0f);
    ChannelGroupHandle g;
    library->ChannelGetGroup(c, g);
    EXPECT_EQ(g, Master());
    bool mute = false;
    EXPECT_EQ(library->GroupGetMute(b, mute), SoundResult::InvalidHandle);
}

TEST_F(SoundMixerTest, GroupStopEndsItsChannelsAndThoseBelowOnly)
{
    ChannelGroupHandle bgm = Group("BGM");
    ChannelGroupHandle sub = Group("SUB");
    library->GroupAddGroup(bgm, sub);
    SoundHandle s = Load(longTone);
    // SUB hangs under BGM, so a stop on BGM reaches its channel too; the third channel sits in the
    // master, above the stopped group.
    ChannelHandle inBgm = Play(s, bgm);
    ChannelHandle inSub = Play(s, sub);
    ChannelHandle inMaster = Play(s);
    library->GroupStop(bgm);
    EXPECT_FALSE(IsPlaying(inBgm));
    EXPECT_FALSE(IsPlaying(inSub));
    EXPECT_TRUE(IsPlaying(inMaster));
}

TEST_F(SoundMixerTest, VoiceCapRefusesThePlayUntilAVoiceEnds)
{
    // The fixture has already opened the library with 1000 voices, so it is closed first and
    // opened again with a cap of 3.
    library->Close();
    ASSERT_EQ(library->Init(3), SoundResult::Ok);
    EXPECT_EQ(library->ChannelCount(), 3);
    SoundHandle s = Load(beep);
    for (int i = 0; i < 3; ++i)
        Play(s);
    ChannelHandle c;
    EXPECT_EQ(library->PlaySound(s, {}, false, c), SoundResult::NoFreeChannel);
    EXPECT_TRUE(c.IsEmpty());
    now += 0.3;
    // No Update in between: the play itself must find that the beeps ended 0.1 seconds ago and
    // take one of their voices.
    EXPECT_EQ(library->PlaySound(s, {}, false, c), SoundResult::Ok);
}

TEST_F(SoundMixerTest, MissingDamagedAndEmptyPathsFailWithAnEmptyHandle)
{
    struct Case
    {
        std::string path;
        SoundResult expected;
    };
    const Case cases[] = {
        {files.File("nothing_here.wav"), SoundResult::FileNotFound},
        {files.Garbage("broken.wav"), SoundResult::FileBad},
        {files.Garbage("broken.ogg"), SoundResult::FileBad},
        {"", SoundResult::InvalidParam},
    };
    for (const Case& c : cases)
    {
        for (bool stream : {false, true})
        {
            // Starts as a non-empty handle to show that a failed load clears it and does not leave
            // the caller's old value.
            SoundHandle s{7, 7};
            SoundResult r = stream ? library->CreateStream(c.path, platform::kSound2D, s)
                                   : library->CreateSound(c.path, platform::kSound2D, s);
            EXPECT_EQ(r, c.expected) << c.path << (stream ? " as stream" : "");
            EXPECT_TRUE(s.IsEmpty());
        }
    }
}

TEST_F(SoundMixerTest, WindowsStylePathsAndEveryFileKindLoad)
{
    files.Tone("music.ogg", 0.5, 2, 330.0, platform::SoundFileKind::OggVorbis);
    files.Tone("music.flac", 0.5, 2, 330.0, platform::SoundFileKind::Flac16);
    // The upper-case name refers to the file written as music.flac, so the lookup has to ignore
    // case.
    for (const char* name : {"music.ogg", "MUSIC.FLAC", "beep.wav"})
    {
        std::string path = files.File(name);
        for (char& ch : path)
            if (ch == '/')
                ch = '\\';
        // The loop turned the leading slash round as well. It is put back so the path still starts
        // at the root, with backslashes from there on.
        path[0] = '/';
        SoundHandle s;
        EXPECT_EQ(library->CreateStream(path, platform::kSound2D | platform::kSoundLoopNormal, s), SoundResult::Ok)
            << name;
        uint32_t ms = 0;
        library->GetLength(s, ms);
        // A lower bound that fits both lengths, the 200 ms beep and the 500 ms music files.
        EXPECT_GT(ms, 150u) << name;
    }
}

TEST_F(SoundMixerTest, PositionalSoundsAreMadeMonoAndOthersKeepStereo)
{
    SoundHandle flat = Load(longTone, platform::kSound2D);
    // The same stereo file as above, so the difference in channels comes from the mode alone.
    SoundHandle placed = Load(longTone, platform::kSound3D);
    EXPECT_EQ(output->Loaded[flat.Index].Channels, 2);
    EXPECT_EQ(output->Loaded[placed.Index].Channels, 1);
    ChannelHandle c = Play(placed);
    EXPECT_TRUE(output->Voices[c.Index].Positional);
    platform::SoundVector pos{1.0f, 2.0f, 3.0f};
    // The second vector may be null; the position is taken all the same and handed on to the
    // voice.
    library->ChannelSet3DAttributes(c, &pos, nullptr);
    EXPECT_FLOAT_EQ(output->Voices[c.Index].Position.Z, 3.0f);
}

TEST_F(SoundMixerTest, MinMaxDistanceIsTakenByChannelsStartedAfterIt)
{
    SoundHandle s = Load(longTone, platform::kSound3D);
    // A minimum above the maximum is refused. The range belongs to the sound, and a channel copies
    // it when it starts, so it is set before Play.
    EXPECT_EQ(library->Set3DMinMaxDistance(s, 5.0f, 1.0f), SoundResult::InvalidParam);
    ASSERT_EQ(library->Set3DMinMaxDistance(s, 2.0f, 50.0f), SoundResult::Ok);
    ChannelHandle c = Play(s);
    EXPECT_FLOAT_EQ(output->Voices[c.Index].MinDistance, 2.0f);
    EXPECT_FLOAT_EQ(output->Voices[c.Index].MaxDistance, 50.0f);
}

TEST_F(SoundMixerTest, PositionsSeekAndLoopWrap)
{
    SoundHandle once = Load(longTone);
    SoundHandle loop = Load(longTone, platform::kSound2D | platform::kSoundLoopNormal);
    ChannelHandle a = Play(once);
    ChannelHandle b = Play(loop);
    // The tone is 2000 ms long and a position has to lie before its end, so 2000 itself is
    // refused.
    EXPECT_EQ(library->ChannelSetPosition(a, 2000), SoundResult::InvalidParam);
    EXPECT_EQ(library->ChannelSetPosition(a, 1500), SoundResult::Ok);
    now += 0.25;
    uint32_t ms = 0;
    library->ChannelGetPosition(a, ms);
    EXPECT_EQ(ms, 1750u);
    // The first channel would now be at 1500 + 250 + 500 = 2250 ms, past its end of 2000.
    now += 0.5;
    EXPECT_FALSE(IsPlaying(a));
    now += 2.0;
    EXPECT_TRUE(IsPlaying(b));
    library->ChannelGetPosition(b, ms);
    // The looping channel has run for 0.25 + 0.5 + 2.0 = 2.75 seconds, and 2750 - 2000 leaves 750
    // ms into its second round.
    EXPECT_EQ(ms, 750u);
}

TEST_F(SoundMixerTest, ReleasingASoundStopsItsChannels)
{
    SoundHandle s = Load(longTone);
    ChannelHandle c = Play(s);
    EXPECT_EQ(library->ReleaseSound(s), SoundResult::Ok);
    EXPECT_FALSE(IsPlaying(c));
    // A second release is refused, as the first made the handle stale.
    EXPECT_EQ(library->ReleaseSound(s), SoundResult::InvalidHandle);
    platform::SoundOpenState state;
    EXPECT_EQ(library->GetOpenState(s, state), SoundResult::InvalidHandle);
}

TEST_F(SoundMixerTest, AReleasedSoundsHandleIsStaleOnceItsSlotIsReused)
{
    SoundHandle old = Load(longTone);
    ASSERT_EQ(library->ReleaseSound(old), SoundResult::Ok);
    SoundHandle reuse = Load(beep);
    ASSERT_EQ(reuse.Index, old.Index) << "the freed slot is taken again";
    uint32_t ms = 0;
    EXPECT_EQ(library->GetLength(old, ms), SoundResult::InvalidHandle);
    EXPECT_EQ(library->ReleaseSound(old), SoundResult::InvalidHandle);
    // The new sound is untouched by the old handle.
    EXPECT_EQ(library->GetLength(reuse, ms), SoundResult::Ok);
    // The beep's length, not the 2000 ms of the released tone, shows that the slot now holds the
    // new sound.
    EXPECT_EQ(ms, 200u);
}

TEST_F(SoundMixerTest, StreamsReportPlayingWhileOneOfTheirChannelsPlays)
{
    SoundHandle s;
    ASSERT_EQ(library->CreateStream(longTone, platform::kSound2D | platform::kSoundLoopNormal, s), SoundResult::Ok);
    platform::SoundMode mode = 0;
    bool isStream = false;
    library->GetMode(s, mode, isStream);
    EXPECT_TRUE(isStream);
    EXPECT_EQ(mode, platform::kSound2D | platform::kSoundLoopNormal);
    platform::SoundOpenState state;
    library->GetOpenState(s, state);
    EXPECT_EQ(state, platform::SoundOpenState::Ready);
    ChannelHandle c = Play(s);
    // The state follows the stream's channels: it becomes Playing with the first one started and
    // goes back to Ready when that one stops.
    library->GetOpenState(s, state);
    EXPECT_EQ(state, platform::SoundOpenState::Playing);
    library->ChannelStop(c);
    library->GetOpenState(s, state);
    EXPECT_EQ(state, platform::SoundOpenState::Ready);
}

TEST_F(SoundMixerTest, ListenerAttributesKeepWhatIsNotGiven)
{
    platform::SoundVector pos{1, 2, 3};
    // Listener 0 is accepted and listener 1 refused.
    EXPECT_EQ(library->Set3DListenerAttributes(1, &pos, nullptr, nullptr, nullptr), SoundResult::InvalidParam);
    ASSERT_EQ(library->Set3DListenerAttributes(0, &pos, nullptr, nullptr, nullptr), SoundResult::Ok);
    EXPECT_FLOAT_EQ(output->Listener.Position.Y, 2.0f);
    // Forward and up were given as null, so they keep their starting values, forward along +Z and
    // up along +Y.
    EXPECT_FLOAT_EQ(output->Listener.Forward.Z, 1.0f);
    EXPECT_FLOAT_EQ(output->Listener.Up.Y, 1.0f);
}

TEST(SoundMixer, CallsBeforeInitFailCleanly)
{
    // Init is left out, so the calls below must be refused without a device or a master group to
    // work on.
    platform::SoundMixer library(std::make_unique<platform::NullSoundOutput>(), false);
    SoundHandle s;
    ChannelGroupHandle g;
    EXPECT_EQ(library.CreateSound("x.wav", 0, s), SoundResult::NotInitialised);
    EXPECT_EQ(library.CreateChannelGroup("BGM", g), SoundResult::NotInitialised);
    EXPECT_EQ(library.GetMasterChannelGroup(g), SoundResult::NotInitialised);
    EXPECT_EQ(library.Update(), SoundResult::NotInitialised);
    EXPECT_EQ(library.Init(0), SoundResult::InvalidParam);
}

TEST(SoundMixer, MissingDeviceFallsBackToSilenceAndSaysSoOnce)
{
    // The clock may be null because Open fails before it is used. The second argument lets the
    // library replace a failed output with the null one.
    platform::SoundMixer library(std::make_unique<RecordingOutput>(nullptr, true), true);
    testing::internal::CaptureStdout();
    ASSERT_EQ(library.Init(1000), SoundResult::Ok);
    library.Close();
    // Opening again meets the missing device a second time, but the exact comparison below allows
    // for one line of output.
    ASSERT_EQ(library.Init(1000), SoundResult::Ok);
    // Pushes text still held in the C library's buffer into the capture before it is read.
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(library.IsSilent());
    // The name is null and not recording, so the failed output has been replaced.
    EXPECT_STREQ(library.OutputName(), "null");
    EXPECT_EQ(out, "Sound: no sound device (test device missing); the game runs without sound.\n");

    // The same failure without permission to fall back has to come out of Init as an error.
    platform::SoundMixer strict(std::make_unique<RecordingOutput>(nullptr, true), false);
    EXPECT_EQ(strict.Init(1000), SoundResult::OutputInit);
}

}  // namespace
