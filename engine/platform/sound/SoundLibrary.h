#pragma once
// The sound library the audio system plays through: a system, sounds (decoded whole) and
// streams (decoded while they play), channels (one playing voice each), channel groups under a
// master group, 3-D attributes and one listener.
//
// Every object is addressed by a handle {index, generation}. A channel's handle goes stale as
// soon as its sound has ended or it was stopped; any call through a stale or empty handle does
// nothing and returns SoundResult::InvalidHandle, so a caller may keep an old channel handle and
// call through it without testing (its voice may already serve another sound).
//
// Effective level of a channel = its volume x the volume of each group up to the master, and
// silent when the channel or any of those groups is muted. A channel is heard only while neither
// it nor any group above it is paused. A group keeps one pause flag per PauseReason, so the game's
// own pause and the pause while the window is inactive never end each other.
//
// Coordinates are the engine's (left-handed, y up, z forward); the back end converts.
// One back end plays on OpenAL Soft (a device, or a loopback that mixes into memory for tests);
// the null back end keeps every semantic, times sounds by the clock and plays nothing. The
// library is used from the main thread only (a back end may run a thread of its own inside).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform
{

enum class SoundResult : int
{
    Ok = 0,
    FileNotFound = 1,    // no such sound file
    FileBad = 2,         // the file is unreadable, damaged or in a format that is not supported
    InvalidHandle = 3,   // empty or stale handle (a channel whose sound has ended, a released sound)
    InvalidParam = 4,    // an argument out of range
    NoFreeChannel = 5,   // every voice is in use
    NotInitialised = 6,  // Init has not succeeded
    OutputInit = 7,      // the sound device could not be opened
    OutputFailed = 8,    // the output refused the sound or voice
};

// Short English text of a result ("no error" for Ok).
const char* SoundErrorString(SoundResult result);

// Sound modes, combined with |. A sound without LoopNormal plays once; without Mode3D it is 2-D.
using SoundMode = uint32_t;
constexpr SoundMode kSoundDefault = 0;
constexpr SoundMode kSoundLoopOff = 0x1;
constexpr SoundMode kSoundLoopNormal = 0x2;
constexpr SoundMode kSound2D = 0x8;
constexpr SoundMode kSound3D = 0x10;

enum class SoundOpenState
{
    Ready = 0,
    Playing = 1,  // a stream that is being played
    Error = 2,
};

enum class PauseReason : uint32_t
{
    Game = 1,         // the game's own pause
    WindowFocus = 2,  // the window is not active
};

struct SoundVector
{
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
};

template <class Tag>
struct SoundLibraryHandle
{
    static constexpr uint32_t kNone = 0xffffffffu;
    uint32_t Index = kNone;
    uint32_t Generation = 0;

    bool IsEmpty() const { return Index == kNone; }
    friend bool operator==(const SoundLibraryHandle&, const SoundLibraryHandle&) = default;
};

using SoundHandle = SoundLibraryHandle<struct SoundTag>;
using ChannelHandle = SoundLibraryHandle<struct ChannelTag>;
using ChannelGroupHandle = SoundLibraryHandle<struct ChannelGroupTag>;

class SoundLibrary
{
public:
    virtual ~SoundLibrary() = default;

    // System. Init opens the output with at most maxChannels voices (fewer where the output has
    // fewer) and creates the master group. Close stops and releases everything; Init may follow.
    virtual SoundResult Init(int maxChannels) = 0;
    virtual SoundResult Close() = 0;
    // Once per frame: retires channels whose sound has ended and services the output.
    virtual SoundResult Update() = 0;
    virtual SoundResult Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) = 0;
    // Only listener 0 exists. A null argument keeps that attribute.
    virtual SoundResult Set3DListenerAttributes(int listener, const SoundVector* position, const SoundVector* velocity,
                                                const SoundVector* forward, const SoundVector* up) = 0;
    // True while the output plays nothing audible (the null output).
    virtual bool IsSilent() const = 0;
    virtual const char* OutputName() const = 0;
    // Voices available after Init.
    virtual int ChannelCount() const = 0;

    // Sounds. The path is Windows-style, resolved like every data file. On failure the handle is
    // left empty. A sound decoded whole may play on many channels at once; a stream opens the file
    // again for each channel that plays it.
    virtual SoundResult CreateSound(std::string_view path, SoundMode mode, SoundHandle& sound) = 0;
    virtual SoundResult CreateStream(std::string_view path, SoundMode mode, SoundHandle& sound) = 0;
    // Stops every channel that plays the sound, then frees it.
    virtual SoundResult ReleaseSound(SoundHandle sound) = 0;
    virtual SoundResult GetOpenState(SoundHandle sound, SoundOpenState& state) = 0;
    virtual SoundResult GetMode(SoundHandle sound, SoundMode& mode, bool& isStream) = 0;
    virtual SoundResult GetLength(SoundHandle sound, uint32_t& milliseconds) = 0;
    // Taken by channels when they start playing the sound.
    virtual SoundResult Set3DMinMaxDistance(SoundHandle sound, float minDistance, float maxDistance) = 0;
    virtual SoundResult Get3DMinMaxDistance(SoundHandle sound, float& minDistance, float& maxDistance) = 0;

    // Starts the sound on a free voice in the group (the master group when empty), paused when asked.
    virtual SoundResult PlaySound(SoundHandle sound, ChannelGroupHandle group, bool paused,
                                  ChannelHandle& channel) = 0;

    // Channels. IsPlaying is true until the sound has ended or the channel was stopped, paused or not.
    virtual SoundResult ChannelStop(ChannelHandle channel) = 0;
    virtual SoundResult ChannelIsPlaying(ChannelHandle channel, bool& playing) = 0;
    virtual SoundResult ChannelSetPaused(ChannelHandle channel, bool paused) = 0;
    virtual SoundResult ChannelGetPaused(ChannelHandle channel, bool& paused) = 0;
    virtual SoundResult ChannelSetPosition(ChannelHandle channel, uint32_t milliseconds) = 0;
    virtual SoundResult ChannelGetPosition(ChannelHandle channel, uint32_t& milliseconds) = 0;
    virtual SoundResult ChannelSetVolume(ChannelHandle channel, float volume) = 0;
    virtual SoundResult ChannelGetVolume(ChannelHandle channel, float& volume) = 0;
    virtual SoundResult ChannelSetMute(ChannelHandle channel, bool mute) = 0;
    virtual SoundResult ChannelGetMute(ChannelHandle channel, bool& mute) = 0;
    virtual SoundResult ChannelSet3DAttributes(ChannelHandle channel, const SoundVector* position,
                                               const SoundVector* velocity) = 0;
    virtual SoundResult ChannelGetCurrentSound(ChannelHandle channel, SoundHandle& sound) = 0;
    virtual SoundResult ChannelSetGroup(ChannelHandle channel, ChannelGroupHandle group) = 0;
    virtual SoundResult ChannelGetGroup(ChannelHandle channel, ChannelGroupHandle& group) = 0;

    // Channel groups. A new group hangs under the master until AddGroup moves it.
    virtual SoundResult CreateChannelGroup(std::string_view name, ChannelGroupHandle& group) = 0;
    virtual SoundResult GetMasterChannelGroup(ChannelGroupHandle& group) = 0;
    virtual SoundResult GroupAddGroup(ChannelGroupHandle parent, ChannelGroupHandle child) = 0;
    // Its channels and child groups move to the master. The master cannot be released.
    virtual SoundResult ReleaseChannelGroup(ChannelGroupHandle group) = 0;
    virtual SoundResult GroupSetPaused(ChannelGroupHandle group, bool paused, PauseReason reason) = 0;
    // Paused for any reason.
    virtual SoundResult GroupGetPaused(ChannelGroupHandle group, bool& paused) = 0;
    virtual SoundResult GroupGetPausedFor(ChannelGroupHandle group, PauseReason reason, bool& paused) = 0;
    virtual SoundResult GroupSetMute(ChannelGroupHandle group, bool mute) = 0;
    virtual SoundResult GroupGetMute(ChannelGroupHandle group, bool& mute) = 0;
    virtual SoundResult GroupSetVolume(ChannelGroupHandle group, float volume) = 0;
    virtual SoundResult GroupGetVolume(ChannelGroupHandle group, float& volume) = 0;
    // Stops every channel in the group and in the groups below it.
    virtual SoundResult GroupStop(ChannelGroupHandle group) = 0;
    virtual SoundResult GroupGetName(ChannelGroupHandle group, std::string& name) = 0;
};

// A channel handle bound to its library, for code that only wants to act on a channel. An empty
// channel (no library or no handle) answers every call with InvalidHandle.
class Channel
{
public:
    Channel() = default;
    Channel(SoundLibrary* library, ChannelHandle handle) : library_(library), handle_(handle) {}

    bool IsEmpty() const { return !library_ || handle_.IsEmpty(); }
    ChannelHandle Handle() const { return handle_; }
    SoundLibrary* Library() const { return library_; }

    SoundResult Stop() const { return IsEmpty() ? Bad() : library_->ChannelStop(handle_); }
    SoundResult IsPlaying(bool& playing) const;
    SoundResult SetPaused(bool paused) const { return IsEmpty() ? Bad() : library_->ChannelSetPaused(handle_, paused); }
    SoundResult GetPaused(bool& paused) const;
    SoundResult SetPosition(uint32_t ms) const { return IsEmpty() ? Bad() : library_->ChannelSetPosition(handle_, ms); }
    SoundResult GetPosition(uint32_t& ms) const;
    SoundResult SetVolume(float volume) const { return IsEmpty() ? Bad() : library_->ChannelSetVolume(handle_, volume); }
    SoundResult GetVolume(float& volume) const;
    SoundResult SetMute(bool mute) const { return IsEmpty() ? Bad() : library_->ChannelSetMute(handle_, mute); }
    SoundResult GetMute(bool& mute) const;
    SoundResult Set3DAttributes(const SoundVector* position, const SoundVector* velocity) const;
    SoundResult GetCurrentSound(SoundHandle& sound) const;

private:
    static SoundResult Bad() { return SoundResult::InvalidHandle; }
    SoundLibrary* library_ = nullptr;
    ChannelHandle handle_;
};

// A channel group bound to its library; empty when the library could not create it.
class ChannelGroup
{
public:
    ChannelGroup() = default;
    ChannelGroup(SoundLibrary* library, ChannelGroupHandle handle) : library_(library), handle_(handle) {}

    bool IsEmpty() const { return !library_ || handle_.IsEmpty(); }
    ChannelGroupHandle Handle() const { return handle_; }

    SoundResult SetPaused(bool paused, PauseReason reason = PauseReason::Game) const;
    SoundResult GetPaused(bool& paused) const;
    SoundResult SetMute(bool mute) const;
    SoundResult GetMute(bool& mute) const;
    SoundResult SetVolume(float volume) const;
    SoundResult GetVolume(float& volume) const;
    SoundResult Stop() const;

private:
    SoundLibrary* library_ = nullptr;
    ChannelGroupHandle handle_;
};

class SoundOutput;

// The library over OpenAL Soft's default device. When no device can be opened, Init falls back to
// the null output, says so once on standard output, and succeeds.
std::unique_ptr<SoundLibrary> CreateSoundLibrary();
// The null output: every semantic, no sound. The clock (seconds) times the sounds; empty = the
// steady clock.
std::unique_ptr<SoundLibrary> CreateNullSoundLibrary(std::function<double()> clock = {});
// The library over a given output; with fallBackToNull, a failed Init goes on silent.
std::unique_ptr<SoundLibrary> CreateSoundLibraryWithOutput(std::unique_ptr<SoundOutput> output,
                                                           bool fallBackToNull);

}  // namespace platform
