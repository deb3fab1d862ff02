/*
 * Owns the sound library, its channel groups, a cache of loaded sounds and the pool of audio
 * components. Init builds the library and groups, Update runs the components and then the library,
 * and GetSound shares one loaded sound among the clips that ask for the same file and mode.
 * Shutdown takes everything down in reverse, and both Init and the destructor go through it.
 */
#include "engine/core/audio/AudioSystem.h"

#include <cstdio>

#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"

namespace
{

AudioSystem::LibraryFactory& Factory()
{
    static AudioSystem::LibraryFactory factory;
    return factory;
}

// Returns true on failure, so callers can use it as a condition. The caller's text ends in an open
// bracket that the format closes, as in "Audio error. (5) ...".
bool Report(const char* what, platform::SoundResult result)
{
    if (result == platform::SoundResult::Ok)
        return false;
    std::printf("%s%d) %s\n", what, static_cast<int>(result), platform::SoundErrorString(result));
    return true;
}

}  // namespace

// Points to the transform lookup by default; another function can be put in its place to supply
// positions.
Vec3 (*AudioSystem::OwnerWorldPosition)(const Audio&) = &AudioSystem::TransformWorldPosition;

Vec3 AudioSystem::TransformWorldPosition(const Audio& audio)
{
    const GameObject* owner = audio.GetOwner();
    const Transform* transform = owner ? owner->GetTransform() : nullptr;
    return transform ? transform->GetWorldPosition() : Vec3{};
}

bool CheckSoundResult(platform::SoundResult result)
{
    return Report("Sound System error. (", result);
}

bool CheckAudioResult(platform::SoundResult result)
{
    return Report("Audio error. (", result);
}

void AudioSystem::SetLibraryFactory(LibraryFactory factory)
{
    Factory() = std::move(factory);
}

AudioSystem::AudioSystem() : System(SystemIndex::Audio)
{
}

AudioSystem::~AudioSystem()
{
    Shutdown();
}

bool AudioSystem::Init()
{
    // A repeated Init first releases the previous library, its groups and its sounds.
    Shutdown();
    library_ = Factory() ? Factory()() : platform::CreateSoundLibrary();
    // Having no library still counts as success: components then get a null library and stay
    // silent.
    if (!library_)
        return true;
    platform::SoundLibrary& lib = *library_;
    // A failed step is reported and the setup goes on; LastResult keeps just the latest outcome.
    CheckSoundResult(LastResult = lib.Init(kChannels));
    platform::ChannelGroupHandle bgm;
    platform::ChannelGroupHandle effects;
    platform::ChannelGroupHandle master;
    CheckSoundResult(LastResult = lib.CreateChannelGroup("BGM", bgm));
    CheckSoundResult(LastResult = lib.CreateChannelGroup("EFFECTS", effects));
    CheckSoundResult(LastResult = lib.GetMasterChannelGroup(master));
    if (!bgm.IsEmpty())
        CheckSoundResult(LastResult = lib.GroupAddGroup(master, bgm));
    if (!effects.IsEmpty())
        CheckSoundResult(LastResult = lib.GroupAddGroup(master, effects));
    CheckSoundResult(LastResult = lib.Set3DSettings(1.0f, 1.0f, 1.0f));
    MasterGroup = platform::ChannelGroup(&lib, master);
    BgmGroup = platform::ChannelGroup(&lib, bgm);
    EffectsGroup = platform::ChannelGroup(&lib, effects);
    return true;
}

void AudioSystem::Update()
{
    for (Audio& a : Pool)
        if (a.IsAliveAndActive())
            a.Update(FrameTimer::DeltaTime);
    if (library_)
        library_->Update();
}

void AudioSystem::ClearSoundCache()
{
    if (library_)
        for (const CacheEntry& e : cache_)
            library_->ReleaseSound(e.Sound);
    cache_.clear();
}

void AudioSystem::Clear()
{
    // Clips in the pool hold copies of the cached handles, so the pool is emptied together with
    // the cache.
    ClearSoundCache();
    ClearPool();
}

void AudioSystem::Shutdown()
{
    Clear();
    // Makes a second call harmless, as when the destructor follows an explicit Shutdown.
    if (!library_)
        return;
    for (platform::ChannelGroup* g : {&BgmGroup, &EffectsGroup})
    {
        // Groups are released while the library is still open. The master group was obtained
        // rather than created, so its handle is merely dropped.
        if (!g->IsEmpty())
            CheckSoundResult(LastResult = library_->ReleaseChannelGroup(g->Handle()));
        *g = platform::ChannelGroup();
    }
    MasterGroup = platform::ChannelGroup();
    CheckSoundResult(LastResult = library_->Close());
    library_.reset();
}

void AudioSystem::SetMasterPaused(bool paused, platform::PauseReason reason)
{
    MasterGroup.SetPaused(paused, reason);
}

platform::SoundResult AudioSystem::GetSound(const std::string& path, platform::SoundMode mode, bool asStream,
                                            platform::SoundHandle& sound)
{
    for (const CacheEntry& e : cache_)
    {
        // The same file in 2-D and 3-D mode takes two entries. asStream is not part of the key;
        // Audio derives it from the loop flag, which the mode already contains.
        if (e.Path == path && e.Mode == mode)
        {
            sound = e.Sound;
            return platform::SoundResult::Ok;
        }
    }
    sound = {};
    if (!library_)
        LastResult = platform::SoundResult::NotInitialised;
    else
        LastResult = asStream ? library_->CreateStream(path, mode, sound) : library_->CreateSound(path, mode, sound);
    // A failure is not cached, so the next request for the file tries to load it again.
    if (CheckSoundResult(LastResult))
        return LastResult;
    cache_.push_back({path, mode, sound});
    return LastResult;
}

Audio* AudioSystem::Add(int32_t owner)
{
    Audio& a = AddEntry(owner);
    a.Init(owner, this);
    return &a;
}

void AudioSystem::Remove(int32_t index)
{
    FreeEntry(index);
}
