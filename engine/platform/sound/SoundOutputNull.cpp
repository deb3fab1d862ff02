/*
 * Simulates playback with arithmetic on a clock: a voice stores a base position and the time it
 * began running, and Position derives the rest. LoadSound keeps only a length in seconds, which
 * StartVoice copies into the voice for the end and wrap tests. Nothing advances in the background,
 * so each query works out its answer afresh.
 */
#include "engine/platform/sound/SoundOutputNull.h"

#include <chrono>
#include <cmath>

namespace platform
{

NullSoundOutput::NullSoundOutput(std::function<double()> clock) : clock_(std::move(clock))
{
    if (!clock_)
        clock_ = [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        };
}

bool NullSoundOutput::Open(std::string&)
{
    Close();
    return true;
}

void NullSoundOutput::Close()
{
    for (Voice& v : voices_)
        v = Voice{};
    lengths_.clear();
}

bool NullSoundOutput::LoadSound(uint32_t sound, const SoundData& data)
{
    if (sound >= lengths_.size())
        lengths_.resize(sound + 1, 0.0);
    // 22050 frames at 44100 Hz give 0.5 seconds.
    lengths_[sound] = static_cast<double>(data.Format.Frames) / data.Format.SampleRate;
    return true;
}

void NullSoundOutput::ReleaseSound(uint32_t sound)
{
    if (sound < lengths_.size())
        lengths_[sound] = 0.0;
}

bool NullSoundOutput::StartVoice(uint32_t voice, uint32_t sound, bool loop, uint32_t startMs,
                                 const VoiceSettings& settings)
{
    if (voice >= kVoices || sound >= lengths_.size())
        return false;
    Voice& v = voices_[voice];
    // A fresh Voice is paused, so unpaused settings count as a change in ApplyVoice and stamp
    // RunningSince; paused ones leave Base at the start position.
    v = Voice{};
    v.Active = true;
    v.Loop = loop;
    v.Length = lengths_[sound];
    v.Base = startMs / 1000.0;
    ApplyVoice(voice, settings);
    return true;
}

void NullSoundOutput::ApplyVoice(uint32_t voice, const VoiceSettings& settings)
{
    Voice& v = voices_[voice];
    if (settings.Paused == v.Paused)
        return;
    // Position reads v.Paused, so Base must be taken before the flag flips. Base 0.5, running
    // since 10 and paused at 12 gives 2.5.
    if (settings.Paused)
        v.Base = Position(v);
    else
        v.RunningSince = clock_();
    v.Paused = settings.Paused;
}

void NullSoundOutput::StopVoice(uint32_t voice)
{
    voices_[voice] = Voice{};
}

bool NullSoundOutput::VoiceEnded(uint32_t voice)
{
    const Voice& v = voices_[voice];
    return v.Active && !v.Loop && Position(v) >= v.Length;
}

uint32_t NullSoundOutput::VoicePosition(uint32_t voice)
{
    const Voice& v = voices_[voice];
    double p = Position(v);
    // A 2 second loop at position 5 reports 1000 ms; without looping it stays at 2000.
    if (v.Loop && v.Length > 0.0)
        p = std::fmod(p, v.Length);
    else if (p > v.Length)
        p = v.Length;
    return static_cast<uint32_t>(p * 1000.0);
}

void NullSoundOutput::SeekVoice(uint32_t voice, uint32_t ms)
{
    Voice& v = voices_[voice];
    v.Base = ms / 1000.0;
    // Without a new stamp the time already run would be added to the sought position.
    v.RunningSince = clock_();
}

double NullSoundOutput::Position(const Voice& v) const
{
    return v.Paused ? v.Base : v.Base + (clock_() - v.RunningSince);
}

}  // namespace platform
