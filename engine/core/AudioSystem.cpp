/*
 * Owns the sound library, the pool of Audio slots and the cache of loaded sounds. Init creates the
 * library and puts the BGM and effects groups under the master group; after that Add hands out
 * slots, Update advances the slots before the library, and GetSound loads through the cache.
 * Shutdown releases sounds, then groups, then the library, and runs from both Init and the
 * destructor.
 */
#include "engine/core/AudioSystem.h"

#include <cstdio>

#include "engine/core/FrameTimer.h"

namespace
{

// A function-local static is built on first use, so a factory can be set even during static
// initialisation.
AudioSystem::LibraryFactory& Factory()
{
    static AudioSystem::LibraryFactory factory;
    return factory;
}

Vec3 AtOrigin(int32_t)
{
    return Vec3{};
}

// True means failure; the caller's text ends in an open parenthesis that the format closes.
bool Report(const char* what, platform::SoundResult result)
{
    if (result == platform::SoundResult::Ok)
        return false;
    std::printf("%s%d) %s\n", what, static_cast<int>(result), platform::SoundErrorString(result));
    return true;
}

}  // namespace

Vec3 (*AudioSystem::OwnerWorldPosition)(int32_t) = &AtOrigin;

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

AudioSystem::~AudioSystem()
{
    Shutdown();
}

bool AudioSystem::Init()
{
    Shutdown();
    library_ = Factory() ? Factory()() : platform::CreateSoundLibrary();
    // Having no library still counts as success: Update skips it and uncached GetSound calls
    // return NotInitialised.
    if (!library_)
        return true;
    platform::SoundLibrary& lib = *library_;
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
        if (a.Alive && a.Active)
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
    ClearSoundCache();
    Pool.clear();
    FreeIndices.clear();
}

void AudioSystem::Shutdown()
{
    Clear();
    if (!library_)
        return;
    // The group wrappers point at the library, so they are emptied before it is destroyed. The
    // master group was only looked up, not created, so it is not released.
    for (platform::ChannelGroup* g : {&BgmGroup, &EffectsGroup})
    {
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
    // The key is path plus mode; asStream matters only on a miss, and a hit leaves LastResult as
    // it was.
    for (const CacheEntry& e : cache_)
    {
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
    // A failed load is not cached, so the next request tries again.
    if (CheckSoundResult(LastResult))
        return LastResult;
    cache_.push_back({path, mode, sound});
    return LastResult;
}

Audio* AudioSystem::Add(int32_t owner)
{
    Audio* a = nullptr;
    int32_t index = 0;
    if (!FreeIndices.empty())
    {
        index = FreeIndices.back();
        FreeIndices.pop_back();
        // Saved before the slot is reset, so reuse counts up: a slot at generation 1 comes back as
        // 2.
        const int32_t generation = Pool[static_cast<size_t>(index)].Generation;
        a = &Pool[static_cast<size_t>(index)];
        *a = Audio();
        a->Generation = generation + 1;
    }
    else
    {
        index = static_cast<int32_t>(Pool.size());
        a = &Pool.emplace_back();
        a->Generation = 1;
    }
    a->PoolIndex = index;
    a->Alive = true;
    a->Active = true;
    a->Init(owner, this);
    return a;
}

void AudioSystem::Remove(int32_t index)
{
    Audio* a = GetAt(index);
    // The Alive test keeps a second Remove from putting the index on the free list twice.
    if (!a || !a->Alive)
        return;
    // Its sounds play on: a one-shot to its end, a loop until the scene unloads.
    a->Alive = false;
    a->Active = false;
    FreeIndices.push_back(index);
}

Audio* AudioSystem::GetAt(int32_t index)
{
    // Removed slots are returned too, so callers check Alive.
    return (index >= 0 && static_cast<size_t>(index) < Pool.size()) ? &Pool[static_cast<size_t>(index)] : nullptr;
}
