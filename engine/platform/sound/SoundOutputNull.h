#pragma once
// The null sound output: plays nothing, but times every voice by a clock so that sounds end when
// they would have, loops wrap and positions move. Used where no sound device exists and by tests.

#include <functional>
#include <vector>

#include "engine/platform/sound/SoundOutput.h"

namespace platform
{

class NullSoundOutput final : public SoundOutput
{
public:
    static constexpr int kVoices = 256;

    // clock: seconds, never decreasing; empty = the steady clock.
    explicit NullSoundOutput(std::function<double()> clock = {});

    const char* Name() const override { return "null"; }
    bool Open(std::string& error) override;
    void Close() override;
    bool IsSilent() const override { return true; }
    int MaxVoices() const override { return kVoices; }

    void Set3DSettings(float, float, float) override {}
    void SetListener(const ListenerSettings&) override {}

    bool LoadSound(uint32_t sound, const SoundData& data) override;
    void ReleaseSound(uint32_t sound) override;

    bool StartVoice(uint32_t voice, uint32_t sound, bool loop, uint32_t startMs,
                    const VoiceSettings& settings) override;
    void ApplyVoice(uint32_t voice, const VoiceSettings& settings) override;
    void StopVoice(uint32_t voice) override;
    bool VoiceEnded(uint32_t voice) override;
    uint32_t VoicePosition(uint32_t voice) override;
    void SeekVoice(uint32_t voice, uint32_t ms) override;
    void Update() override {}

private:
    struct Voice
    {
        bool Active = false;
        bool Loop = false;
        bool Paused = true;
        double Length = 0.0;     // seconds
        double Base = 0.0;       // position when last paused or sought
        double RunningSince = 0.0;
    };
    double Position(const Voice& v) const;

    std::function<double()> clock_;
    std::vector<double> lengths_;
    Voice voices_[kVoices];
};

}  // namespace platform
