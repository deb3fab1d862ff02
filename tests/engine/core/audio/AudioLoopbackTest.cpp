// What the audio components actually make heard: the demo sounds played through OpenAL Soft's
// loopback device, whose mix the test reads back.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/audio/Audio.h"
#include "engine/core/audio/AudioSystem.h"
#include "engine/platform/sound/SoundOutputOpenAL.h"

namespace
{

// Frames per second, given to the output and used to turn seconds into buffer sizes, so both must
// use this one value. The mix has two floats per frame: Level(0.5) reads 22050 frames into 44100
// floats.
constexpr int kRate = 44100;

class AudioLoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory must be in place before Init, which makes the library through it. The raw
        // pointer is taken before the move because the library then owns the output; it is valid
        // only as long as that library lives.
        AudioSystem::SetLibraryFactory([this] {
            auto out = std::make_unique<platform::OpenAlSoundOutput>(kRate);
            output = out.get();
            return platform::CreateSoundLibraryWithOutput(std::move(out), false);
        });
        system.Init();
        ASSERT_NE(system.Library(), nullptr);
        ASSERT_FALSE(system.Library()->IsSilent()) << "no loopback device";
    }
    void TearDown() override
    {
        system.Shutdown();
        // The factory is static and its lambda holds this fixture, so it must not outlive the
        // test.
        AudioSystem::SetLibraryFactory({});
    }

    // RMS of the next stretch of the mix, after a few milliseconds for level changes to settle.
    double Level(double seconds = 0.15)
    {
        std::vector<float> buf(static_cast<size_t>(seconds * kRate) * 2);
        // These 882 frames are rendered and thrown away. Each call thus moves the mix on by 0.02 s
        // plus the time asked for.
        std::vector<float> settle(static_cast<size_t>(0.02 * kRate) * 2);
        output->RenderLoopback(settle.data(), static_cast<int>(settle.size() / 2));
        output->RenderLoopback(buf.data(), static_cast<int>(buf.size() / 2));
        double sum = 0.0;
        for (float s : buf)
            sum += s * s;
        return std::sqrt(sum / buf.size());
    }

    std::string GroupOf(Audio* a)
    {
        platform::ChannelGroupHandle g;
        std::string name = "none";
        if (system.Library()->ChannelGetGroup(a->MainChannel.Handle(), g) == platform::SoundResult::Ok)
            system.Library()->GroupGetName(g, name);
        return name;
    }

    AudioSystem system;
    platform::OpenAlSoundOutput* output = nullptr;
};

TEST_F(AudioLoopbackTest, MusicIsHeardInItsGroupAndMutingTheMusicLeavesTheEffectsAudible)
{
    // Silence before any clip plays shows that later levels come from the clips.
    EXPECT_LT(Level(), 1e-4);
    Audio* music = system.Add(0);
    music->SetClip("demo_music.ogg");
    music->SetLoop(true);
    music->PlayOnAwake = true;
    system.Update();
    ASSERT_TRUE(music->IsPlaying());
    EXPECT_EQ(GroupOf(music), "BGM");
    EXPECT_GT(Level(), 0.01);

    ASSERT_EQ(system.BgmGroup.SetMute(true), platform::SoundResult::Ok);
    EXPECT_LT(Level(), 1e-4) << "muted music";
    EXPECT_TRUE(music->IsPlaying()) << "muting is not stopping";

    Audio* beeper = system.Add(1);
    beeper->SetClip("demo_beep.wav");
    beeper->Play();
    EXPECT_EQ(GroupOf(beeper), "EFFECTS");
    // A short window, because the beep does not loop and could end inside the default one.
    EXPECT_GT(Level(0.05), 0.01) << "effects stay audible while the music is muted";

    system.EffectsGroup.SetMute(true);
    // Starts the beep again, so that the silence measured next comes from the mute and not from a
    // clip that has ended.
    beeper->Play();
    EXPECT_LT(Level(0.05), 1e-4);
    system.BgmGroup.SetMute(false);
    EXPECT_GT(Level(), 0.01);
}

TEST_F(AudioLoopbackTest, GamePauseSilencesEverythingUntilItEndsWhateverTheFocusDid)
{
    Audio* music = system.Add(0);
    music->SetClip("demo_music.ogg");
    music->SetLoop(true);
    music->Play();
    EXPECT_GT(Level(), 0.01);
    system.SetMasterPaused(true);
    EXPECT_LT(Level(), 1e-4);
    // Focus is lost and regained while the game's own pause holds. Each reason is kept apart, so
    // ending one leaves the other in force.
    system.SetMasterPaused(true, platform::PauseReason::WindowFocus);
    system.SetMasterPaused(false, platform::PauseReason::WindowFocus);
    EXPECT_LT(Level(), 1e-4) << "regaining the focus must not end the game's pause";
    system.SetMasterPaused(false);
    EXPECT_GT(Level(), 0.01);
}

TEST_F(AudioLoopbackTest, VolumeAndMuteOfTheComponentReachTheMix)
{
    Audio* music = system.Add(0);
    music->SetClip("demo_music.ogg");
    music->SetLoop(true);
    // The music swells and fades, so both levels are taken over the same stretch of it.
    music->PlayFrom(1000);
    const double full = Level(0.5);
    music->SetVolume(0.5f);
    music->PlayFrom(1000);
    const double half = Level(0.5);
    EXPECT_GT(full, 0.01);
    // RMS grows in step with the gain, so half the volume must give half the level.
    EXPECT_NEAR(half / full, 0.5, 0.05);
    music->SetMute(true);
    EXPECT_LT(Level(), 1e-4);
}

}  // namespace
