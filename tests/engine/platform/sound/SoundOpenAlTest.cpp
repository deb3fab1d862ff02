// The OpenAL output: what it mixes, read back through a loopback device, and the streaming thread
// on OpenAL Soft's null device.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/sound/SoundOutputOpenAL.h"
#include "tests/engine/platform/sound/SoundTestFiles.h"

namespace
{

using platform::ChannelGroupHandle;
using platform::ChannelHandle;
using platform::SoundHandle;
using platform::SoundResult;

// Machines without sound hardware still get a device: OpenAL Soft's own null output. Set before
// the library reads its configuration, which is at its first call.
const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// The test tones are written at 44100 Hz as well, so seconds, frames and file positions convert by
// this one number.
constexpr int kRate = 44100;

// RMS per side, not sample peaks. The tones have an amplitude of 0.5, about 0.35 RMS at full gain,
// so the tests take anything above 0.05 as heard and anything below 1e-4 as silence.
struct Levels
{
    double Left = 0.0;
    double Right = 0.0;
    double Peak() const { return std::max(Left, Right); }
};

// Sound time moves only as Render pulls frames from the loopback device, so these tests need no
// sleeping and every position follows from how much was rendered.
class LoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The raw pointer is taken before the move because the library then owns the output, and
        // Render needs the output itself to pull the mix.
        auto out = std::make_unique<platform::OpenAlSoundOutput>(kRate);
        output = out.get();
        library = platform::CreateSoundLibraryWithOutput(std::move(out), false);
        ASSERT_EQ(library->Init(1000), SoundResult::Ok);
        // A library that came up silent would let the quiet checks pass without mixing anything,
        // so that case ends the test here.
        ASSERT_FALSE(library->IsSilent());
    }

    // RMS of each side over the next stretch of the mix.
    Levels Render(double seconds)
    {
        // The stretch must cover at least one frame, since the sums are divided by this count. 0.1
        // s gives 4410 frames, or 8820 interleaved floats.
        const int frames = static_cast<int>(seconds * kRate);
        std::vector<float> buf(static_cast<size_t>(frames) * 2);
        // EXPECT and not ASSERT, because ASSERT returns void and this function returns Levels.
        EXPECT_TRUE(output->RenderLoopback(buf.data(), frames));
        Levels l;
        for (int i = 0; i < frames; ++i)
        {
            l.Left += buf[i * 2] * buf[i * 2];
            l.Right += buf[i * 2 + 1] * buf[i * 2 + 1];
        }
        l.Left = std::sqrt(l.Left / frames);
        l.Right = std::sqrt(l.Right / frames);
        return l;
    }

    SoundHandle Load(const std::string& path, platform::SoundMode mode, bool stream = false)
    {
        SoundHandle s;
        SoundResult r = stream ? library->CreateStream(path, mode, s) : library->CreateSound(path, mode, s);
        EXPECT_EQ(r, SoundResult::Ok) << path;
        return s;
    }

    // A sound given no group still answers to the master group: the first test silences one by
    // pausing the master.
    ChannelHandle Play(SoundHandle s, ChannelGroupHandle g = {})
    {
        ChannelHandle c;
        EXPECT_EQ(library->PlaySound(s, g, false, c), SoundResult::Ok);
        return c;
    }

    // Declared first so that it is destroyed last: the library is gone before the folder holding
    // its files is deleted.
    soundtest::TempSoundFolder files;
    // Not owned; valid only as long as library is.
    platform::OpenAlSoundOutput* output = nullptr;
    std::unique_ptr<platform::SoundLibrary> library;
};

TEST_F(LoopbackTest, PlayedSoundIsHeardAndPausedMutedOrStoppedOnesAreNot)
{
    EXPECT_LT(Render(0.05).Peak(), 1e-4);
    // Two seconds outlast the roughly half second rendered below, so a quiet reading can't come
    // from the tone simply running out.
    ChannelHandle c = Play(Load(files.Tone("tone.wav", 2.0), platform::kSound2D));
    EXPECT_GT(Render(0.1).Peak(), 0.05);

    library->ChannelSetMute(c, true);
    Render(0.02);  // gain changes are ramped over a few samples
    EXPECT_LT(Render(0.1).Peak(), 1e-4);
    library->ChannelSetMute(c, false);
    ChannelGroupHandle master;
    library->GetMasterChannelGroup(master);
    library->GroupSetPaused(master, true, platform::PauseReason::Game);
    Render(0.02);
    EXPECT_LT(Render(0.1).Peak(), 1e-4);
    library->GroupSetPaused(master, false, platform::PauseReason::Game);
    // No settling render is needed on the way up: a short ramp barely lowers the RMS of 0.1 s,
    // while on the way down it would break the 1e-4 limit.
    EXPECT_GT(Render(0.1).Peak(), 0.05);
    library->ChannelStop(c);
    Render(0.02);
    EXPECT_LT(Render(0.1).Peak(), 1e-4);
}

TEST_F(LoopbackTest, VolumeScalesTheMixThroughTheGroups)
{
    ChannelGroupHandle bgm;
    library->CreateChannelGroup("BGM", bgm);
    Play(Load(files.Tone("tone.wav", 2.0), platform::kSound2D), bgm);
    // The level is compared with its own earlier reading, so the result doesn't depend on how loud
    // the mixer plays a mono tone.
    const double full = Render(0.1).Peak();
    library->GroupSetVolume(bgm, 0.25f);
    Render(0.05);
    const double quarter = Render(0.1).Peak();
    EXPECT_NEAR(quarter / full, 0.25, 0.05);
}

TEST_F(LoopbackTest, PositionalSoundToTheListenersRightIsLouderOnTheRight)
{
    SoundHandle s = Load(files.Tone("tone.wav", 2.0), platform::kSound3D);
    ChannelHandle c = Play(s);
    // Listener at the origin looking along +z: +x is to the right.
    platform::SoundVector right{5.0f, 0.0f, 0.0f};
    library->ChannelSet3DAttributes(c, &right, nullptr);
    Render(0.05);
    Levels l = Render(0.1);
    EXPECT_GT(l.Right, 1.5 * l.Left);

    // Turned to look along +x, the engine's left-handed right is -z.
    platform::SoundVector forward{1.0f, 0.0f, 0.0f};
    platform::SoundVector up{0.0f, 1.0f, 0.0f};
    library->Set3DListenerAttributes(0, nullptr, nullptr, &forward, &up);
    // Right is up x forward here: (0,1,0) x (0,0,1) = (1,0,0) before the turn, and (0,1,0) x
    // (1,0,0) = (0,0,-1) after it. OpenAL's own axes are right-handed, so vectors passed on
    // unconverted would swap the sides.
    platform::SoundVector minusZ{0.0f, 0.0f, -5.0f};
    library->ChannelSet3DAttributes(c, &minusZ, nullptr);
    Render(0.05);
    l = Render(0.1);
    EXPECT_GT(l.Right, 1.5 * l.Left);
}

TEST_F(LoopbackTest, DistanceBeyondMinimumAttenuatesInverselyAndStopsAtMaximum)
{
    SoundHandle s = Load(files.Tone("tone.wav", 2.0), platform::kSound3D);
    library->Set3DMinMaxDistance(s, 2.0f, 8.0f);
    ChannelHandle c = Play(s);
    // The source stays straight ahead, so only distance changes between readings. The sides are
    // summed, and the short first render lets the new gain settle before measuring.
    auto levelAt = [&](float z) {
        platform::SoundVector p{0.0f, 0.0f, z};
        library->ChannelSet3DAttributes(c, &p, nullptr);
        Render(0.05);
        Levels l = Render(0.1);
        return l.Left + l.Right;
    };
    const double atMin = levelAt(2.0f);
    // Gain is minimum / distance: 2 / 4 = 0.5.
    EXPECT_NEAR(levelAt(4.0f) / atMin, 0.5, 0.08);
    // 2 / 8 = 0.25; without the clamp it would be 2 / 16 = 0.125, well outside the tolerance.
    EXPECT_NEAR(levelAt(16.0f) / atMin, 0.25, 0.05);  // clamped at 8
}

TEST_F(LoopbackTest, StreamLoopsAndKeepsPlayingAcrossManyRefills)
{
    SoundHandle s = Load(files.Tone("loop.ogg", 0.6, 2, 300.0, platform::SoundFileKind::OggVorbis),
                         platform::kSound2D | platform::kSoundLoopNormal, true);
    ChannelHandle c = Play(s);
    uint32_t last = 0;
    int wraps = 0;
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_GT(Render(0.1).Peak(), 0.05) << "block " << i;
        uint32_t ms = 0;
        ASSERT_EQ(library->ChannelGetPosition(c, ms), SoundResult::Ok);
        EXPECT_LT(ms, 600u);
        // The position is within the file, so a drop means the loop restarted. A block of 100 ms
        // is shorter than the 600 ms loop, so no restart is missed.
        if (ms < last)
            ++wraps;
        last = ms;
        // Updates come only every seventh block, so 0.7 s passes between them, longer than one
        // whole pass of the loop.
        if (i % 7 == 0)
            library->Update();
    }
    // 40 blocks make 4.0 s, and 4.0 / 0.6 gives six full passes; five leaves one to spare.
    EXPECT_GE(wraps, 5);
}

TEST_F(LoopbackTest, StreamPlayedOnceEndsAndItsChannelGoesStale)
{
    SoundHandle s = Load(files.Tone("once.ogg", 0.5, 1, 300.0, platform::SoundFileKind::OggVorbis),
                         platform::kSound2D, true);
    ChannelHandle c = Play(s);
    // Runs well past the 0.5 s file, so the end is reached inside a single render.
    Render(1.0);
    library->Update();
    // Starts as true so that the check can't pass on a value nobody wrote.
    bool playing = true;
    library->ChannelIsPlaying(c, playing);
    EXPECT_FALSE(playing);
    EXPECT_LT(Render(0.1).Peak(), 1e-4);
}

TEST_F(LoopbackTest, StreamSeekMovesThePlayPosition)
{
    SoundHandle s = Load(files.Tone("long.ogg", 3.0, 2, 300.0, platform::SoundFileKind::OggVorbis),
                         platform::kSound2D | platform::kSoundLoopNormal, true);
    ChannelHandle c = Play(s);
    // The stream is already under way, so the seek has to move a playing channel and not just set
    // a start point.
    Render(0.2);
    ASSERT_EQ(library->ChannelSetPosition(c, 2000), SoundResult::Ok);
    uint32_t ms = 0;
    library->ChannelGetPosition(c, ms);
    EXPECT_NEAR(ms, 2000.0, 30.0);
    Render(0.5);
    library->ChannelGetPosition(c, ms);
    // 2000 ms plus the 500 ms rendered. The file lasts 3000 ms, so the loop doesn't restart in
    // between.
    EXPECT_NEAR(ms, 2500.0, 60.0);
    EXPECT_GT(Render(0.1).Peak(), 0.05);
}

TEST_F(LoopbackTest, StaleHandleAfterItsVoiceWasReusedLeavesTheNewSoundAlone)
{
    SoundHandle beep = Load(files.Tone("beep.wav", 0.1), platform::kSound2D);
    SoundHandle tone = Load(files.Tone("tone.wav", 2.0), platform::kSound2D);
    ChannelHandle old = Play(beep);
    // The 0.1 s beep is over by now, and after the Update its voice can be taken by the next
    // sound.
    Render(0.3);
    library->Update();
    ChannelHandle fresh = Play(tone);
    // The rest proves nothing unless the voice was really reused. With equal indices, Index alone
    // can't be what tells the old handle from the new one.
    ASSERT_EQ(fresh.Index, old.Index);
    EXPECT_EQ(library->ChannelStop(old), SoundResult::InvalidHandle);
    EXPECT_EQ(library->ChannelSetMute(old, true), SoundResult::InvalidHandle);
    EXPECT_GT(Render(0.1).Peak(), 0.05);
}

TEST_F(LoopbackTest, PlayStartedPausedIsSilentUntilUnpausedAndKeepsItsStartPosition)
{
    SoundHandle s = Load(files.Tone("tone.wav", 2.0), platform::kSound2D);
    ChannelHandle c;
    ASSERT_EQ(library->PlaySound(s, {}, true, c), SoundResult::Ok);
    library->ChannelSetPosition(c, 1000);
    EXPECT_LT(Render(0.1).Peak(), 1e-4);
    uint32_t ms = 0;
    library->ChannelGetPosition(c, ms);
    // Exact, because a paused channel must not advance during the 0.1 s just rendered.
    EXPECT_EQ(ms, 1000u);
    library->ChannelSetPaused(c, false);
    EXPECT_GT(Render(0.1).Peak(), 0.05);
    library->ChannelGetPosition(c, ms);
    EXPECT_NEAR(ms, 1100.0, 20.0);
}

TEST(OpenAlDevice, StreamKeepsPlayingThroughALongFrameWithoutUpdates)
{
    // This only says that setenv succeeded. It doesn't overwrite, so a driver already chosen in
    // the environment stays in force.
    ASSERT_TRUE(kNullDriver);
    soundtest::TempSoundFolder files;
    auto library = platform::CreateSoundLibraryWithOutput(std::make_unique<platform::OpenAlSoundOutput>(), false);
    if (library->Init(1000) != SoundResult::Ok)
        GTEST_SKIP() << "no OpenAL device here, not even the null one";
    EXPECT_STREQ(library->OutputName(), "OpenAL");
    SoundHandle s;
    ASSERT_EQ(library->CreateStream(files.Tone("music.ogg", 10.0, 2, 220.0, platform::SoundFileKind::OggVorbis),
                                    platform::kSound2D | platform::kSoundLoopNormal, s),
              SoundResult::Ok);
    ChannelHandle c;
    ASSERT_EQ(library->PlaySound(s, {}, false, c), SoundResult::Ok);
    // Well past the second of sound that is queued, with no Update: only the refill thread keeps it going.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    uint32_t ms = 0;
    ASSERT_EQ(library->ChannelGetPosition(c, ms), SoundResult::Ok);
    // Without refills the position would stop at about 1000 ms. The file lasts 10 s, so it can't
    // have wrapped back to a small value either.
    EXPECT_GT(ms, 1500u);
    library->Close();
}

}  // namespace
