/*
 * Turns result codes into text, forwards the calls of the bound Channel and ChannelGroup objects
 * to their library, and builds libraries over a chosen output. A forwarding method tests IsEmpty
 * first, because library_ may be null, and only then passes the stored handle on. A handle that is
 * not empty may still be stale; that is left for the library to detect on each call. The three
 * factories at the end create a SoundMixer and differ in the output they give it and in whether a
 * failed Init may go on silent.
 */
#include "engine/platform/sound/SoundLibrary.h"

#include "engine/platform/sound/SoundMixer.h"
#include "engine/platform/sound/SoundOutputNull.h"
#include "engine/platform/sound/SoundOutputOpenAL.h"

namespace platform
{

const char* SoundErrorString(SoundResult result)
{
    switch (result)
    {
    case SoundResult::Ok: return "No errors.";
    case SoundResult::FileNotFound: return "File not found.";
    case SoundResult::FileBad: return "Error loading file: damaged, empty or of an unsupported format.";
    case SoundResult::InvalidHandle: return "An invalid object handle was used.";
    case SoundResult::InvalidParam: return "An invalid parameter was passed to this function.";
    case SoundResult::NoFreeChannel: return "Every voice is in use; the sound was not played.";
    case SoundResult::NotInitialised: return "The sound system has not been initialised.";
    case SoundResult::OutputInit: return "Error initialising the output device.";
    case SoundResult::OutputFailed: return "The output device refused the sound.";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. Without a default
    // label, compilers can warn when a new enumerator has no text.
    return "Unknown error.";
}

SoundResult Channel::IsPlaying(bool& playing) const
{
    // Set before the test, so an empty channel reads as not playing even when the caller ignores
    // the result.
    playing = false;
    return IsEmpty() ? Bad() : library_->ChannelIsPlaying(handle_, playing);
}

SoundResult Channel::GetPaused(bool& paused) const
{
    // Unlike IsPlaying, an empty channel leaves the caller's variable as it was, so test the
    // result before using the value.
    return IsEmpty() ? Bad() : library_->ChannelGetPaused(handle_, paused);
}

SoundResult Channel::GetPosition(uint32_t& ms) const
{
    return IsEmpty() ? Bad() : library_->ChannelGetPosition(handle_, ms);
}

SoundResult Channel::GetVolume(float& volume) const
{
    return IsEmpty() ? Bad() : library_->ChannelGetVolume(handle_, volume);
}

SoundResult Channel::GetMute(bool& mute) const
{
    return IsEmpty() ? Bad() : library_->ChannelGetMute(handle_, mute);
}

SoundResult Channel::Set3DAttributes(const SoundVector* position, const SoundVector* velocity) const
{
    return IsEmpty() ? Bad() : library_->ChannelSet3DAttributes(handle_, position, velocity);
}

SoundResult Channel::GetCurrentSound(SoundHandle& sound) const
{
    // Cleared first, so an empty channel cannot leave an older handle in the caller's variable.
    sound = SoundHandle{};
    return IsEmpty() ? Bad() : library_->ChannelGetCurrentSound(handle_, sound);
}

SoundResult ChannelGroup::SetPaused(bool paused, PauseReason reason) const
{
    return IsEmpty() ? SoundResult::InvalidHandle : library_->GroupSetPaused(handle_, paused, reason);
}

SoundResult ChannelGroup::GetPaused(bool& paused) const
{
    return IsEmpty() ? SoundResult::InvalidHandle : library_->GroupGetPaused(handle_, paused);
}

SoundResult ChannelGroup::SetMute(bool mute) const
{
    return IsEmpty() ? SoundResult::InvalidHandle : library_->GroupSetMute(handle_, mute);
}

SoundResult ChannelGroup::GetMute(bool& mute) const
{
    return IsEmpty() ? SoundResult::InvalidHandle : library_->GroupGetMute(handle_, mute);
}

SoundResult ChannelGroup::SetVolume(float volume) const
{
    return IsEmpty() ? SoundResult::InvalidHandle : library_->GroupSetVolume(handle_, volume);
}

SoundResult ChannelGroup::GetVolume(float& volume) const
{
    return IsEmpty() ? SoundResult::InvalidHandle : library_->GroupGetVolume(handle_, volume);
}

SoundResult ChannelGroup::Stop() const
{
    return IsEmpty() ? SoundResult::InvalidHandle : library_->GroupStop(handle_);
}

std::unique_ptr<SoundLibrary> CreateSoundLibrary()
{
    return std::make_unique<SoundMixer>(std::make_unique<OpenAlSoundOutput>(), true);
}

std::unique_ptr<SoundLibrary> CreateNullSoundLibrary(std::function<double()> clock)
{
    // Fallback is off because the output is already the null one.
    return std::make_unique<SoundMixer>(std::make_unique<NullSoundOutput>(std::move(clock)), false);
}

std::unique_ptr<SoundLibrary> CreateSoundLibraryWithOutput(std::unique_ptr<SoundOutput> output, bool fallBackToNull)
{
    return std::make_unique<SoundMixer>(std::move(output), fallBackToNull);
}

}  // namespace platform
