// The demo scene's sounds in the running engine, on the null sound library: the music streams
// in "BGM", the beeper plays its positional effect in "EFFECTS", and nothing reports.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/audio/Audio.h"
#include "engine/core/audio/AudioSystem.h"
#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "tests/support/EngineFixture.h"

namespace
{

// Every test in this fixture starts with the scene loaded and two frames already run, so playback
// can be inspected without stepping the engine further.
class DemoSound : public qwtest::EngineFixture
{
protected:
    // FirstScene is set before the base SetUp, which brings the engine up. Capture starts earlier
    // still, so reports made while loading and during both frames end up in Printed.
    void SetUp() override
    {
        // The demo scene.
        FirstScene = "Assets\\Scenes\\EngineDemo.scn";
        testing::internal::CaptureStdout();
        EngineFixture::SetUp();
        RunFrame();
        RunFrame();
        Printed = testing::internal::GetCapturedStdout();
    }

    // A missing object and an object without an Audio both give null, so the caller asserts on the
    // result before using it.
    Audio* AudioOf(const char* name)
    {
        GameObject* object = FindGameObject(name);
        return object ? object->GetAudio() : nullptr;
    }

    // Goes from the playing channel to its group and then to the group's name. When the library
    // finds no group for the channel, "none" remains and the comparison fails with readable text.
    std::string GroupOf(const Audio& a)
    {
        platform::SoundLibrary* lib = engine->Audio.Library();
        platform::ChannelGroupHandle group;
        std::string name = "none";
        if (lib->ChannelGetGroup(a.MainChannel.Handle(), group) == platform::SoundResult::Ok)
            lib->GroupGetName(group, name);
        return name;
    }

    // Gives two answers from one query: the stream flag is returned and the mode bits go into the
    // caller's variable, replacing those of the sound asked about before.
    bool IsStream(const Audio& a, platform::SoundMode& mode)
    {
        bool stream = false;
        engine->Audio.Library()->GetMode(a.Clip.Sound, mode, stream);
        return stream;
    }

    std::string Printed;
};

TEST_F(DemoSound, MusicStreamsInTheMusicGroupAndTheBeepPlaysInTheEffectsGroup)
{
    ASSERT_EQ(GetSceneName(), "Assets\\Scenes\\EngineDemo.scn");
    for (const char* line : {"Sound System error", "Audio error", "Cannot load", "Unknown ComponentID"})
        EXPECT_EQ(Printed.find(line), std::string::npos) << Printed;

    Audio* listener = AudioOf("Listener");
    Audio* music = AudioOf("Music");
    Audio* beeper = AudioOf("Beeper");
    ASSERT_NE(listener, nullptr);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(beeper, nullptr);
    EXPECT_TRUE(listener->GetIsListener());
    EXPECT_FALSE(listener->IsPlaying());

    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(GroupOf(*music), "BGM");
    platform::SoundMode mode = 0;
    EXPECT_TRUE(IsStream(*music, mode));
    EXPECT_TRUE(mode & platform::kSoundLoopNormal);

    EXPECT_TRUE(beeper->IsPlaying());
    EXPECT_EQ(GroupOf(*beeper), "EFFECTS");
    EXPECT_FALSE(IsStream(*beeper, mode));
    EXPECT_TRUE(mode & platform::kSound3D);
    // Both start at a value that neither expectation accepts, so distances left unfilled fail.
    float minDistance = 0.0f, maxDistance = 0.0f;
    engine->Audio.Library()->Get3DMinMaxDistance(beeper->Clip.Sound, minDistance, maxDistance);
    EXPECT_FLOAT_EQ(minDistance, 1.0f);
    EXPECT_FLOAT_EQ(maxDistance, 50.0f);
}

}  // namespace
