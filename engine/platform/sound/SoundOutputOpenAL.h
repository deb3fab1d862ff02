#pragma once
// The sound output on OpenAL Soft: one source per voice (as many as the device gives, at most
// kMaxVoices), whole sounds in one buffer each, streams decoded into a short queue of buffers.
//
// Streams are refilled by a thread of this output, so music keeps playing through frames that
// take seconds (scene loads) and a queue that ran dry is restarted. A loopback output has no
// device and no thread: it mixes only when RenderLoopback is called, and refills streams then.
// Every OpenAL call is made with this output's context bound to the calling thread, so several
// outputs may live side by side.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/sound/SoundOutput.h"

namespace platform
{

class OpenAlSoundOutput final : public SoundOutput
{
public:
    static constexpr int kMaxVoices = 256;

    // The default playback device.
    OpenAlSoundOutput();
    // A loopback device that renders stereo float samples at the given rate on request.
    explicit OpenAlSoundOutput(int loopbackSampleRate);
    ~OpenAlSoundOutput() override;

    // Loopback only: mixes the next frames into out (frames x 2 interleaved floats); false when
    // this is not an open loopback output.
    bool RenderLoopback(float* out, int frames);

    const char* Name() const override { return loopbackRate_ > 0 ? "OpenAL loopback" : "OpenAL"; }
    bool Open(std::string& error) override;
    void Close() override;
    bool IsSilent() const override { return false; }
    int MaxVoices() const override { return static_cast<int>(voices_.size()); }

    void Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) override;
    void SetListener(const ListenerSettings& listener) override;

    bool LoadSound(uint32_t sound, const SoundData& data) override;
    void ReleaseSound(uint32_t sound) override;

    bool StartVoice(uint32_t voice, uint32_t sound, bool loop, uint32_t startMs,
                    const VoiceSettings& settings) override;
    void ApplyVoice(uint32_t voice, const VoiceSettings& settings) override;
    void StopVoice(uint32_t voice) override;
    bool VoiceEnded(uint32_t voice) override;
    uint32_t VoicePosition(uint32_t voice) override;
    void SeekVoice(uint32_t voice, uint32_t ms) override;
    void Update() override;

private:
    static constexpr int kStreamBuffers = 4;

    struct Sound
    {
        bool Loaded = false;
        bool Stream = false;
        unsigned Buffer = 0;
        std::string Path;
        SoundFormat Format;
    };
    struct Chunk
    {
        int64_t Start = 0;  // first frame of the chunk in the file
        int64_t Frames = 0;
    };
    struct StreamState
    {
        SoundFileReader Reader;
        unsigned Buffers[kStreamBuffers] = {};
        std::deque<unsigned> Free;  // buffers not queued
        std::deque<Chunk> Queued;   // in queue order
        int64_t NextFrame = 0;
        bool End = false;           // nothing more to queue
        std::vector<int16_t> Scratch;
    };
    struct Voice
    {
        unsigned Source = 0;
        bool Active = false;
        bool Loop = false;
        bool Started = false;  // played at least once
        bool WantRunning = false;
        bool Stream = false;
        int SampleRate = 44100;
        int64_t PendingOffset = 0;  // frames, for a source not yet played
        uint32_t Sound = 0;
        std::unique_ptr<StreamState> StreamData;
    };

    void Bind();
    void SetRunning(Voice& v, bool running);
    bool FillStream(Voice& v);
    void RestartStream(Voice& v, int64_t frame);
    void RefillStreams();
    void RefillStream(Voice& v);
    void StreamThread();
    void StopThread();

    int loopbackRate_ = 0;
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    float rolloff_ = 1.0f;
    std::vector<Sound> sounds_;
    std::vector<Voice> voices_;

    std::mutex mutex_;  // voices_ and sounds_, shared with the stream thread
    std::condition_variable wake_;
    bool stopThread_ = false;
    std::thread thread_;
};

}  // namespace platform
