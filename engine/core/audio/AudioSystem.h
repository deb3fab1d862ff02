#pragma once
// The sound system of the engine: the sound library, the "BGM" (music) and "EFFECTS" groups
// under the library's master group, the scene's sound cache, and the pool of Audio components.
//
// The library and the groups live from Init to Shutdown; cached sounds and components belong to
// the scene and go at Clear. On a machine without a sound device the library runs on its null
// output, silent, and everything else behaves the same. Any group may be empty when the library
// refused to make it; every call on an empty group fails harmlessly.
//
// The game's own pause and the pause while the window is inactive pause the master group for
// separate reasons, so ending one never ends the other.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/audio/Audio.h"
#include "engine/core/components/System.h"
#include "engine/base/math/Vec3.h"
#include "engine/platform/sound/SoundLibrary.h"

// On a failed result: prints "Sound System error. (" code ") " text, or "Audio error. (" ...,
// on standard output and returns true. False for success.
bool CheckSoundResult(platform::SoundResult result);
bool CheckAudioResult(platform::SoundResult result);

class AudioSystem : public System<AudioSystem, Audio>
{
public:
    static constexpr int kChannels = 1000;

    using LibraryFactory = std::function<std::unique_ptr<platform::SoundLibrary>()>;
    // The library Init makes; empty restores the real one (OpenAL, silent without a device).
    static void SetLibraryFactory(LibraryFactory factory);
    // The world position of a component's object (the translation of its Transform's World), for
    // 3-D sources and the listener; the origin for an object without one. A test may replace it.
    static Vec3 (*OwnerWorldPosition)(const Audio& audio);
    static Vec3 TransformWorldPosition(const Audio& audio);

    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Creates the library with 1000 channels and the two groups; reports each failure and goes
    // on. Always true: the game runs without sound.
    bool Init();
    // Every alive and active component's update, then the library's.
    void Update();
    // Releases the scene's cached sounds.
    void ClearSoundCache();
    // Scene unload: the cached sounds, then every component.
    void Clear();
    // Releases the groups and closes the library.
    void Shutdown();
    void SetMasterPaused(bool paused, platform::PauseReason reason = platform::PauseReason::Game);

    // The cached sound of that path and mode, else a new stream or sound, cached. On failure the
    // failure is reported with CheckSoundResult and sound is empty; nothing is cached.
    platform::SoundResult GetSound(const std::string& path, platform::SoundMode mode, bool asStream,
                                   platform::SoundHandle& sound);

    // A new component for the object (the last freed slot first), initialised.
    Audio* Add(int32_t owner);
    // Frees the slot; the component's sounds play on (a one-shot to its end, a loop until the
    // scene unloads).
    void Remove(int32_t index);

    platform::SoundLibrary* Library() const { return library_.get(); }

    bool Paused = false;
    platform::ChannelGroup MasterGroup;
    platform::ChannelGroup BgmGroup;
    platform::ChannelGroup EffectsGroup;
    platform::SoundResult LastResult = platform::SoundResult::Ok;

private:
    struct CacheEntry
    {
        std::string Path;
        platform::SoundMode Mode;
        platform::SoundHandle Sound;
    };

    std::unique_ptr<platform::SoundLibrary> library_;
    std::vector<CacheEntry> cache_;  // in load order
};
