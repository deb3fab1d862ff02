/*
 * Plays voices on a fixed set of OpenAL sources, either on the default device or on a loopback
 * device that the caller renders by hand. Whole sounds share one buffer per sound, while each
 * streaming voice reads its file in chunks through a small ring of buffers. A thread tops up those
 * queues on a real device; Update and RenderLoopback do it from the caller's side. mutex_ guards
 * sources, streams and sounds between them, and the private helpers for running and refilling
 * expect the caller to hold it with the context already bound.
 */
#include "engine/platform/sound/SoundOutputOpenAL.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>

namespace platform
{

namespace
{

ALCdevice* Dev(void* p)
{
    return static_cast<ALCdevice*>(p);
}

ALCcontext* Ctx(void* p)
{
    return static_cast<ALCcontext*>(p);
}

// Anything but one channel counts as interleaved stereo, so the samples must be 16-bit with one or
// two channels.
ALenum FormatOf(int channels)
{
    return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

// A failed query leaves the preset value, so such a source reads as not yet started.
ALint SourceState(ALuint source)
{
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Engine space is left-handed, OpenAL's right-handed: z is mirrored.
void SetVector(ALuint source, ALenum param, const SoundVector& v)
{
    alSource3f(source, param, v.X, v.Y, -v.Z);
}

}  // namespace

OpenAlSoundOutput::OpenAlSoundOutput() = default;

// A rate above zero is what selects loopback mode, and the floor keeps it so: passing 0 still
// gives a loopback device, at 8000 Hz.
OpenAlSoundOutput::OpenAlSoundOutput(int loopbackSampleRate) : loopbackRate_(std::max(loopbackSampleRate, 8000))
{
}

OpenAlSoundOutput::~OpenAlSoundOutput()
{
    Close();
}

// The context is set per thread, so each thread that calls OpenAL has to bind it first. Comparing
// beforehand saves the switch when it is already bound.
void OpenAlSoundOutput::Bind()
{
    if (alcGetThreadContext() != Ctx(context_))
        alcSetThreadContext(Ctx(context_));
}

bool OpenAlSoundOutput::Open(std::string& error)
{
    Close();
    std::vector<ALCint> attributes;
    if (loopbackRate_ > 0)
    {
        device_ = alcLoopbackOpenDeviceSOFT(nullptr);
        if (device_ && !alcIsRenderFormatSupportedSOFT(Dev(device_), loopbackRate_, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
        {
            alcCloseDevice(Dev(device_));
            device_ = nullptr;
        }
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                      ALC_FREQUENCY, loopbackRate_};
    }
    else
    {
        device_ = alcOpenDevice(nullptr);
    }
    if (!device_)
    {
        error = loopbackRate_ > 0 ? "no loopback device" : "the default device cannot be opened";
        return false;
    }
    // The attribute list must end in a zero; for a real device that zero is the whole list.
    attributes.push_back(0);
    context_ = alcCreateContext(Dev(device_), attributes.data());
    if (!context_)
    {
        alcCloseDevice(Dev(device_));
        device_ = nullptr;
        error = "no context on the device";
        return false;
    }
    Bind();
    // Clears any earlier error, so that the check in the loop sees only what alGenSources reports.
    alGetError();
    // With this model a voice with minimum distance 2 and rolloff 1 at distance 8 has gain 2 / (2
    // + 6) = 0.25. Closer than the minimum it grows no louder, and past the maximum no quieter.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    voices_.clear();
    voices_.reserve(kMaxVoices);
    for (int i = 0; i < kMaxVoices; ++i)
    {
        ALuint source = 0;
        alGenSources(1, &source);
        // A device may offer fewer sources than kMaxVoices. The ones obtained so far are kept and
        // set the number of usable voices; only none at all is a failure.
        if (alGetError() != AL_NO_ERROR)
            break;
        voices_.emplace_back();
        voices_.back().Source = source;
    }
    if (voices_.empty())
    {
        error = "the device gives no sources";
        Close();
        return false;
    }
    // A loopback device moves only when rendered, and RenderLoopback refills the streams itself,
    // so no thread is needed.
    if (loopbackRate_ == 0)
    {
        stopThread_ = false;
        thread_ = std::thread([this] { StreamThread(); });
    }
    return true;
}

void OpenAlSoundOutput::StopThread()
{
    if (!thread_.joinable())
        return;
    {
        // Setting the flag under the lock means the thread either sees it in its loop test or is
        // already waiting and gets the notification. The lock is released before join, since the
        // thread needs the mutex to leave its wait.
        std::lock_guard<std::mutex> lock(mutex_);
        stopThread_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void OpenAlSoundOutput::Close()
{
    // Must come before the lock below, because the thread takes the same mutex on its way out.
    StopThread();
    if (!context_)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    Bind();
    // Sources go before buffers: OpenAL refuses to delete a buffer that is still attached to a
    // source.
    for (Voice& v : voices_)
    {
        alSourceStop(v.Source);
        alSourcei(v.Source, AL_BUFFER, 0);
        alDeleteSources(1, &v.Source);
        if (v.StreamData)
            alDeleteBuffers(kStreamBuffers, v.StreamData->Buffers);
    }
    voices_.clear();
    for (Sound& s : sounds_)
        if (s.Loaded && s.Buffer)
            alDeleteBuffers(1, &s.Buffer);
    sounds_.clear();
    // A context should not be current when it is destroyed, neither for this thread nor for the
    // process.
    if (alcGetThreadContext() == Ctx(context_))
        alcSetThreadContext(nullptr);
    if (alcGetCurrentContext() == Ctx(context_))
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
    context_ = nullptr;
    device_ = nullptr;
}

bool OpenAlSoundOutput::RenderLoopback(float* out, int frames)
{
    if (loopbackRate_ == 0 || !device_)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    Bind();
    // Small slices, with the streams topped up before each, as a device's mixer would see them.
    const int slice = 512;
    for (int done = 0; done < frames; done += slice)
    {
        RefillStreams();
        // 1200 frames are rendered as 512, 512 and 176. The output is interleaved stereo, so out
        // needs room for frames * 2 floats.
        const int n = std::min(slice, frames - done);
        alcRenderSamplesSOFT(Dev(device_), out + static_cast<size_t>(done) * 2, n);
    }
    return true;
}

void OpenAlSoundOutput::Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Bind();
    alDopplerFactor(dopplerScale);
    // The distance factor is units per metre; it only changes what counts as the speed of sound.
    alSpeedOfSound(343.3f * distanceFactor);
    // Only stored here; a positional voice takes it up the next time ApplyVoice runs for it.
    rolloff_ = rolloffScale;
}

void OpenAlSoundOutput::SetListener(const ListenerSettings& listener)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Bind();
    const SoundVector& p = listener.Position;
    const SoundVector& v = listener.Velocity;
    // Positions, velocities and directions need the same z flip as the sources. The default
    // forward (0, 0, 1) becomes (0, 0, -1), which is also OpenAL's own default.
    alListener3f(AL_POSITION, p.X, p.Y, -p.Z);
    alListener3f(AL_VELOCITY, v.X, v.Y, -v.Z);
    const ALfloat orientation[6] = {listener.Forward.X, listener.Forward.Y, -listener.Forward.Z,
                                    listener.Up.X,      listener.Up.Y,      -listener.Up.Z};
    alListenerfv(AL_ORIENTATION, orientation);
}

bool OpenAlSoundOutput::LoadSound(uint32_t sound, const SoundData& data)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Bind();
    if (sound >= sounds_.size())
        sounds_.resize(sound + 1);
    Sound& s = sounds_[sound];
    s = Sound{};
    s.Stream = data.Stream;
    s.Path = data.Path;
    s.Format = data.Format;
    // A stream gets no buffer here; its voices own theirs, and the path and format are enough to
    // open the file later.
    if (!data.Stream)
    {
        alGetError();
        alGenBuffers(1, &s.Buffer);
        alBufferData(s.Buffer, FormatOf(data.Format.Channels), data.Samples.data(),
                     static_cast<ALsizei>(data.Samples.size() * sizeof(int16_t)), data.Format.SampleRate);
        if (alGetError() != AL_NO_ERROR)
        {
            alDeleteBuffers(1, &s.Buffer);
            // The slot goes back to not loaded, so StartVoice refuses this sound.
            s = Sound{};
            return false;
        }
    }
    s.Loaded = true;
    return true;
}

void OpenAlSoundOutput::ReleaseSound(uint32_t sound)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (sound >= sounds_.size())
        return;
    Bind();
    Sound& s = sounds_[sound];
    // Works only once no source holds the buffer, which is why the voices must be stopped first:
    // StopVoice detaches it.
    if (s.Buffer)
        alDeleteBuffers(1, &s.Buffer);
    s = Sound{};
}

bool OpenAlSoundOutput::StartVoice(uint32_t voice, uint32_t sound, bool loop, uint32_t startMs,
                                   const VoiceSettings& settings)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (voice >= voices_.size() || sound >= sounds_.size() || !sounds_[sound].Loaded)
            return false;
        Bind();
        Voice& v = voices_[voice];
        const Sound& s = sounds_[sound];
        alSourceStop(v.Source);
        alSourcei(v.Source, AL_BUFFER, 0);
        // Returns the source to AL_INITIAL. Left in AL_STOPPED, SetRunning would take the new
        // sound for one that has already ended and not play it.
        alSourceRewind(v.Source);
        v.Active = true;
        v.Loop = loop;
        v.Started = false;
        v.WantRunning = false;
        v.Stream = s.Stream;
        v.Sound = sound;
        v.SampleRate = s.Format.SampleRate;
        // 1500 ms at 44100 Hz is frame 66150. The product needs 64 bits, as it outgrows 32 after
        // about 97 seconds at that rate.
        const int64_t startFrame = static_cast<int64_t>(startMs) * v.SampleRate / 1000;
        if (s.Stream)
        {
            // Made on the first stream this voice plays and then kept for later ones; the buffers
            // are deleted in Close.
            if (!v.StreamData)
            {
                v.StreamData = std::make_unique<StreamState>();
                alGenBuffers(kStreamBuffers, v.StreamData->Buffers);
            }
            if (v.StreamData->Reader.Open(s.Path, s.Format.Channels) != SoundResult::Ok)
            {
                v.Active = false;
                return false;
            }
            // The source would loop over its queue and not over the file, so looping is left to
            // FillStream.
            alSourcei(v.Source, AL_LOOPING, AL_FALSE);
            RestartStream(v, startFrame);
        }
        else
        {
            alSourcei(v.Source, AL_BUFFER, static_cast<ALint>(s.Buffer));
            alSourcei(v.Source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            // Until the source has been played, VoicePosition reports this value in place of the
            // source's offset.
            v.PendingOffset = startFrame;
            alSourcei(v.Source, AL_SAMPLE_OFFSET, static_cast<ALint>(startFrame));
        }
    }
    // Called after the inner block has released the mutex, because ApplyVoice locks it again and a
    // std::mutex cannot be taken twice by one thread.
    ApplyVoice(voice, settings);
    return true;
}

void OpenAlSoundOutput::ApplyVoice(uint32_t voice, const VoiceSettings& settings)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (voice >= voices_.size() || !voices_[voice].Active)
        return;
    Bind();
    Voice& v = voices_[voice];
    const ALuint src = v.Source;
    alSourcef(src, AL_GAIN, settings.Gain);
    if (settings.Positional)
    {
        alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
        SetVector(src, AL_POSITION, settings.Position);
        SetVector(src, AL_VELOCITY, settings.Velocity);
        alSourcef(src, AL_REFERENCE_DISTANCE, settings.MinDistance);
        alSourcef(src, AL_MAX_DISTANCE, settings.MaxDistance);
        alSourcef(src, AL_ROLLOFF_FACTOR, rolloff_);
    }
    else
    {
        // Sitting at the listener's own position with no rolloff, the voice is neither panned nor
        // weakened by distance.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(src, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
    }
    SetRunning(v, !settings.Paused);
}

void OpenAlSoundOutput::SetRunning(Voice& v, bool running)
{
    // Recorded before anything else because RefillStream reads it to decide whether a stopped
    // stream may play again.
    v.WantRunning = running;
    const ALint state = SourceState(v.Source);
    if (!running)
    {
        if (state == AL_PLAYING)
            alSourcePause(v.Source);
        return;
    }
    if (state == AL_PLAYING)
        return;
    if (state == AL_STOPPED)
    {
        // A whole sound that stopped has ended; a stream that stopped ran dry or has ended.
        if (v.Stream)
            RefillStream(v);
        return;
    }
    alSourcePlay(v.Source);
    // Tells a voice that has played and stopped from one that was never played, for instance one
    // started paused; VoiceEnded needs the difference.
    v.Started = true;
}

void OpenAlSoundOutput::StopVoice(uint32_t voice)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (voice >= voices_.size())
        return;
    Bind();
    Voice& v = voices_[voice];
    alSourceStop(v.Source);
    alSourcei(v.Source, AL_BUFFER, 0);
    if (v.StreamData)
    {
        v.StreamData->Reader.Close();
        v.StreamData->Queued.clear();
        // Detaching the queue above released all its buffers at once, so the whole set is free
        // again.
        v.StreamData->Free.assign(std::begin(v.StreamData->Buffers), std::end(v.StreamData->Buffers));
    }
    v.Active = false;
    v.Started = false;
    v.WantRunning = false;
}

bool OpenAlSoundOutput::VoiceEnded(uint32_t voice)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (voice >= voices_.size())
        return false;
    Voice& v = voices_[voice];
    if (!v.Active || !v.Started)
        return false;
    Bind();
    if (SourceState(v.Source) != AL_STOPPED)
        return false;
    if (!v.Stream)
        return true;
    // Stopped with data left means the queue ran dry, which the refill mends.
    ALint processed = 0;
    ALint queued = 0;
    alGetSourcei(v.Source, AL_BUFFERS_PROCESSED, &processed);
    alGetSourcei(v.Source, AL_BUFFERS_QUEUED, &queued);
    // Relies on RefillStream leaving the played chunks queued at the end of a stream. If data
    // remains or a chunk is unplayed, the voice is still alive although the source has stopped.
    return v.StreamData->End && processed == queued;
}

uint32_t OpenAlSoundOutput::VoicePosition(uint32_t voice)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (voice >= voices_.size() || !voices_[voice].Active)
        return 0;
    Bind();
    Voice& v = voices_[voice];
    const ALint state = SourceState(v.Source);
    int64_t frame = 0;
    ALint offset = 0;
    if (state != AL_INITIAL)
        alGetSourcei(v.Source, AL_SAMPLE_OFFSET, &offset);
    if (!v.Stream)
    {
        frame = state == AL_INITIAL ? v.PendingOffset : offset;
    }
    else
    {
        const StreamState& st = *v.StreamData;
        // Used when the offset falls in no queued chunk, for example with an empty queue.
        frame = st.NextFrame;
        int64_t acc = 0;
        // The source's offset counts from the start of the queue, so the chunk under it gives the
        // file position. With 12000-frame chunks from 10000 and 22000, offset 13000 lies 1000 into
        // the second: frame 23000, or 479 ms at 48000 Hz.
        for (const Chunk& c : st.Queued)
        {
            if (offset < acc + c.Frames)
            {
                frame = c.Start + (offset - acc);
                break;
            }
            acc += c.Frames;
        }
    }
    return static_cast<uint32_t>(frame * 1000 / v.SampleRate);
}

void OpenAlSoundOutput::SeekVoice(uint32_t voice, uint32_t ms)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (voice >= voices_.size() || !voices_[voice].Active)
        return;
    Bind();
    Voice& v = voices_[voice];
    const int64_t frame = static_cast<int64_t>(ms) * v.SampleRate / 1000;
    if (!v.Stream)
    {
        if (SourceState(v.Source) == AL_INITIAL)
            v.PendingOffset = frame;
        alSourcei(v.Source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
        return;
    }
    // RestartStream leaves the source rewound and silent, so a running voice has to be started
    // again, while a paused one stays paused at the new position.
    const bool running = v.WantRunning;
    RestartStream(v, frame);
    if (running)
        SetRunning(v, true);
}

void OpenAlSoundOutput::Update()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!context_)
        return;
    Bind();
    RefillStreams();
}

void OpenAlSoundOutput::RestartStream(Voice& v, int64_t frame)
{
    StreamState& st = *v.StreamData;
    alSourceStop(v.Source);
    // Detaches the whole queue, played or not, so that the buffers can be filled anew. This works
    // only on a stopped source, hence the order.
    alSourcei(v.Source, AL_BUFFER, 0);
    alSourceRewind(v.Source);
    st.Queued.clear();
    st.Free.assign(std::begin(st.Buffers), std::end(st.Buffers));
    st.Reader.Seek(frame);
    st.NextFrame = frame;
    st.End = false;
    while (!st.Free.empty() && FillStream(v))
    {
    }
}

// Queues one more chunk into a free buffer; false when there is none or nothing left to play.
bool OpenAlSoundOutput::FillStream(Voice& v)
{
    StreamState& st = *v.StreamData;
    if (st.Free.empty() || st.End)
        return false;
    const SoundFormat& f = st.Reader.Format();
    // A quarter of a second per chunk, but at least 1024 frames: 12000 at 48000 Hz, 1024 at 4000
    // Hz.
    const int64_t chunkFrames = std::max(1024, f.SampleRate / 4);
    st.Scratch.resize(static_cast<size_t>(chunkFrames) * f.Channels);
    int64_t got = st.Reader.Read(st.Scratch.data(), chunkFrames);
    // Nothing read at frame 0 means there is nothing to loop, so the second test lets an empty
    // file end. A loop that does wrap restarts the count at 0, which keeps reported positions
    // inside the file.
    if (got == 0 && v.Loop && st.NextFrame > 0)
    {
        // A chunk never spans the loop point, so each queued chunk maps to one run of file frames.
        st.Reader.Seek(0);
        st.NextFrame = 0;
        got = st.Reader.Read(st.Scratch.data(), chunkFrames);
    }
    if (got == 0)
    {
        st.End = true;
        return false;
    }
    // The buffer is taken only once there is data for it, so reaching the end loses none.
    const unsigned buffer = st.Free.front();
    st.Free.pop_front();
    alBufferData(buffer, FormatOf(f.Channels), st.Scratch.data(),
                 static_cast<ALsizei>(got * f.Channels * sizeof(int16_t)), f.SampleRate);
    alSourceQueueBuffers(v.Source, 1, &buffer);
    st.Queued.push_back(Chunk{st.NextFrame, got});
    st.NextFrame += got;
    return true;
}

void OpenAlSoundOutput::RefillStreams()
{
    for (Voice& v : voices_)
        if (v.Active && v.Stream)
            RefillStream(v);
}

void OpenAlSoundOutput::RefillStream(Voice& v)
{
    StreamState& st = *v.StreamData;
    ALint processed = 0;
    alGetSourcei(v.Source, AL_BUFFERS_PROCESSED, &processed);
    // The last chunk of an ended stream stays queued, so its end can be seen.
    if (st.End && processed == static_cast<ALint>(st.Queued.size()))
        return;
    // Buffers leave the source in the order they were queued, so dropping the front of Queued each
    // time keeps the list in step with the source, as VoicePosition requires.
    for (ALint i = 0; i < processed; ++i)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(v.Source, 1, &buffer);
        st.Free.push_back(buffer);
        st.Queued.pop_front();
    }
    while (FillStream(v))
    {
    }
    // Played again only after the used buffers are gone: a stopped source replays its whole queue.
    if (v.Started && v.WantRunning && SourceState(v.Source) == AL_STOPPED && !st.Queued.empty())
        alSourcePlay(v.Source);
}

void OpenAlSoundOutput::StreamThread()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopThread_)
    {
        Bind();
        RefillStreams();
        // The wait releases the mutex, which is when other calls get their turn. Waking every 20
        // ms is far more often than a quarter-second chunk runs out.
        wake_.wait_for(lock, std::chrono::milliseconds(20));
    }
    // Unbinds the context from this thread before it ends, so that Close can destroy it after the
    // join.
    alcSetThreadContext(nullptr);
}

}  // namespace platform
