#pragma once
// What the sound library needs of an output: voices that play a loaded sound with a gain, a
// pause state and an optional 3-D position. The library keeps channels, groups, handles and
// effective levels; an output only plays. Voices and sounds are addressed by the library's slot
// numbers (voice slots are 0 .. MaxVoices()-1).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/sound/SoundFile.h"
#include "engine/platform/sound/SoundLibrary.h"

namespace platform
{

// What a loaded sound holds. A stream keeps only its path and format; each voice that plays it
// opens the file again.
struct SoundData
{
    std::string Path;  // on disk
    bool Stream = false;
    SoundFormat Format;
    std::vector<int16_t> Samples;  // whole sounds only
};

// The effective state of a voice, recomputed by the library whenever anything above it changes.
struct VoiceSettings
{
    float Gain = 1.0f;
    bool Paused = false;
    bool Positional = false;  // 3-D
    SoundVector Position;
    SoundVector Velocity;
    float MinDistance = 1.0f;
    float MaxDistance = 10000.0f;
};

struct ListenerSettings
{
    SoundVector Position;
    SoundVector Velocity;
    SoundVector Forward{0.0f, 0.0f, 1.0f};
    SoundVector Up{0.0f, 1.0f, 0.0f};
};

class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    virtual const char* Name() const = 0;
    // False (with a reason) when the output cannot play.
    virtual bool Open(std::string& error) = 0;
    virtual void Close() = 0;
    virtual bool IsSilent() const = 0;
    // Valid after Open.
    virtual int MaxVoices() const = 0;

    virtual void Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) = 0;
    virtual void SetListener(const ListenerSettings& listener) = 0;

    virtual bool LoadSound(uint32_t sound, const SoundData& data) = 0;
    // Every voice of the sound has been stopped before this.
    virtual void ReleaseSound(uint32_t sound) = 0;

    // Starts the sound at startMs (paused when the settings say so); false when it cannot.
    virtual bool StartVoice(uint32_t voice, uint32_t sound, bool loop, uint32_t startMs,
                            const VoiceSettings& settings) = 0;
    virtual void ApplyVoice(uint32_t voice, const VoiceSettings& settings) = 0;
    virtual void StopVoice(uint32_t voice) = 0;
    // True once a started voice has played to its end.
    virtual bool VoiceEnded(uint32_t voice) = 0;
    virtual uint32_t VoicePosition(uint32_t voice) = 0;
    virtual void SeekVoice(uint32_t voice, uint32_t ms) = 0;

    virtual void Update() = 0;
};

}  // namespace platform
