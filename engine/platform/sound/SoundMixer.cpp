/*
 * Keeps the tables of sounds, voices and groups behind the handles and turns them into settings
 * for one output, which does the playing. A call resolves its handle to a slot, changes the slot,
 * then pushes the combined gain, pause state and position of the voices concerned to the output at
 * once, without waiting for Update. Slot indices double as the output's sound and voice numbers,
 * so both sides must agree on which are in use. Ended voices are noticed by asking the output when
 * a voice is looked up, wanted for a new sound or updated. Init must succeed before anything can
 * be created or played.
 */
#include "engine/platform/sound/SoundMixer.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/system/FileSystem.h"
#include "engine/platform/sound/SoundOutputNull.h"

namespace platform
{

namespace
{

// Returns the lowest unused slot, or appends one. The slot is not marked used here, so a caller
// that fails afterwards can simply return and the slot is found again next time. Appending may
// move the vector's storage, so pointers into it from before the call must not be kept.
template <class Slot>
uint32_t TakeSlot(std::vector<Slot>& slots)
{
    for (uint32_t i = 0; i < slots.size(); ++i)
        if (!slots[i].Used)
            return i;
    slots.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
}

// Gives the slot of a handle, or null. An empty handle fails the bounds test, its index 0xffffffff
// lying beyond the table. A stale one fails on generation: a slot freed at generation 4 holds 5
// from then on, so the old handle no longer matches even when the slot is in use again.
template <class Slot, class Handle>
Slot* Resolve(std::vector<Slot>& slots, Handle h)
{
    if (h.Index >= slots.size())
        return nullptr;
    Slot& s = slots[h.Index];
    return (s.Used && s.Generation == h.Generation) ? &s : nullptr;
}

}  // namespace

SoundMixer::SoundMixer(std::unique_ptr<SoundOutput> output, bool fallBackToNull)
    : output_(std::move(output)), fallBackToNull_(fallBackToNull)
{
}

SoundMixer::~SoundMixer()
{
    // Returns NotInitialised without touching the output when Init never succeeded or Close has
    // already run, so no test is needed here.
    Close();
}

SoundResult SoundMixer::Init(int maxChannels)
{
    if (maxChannels <= 0)
        return SoundResult::InvalidParam;
    // A second Init keeps the running output and its voice count; a different maxChannels takes
    // effect only after Close.
    if (initialised_)
        return SoundResult::Ok;
    std::string error;
    // A missing output is treated like one that failed to open, so both take the same fallback.
    if (!output_ || !output_->Open(error))
    {
        if (!fallBackToNull_)
            return SoundResult::OutputInit;
        if (!toldSilent_)
            std::printf("Sound: no sound device (%s); the game runs without sound.\n", error.c_str());
        toldSilent_ = true;
        // The failed output is replaced for good: an Init after a later Close opens the null
        // output and does not try the device again.
        output_ = std::make_unique<NullSoundOutput>();
        output_->Open(error);
    }
    // Voice indices are handed to the output, so the table must not exceed what it offers: 64
    // requested where it has 32 gives 32 slots. The limit is read after the fallback, from the
    // output that will really be used.
    voices_.assign(static_cast<size_t>(std::min(maxChannels, output_->MaxVoices())), VoiceSlot{});
    // The table starts with the master's slot alone, so kMaster has to be index 0. Fields not set
    // here keep their GroupSlot defaults.
    groups_.assign(1, GroupSlot{});
    groups_[kMaster].Used = true;
    groups_[kMaster].Name = "master";
    sounds_.clear();
    listener_ = ListenerSettings{};
    output_->SetListener(listener_);
    output_->Set3DSettings(1.0f, 1.0f, 1.0f);
    initialised_ = true;
    return SoundResult::Ok;
}

SoundResult SoundMixer::Close()
{
    if (!initialised_)
        return SoundResult::NotInitialised;
    // Voices stop before the sounds they play are released, and the output closes last because
    // both steps still call it.
    for (uint32_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].Used)
            FreeVoice(i);
    for (uint32_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].Used)
            output_->ReleaseSound(i);
    voices_.clear();
    sounds_.clear();
    groups_.clear();
    output_->Close();
    initialised_ = false;
    return SoundResult::Ok;
}

SoundResult SoundMixer::Update()
{
    if (!initialised_)
        return SoundResult::NotInitialised;
    // Frees voices whose sound has ended even if nobody asks about them, so they do not hold on to
    // their slots.
    for (uint32_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].Used)
            Retire(i);
    output_->Update();
    return SoundResult::Ok;
}

SoundResult SoundMixer::Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    if (!initialised_)
        return SoundResult::NotInitialised;
    if (dopplerScale < 0.0f || distanceFactor <= 0.0f || rolloffScale < 0.0f)
        return SoundResult::InvalidParam;
    output_->Set3DSettings(dopplerScale, distanceFactor, rolloffScale);
    return SoundResult::Ok;
}

SoundResult SoundMixer::Set3DListenerAttributes(int listener, const SoundVector* position,
                                                const SoundVector* velocity, const SoundVector* forward,
                                                const SoundVector* up)
{
    if (!initialised_)
        return SoundResult::NotInitialised;
    if (listener != 0)
        return SoundResult::InvalidParam;
    if (position)
        listener_.Position = *position;
    if (velocity)
        listener_.Velocity = *velocity;
    if (forward)
        listener_.Forward = *forward;
    if (up)
        listener_.Up = *up;
    // The output takes the listener as a whole, so listener_ keeps the last value of each
    // attribute for calls that pass only some of them.
    output_->SetListener(listener_);
    return SoundResult::Ok;
}

bool SoundMixer::IsSilent() const
{
    return !output_ || output_->IsSilent();
}

const char* SoundMixer::OutputName() const
{
    return output_ ? output_->Name() : "none";
}

SoundResult SoundMixer::CreateSound(std::string_view path, SoundMode mode, SoundHandle& sound)
{
    return Create(path, mode, false, sound);
}

SoundResult SoundMixer::CreateStream(std::string_view path, SoundMode mode, SoundHandle& sound)
{
    return Create(path, mode, true, sound);
}

// Shared path of CreateSound and CreateStream: checks the arguments, reads the file, loads it into
// the output under a slot index and only then marks the slot used. A failure at any step leaves
// the handle empty and the slot free.
SoundResult SoundMixer::Create(std::string_view path, SoundMode mode, bool stream, SoundHandle& sound)
{
    sound = SoundHandle{};
    if (!initialised_)
        return SoundResult::NotInitialised;
    if (path.empty())
        return SoundResult::InvalidParam;
    SoundData data;
    data.Path = ResolvePath(path);
    data.Stream = stream;
    // Positional sounds must be mono: a stereo source is never placed in space.
    const int maxChannels = (mode & kSound3D) ? 1 : 2;
    // A stream is opened here only to check the file and read its format. The reader ends with
    // this block, and the output receives the path without samples.
    if (stream)
    {
        SoundFileReader reader;
        SoundResult r = reader.Open(data.Path, maxChannels);
        if (r != SoundResult::Ok)
            return r;
        data.Format = reader.Format();
    }
    else
    {
        SoundResult r = DecodeSoundFile(data.Path, maxChannels, data.Format, data.Samples);
        if (r != SoundResult::Ok)
            return r;
    }
    const uint32_t index = TakeSlot(sounds_);
    if (!output_->LoadSound(index, data))
        return SoundResult::OutputFailed;
    SoundSlot& s = sounds_[index];
    s.Used = true;
    s.Mode = mode;
    s.Stream = stream;
    // Whole milliseconds, rounded down: 66150 frames at 44100 Hz give 66150000 / 44100 = 1500.
    // Dividing first would lose the part below a second.
    s.LengthMs = static_cast<uint32_t>(data.Format.Frames * 1000 / data.Format.SampleRate);
    s.MinDistance = 1.0f;
    s.MaxDistance = 10000.0f;
    sound = SoundHandle{index, s.Generation};
    return SoundResult::Ok;
}

SoundResult SoundMixer::ReleaseSound(SoundHandle sound)
{
    if (!FindSound(sound))
        return SoundResult::InvalidHandle;
    // Voices refer to their sound by bare index, so one left running would point at whatever sound
    // takes the slot next. They are freed first, while the output still has the sound.
    for (uint32_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].Used && voices_[i].Sound == sound.Index)
            FreeVoice(i);
    output_->ReleaseSound(sound.Index);
    SoundSlot& s = sounds_[sound.Index];
    s.Used = false;
    ++s.Generation;
    return SoundResult::Ok;
}

SoundResult SoundMixer::GetOpenState(SoundHandle sound, SoundOpenState& state)
{
    state = SoundOpenState::Error;
    SoundSlot* s = FindSound(sound);
    if (!s)
        return SoundResult::InvalidHandle;
    state = SoundOpenState::Ready;
    // Only a stream can report Playing; a sound decoded whole stays Ready while it plays. Retire
    // frees a voice that has just ended, so this query can make a channel handle stale.
    if (s->Stream)
        for (uint32_t i = 0; i < voices_.size(); ++i)
            if (voices_[i].Used && voices_[i].Sound == sound.Index && !Retire(i))
                state = SoundOpenState::Playing;
    return SoundResult::Ok;
}

SoundResult SoundMixer::GetMode(SoundHandle sound, SoundMode& mode, bool& isStream)
{
    SoundSlot* s = FindSound(sound);
    if (!s)
        return SoundResult::InvalidHandle;
    mode = s->Mode;
    isStream = s->Stream;
    return SoundResult::Ok;
}

SoundResult SoundMixer::GetLength(SoundHandle sound, uint32_t& milliseconds)
{
    SoundSlot* s = FindSound(sound);
    if (!s)
        return SoundResult::InvalidHandle;
    milliseconds = s->LengthMs;
    return SoundResult::Ok;
}

SoundResult SoundMixer::Set3DMinMaxDistance(SoundHandle sound, float minDistance, float maxDistance)
{
    SoundSlot* s = FindSound(sound);
    if (!s)
        return SoundResult::InvalidHandle;
    // The negated comparisons also reject NaN, which compares false. Equal distances pass. Voices
    // already playing keep the values they copied when they started.
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance))
        return SoundResult::InvalidParam;
    s->MinDistance = minDistance;
    s->MaxDistance = maxDistance;
    return SoundResult::Ok;
}

SoundResult SoundMixer::Get3DMinMaxDistance(SoundHandle sound, float& minDistance, float& maxDistance)
{
    SoundSlot* s = FindSound(sound);
    if (!s)
        return SoundResult::InvalidHandle;
    minDistance = s->MinDistance;
    maxDistance = s->MaxDistance;
    return SoundResult::Ok;
}

SoundResult SoundMixer::PlaySound(SoundHandle sound, ChannelGroupHandle group, bool paused, ChannelHandle& channel)
{
    channel = ChannelHandle{};
    if (!initialised_)
        return SoundResult::NotInitialised;
    SoundSlot* s = FindSound(sound);
    if (!s)
        return SoundResult::InvalidHandle;
    uint32_t groupIndex = kMaster;
    if (!group.IsEmpty())
    {
        // A stale group is an error; only an empty handle selects the master.
        if (!FindGroup(group))
            return SoundResult::InvalidHandle;
        groupIndex = group.Index;
    }
    uint32_t index = 0;
    // Takes the first voice that is unused or whose sound has ended, freeing the latter on the
    // spot. No playing voice is stolen: when all are busy the loop runs to the end and the call
    // fails.
    for (; index < voices_.size(); ++index)
        if (!voices_[index].Used || Retire(index))
            break;
    if (index == voices_.size())
        return SoundResult::NoFreeChannel;

    // A reused slot still holds the last channel's values, so they are reset here. Generation is
    // left alone, because FreeVoice moved it on when the slot was given up.
    VoiceSlot& v = voices_[index];
    v.Used = true;
    v.Sound = sound.Index;
    v.Group = groupIndex;
    v.Paused = paused;
    v.Mute = false;
    v.Volume = 1.0f;
    v.Position = SoundVector{};
    v.Velocity = SoundVector{};
    v.MinDistance = s->MinDistance;
    v.MaxDistance = s->MaxDistance;
    const bool loop = (s->Mode & kSoundLoopNormal) != 0;
    // Settings reads v, so the slot must be filled before this call. Gain and pause go along with
    // the start, so a voice under a paused or muted group carries that state from the outset.
    if (!output_->StartVoice(index, sound.Index, loop, 0, Settings(v)))
    {
        // The output gets StopVoice here too, for a voice whose start it refused.
        FreeVoice(index);
        return SoundResult::OutputFailed;
    }
    channel = ChannelHandle{index, v.Generation};
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelStop(ChannelHandle channel)
{
    if (!FindVoice(channel))
        return SoundResult::InvalidHandle;
    FreeVoice(channel.Index);
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelIsPlaying(ChannelHandle channel, bool& playing)
{
    // FindVoice retires an ended voice, so an ended sound gives false together with InvalidHandle,
    // and true means the handle is live.
    playing = FindVoice(channel) != nullptr;
    return playing ? SoundResult::Ok : SoundResult::InvalidHandle;
}

SoundResult SoundMixer::ChannelSetPaused(ChannelHandle channel, bool paused)
{
    VoiceSlot* v = FindVoice(channel);
    if (!v)
        return SoundResult::InvalidHandle;
    v->Paused = paused;
    Apply(channel.Index);
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelGetPaused(ChannelHandle channel, bool& paused)
{
    VoiceSlot* v = FindVoice(channel);
    if (!v)
        return SoundResult::InvalidHandle;
    // The channel's own flag; a pause on a group above it is not reported.
    paused = v->Paused;
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelSetPosition(ChannelHandle channel, uint32_t milliseconds)
{
    VoiceSlot* v = FindVoice(channel);
    if (!v)
        return SoundResult::InvalidHandle;
    // The end itself is out of range: a sound of 1500 ms accepts 0 to 1499, and one whose length
    // rounds down to 0 accepts no position.
    if (milliseconds >= sounds_[v->Sound].LengthMs)
        return SoundResult::InvalidParam;
    output_->SeekVoice(channel.Index, milliseconds);
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelGetPosition(ChannelHandle channel, uint32_t& milliseconds)
{
    VoiceSlot* v = FindVoice(channel);
    if (!v)
        return SoundResult::InvalidHandle;
    milliseconds = output_->VoicePosition(channel.Index);
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelSetVolume(ChannelHandle channel, float volume)
{
    VoiceSlot* v = FindVoice(channel);
    if (!v)
        return SoundResult::InvalidHandle;
    // Negative values and NaN become 0, as neither is greater than 0. There is no upper limit.
    v->Volume = volume > 0.0f ? volume : 0.0f;
    Apply(channel.Index);
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelGetVolume(ChannelHandle channel, float& volume)
{
    VoiceSlot* v = FindVoice(channel);
    if (!v)
        return SoundResult::InvalidHandle;
    volume = v->Volume;
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelSetMute(ChannelHandle channel, bool mute)
{
    VoiceSlot* v = FindVoice(channel);
    if (!v)
        return SoundResult::InvalidHandle;
    v->Mute = mute;
    Apply(channel.Index);
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelGetMute(ChannelHandle channel, bool& mute)
{
    VoiceSlot* v = FindVoice(channel);
    if (!v)
        return SoundResult::InvalidHandle;
    mute = v->Mute;
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelSet3DAttributes(ChannelHandle channel, const SoundVector* position,
                                               const SoundVector* velocity)
{
    VoiceSlot* v = FindVoice(channel);
    if (!v)
        return SoundResult::InvalidHandle;
    if (position)
        v->Position = *position;
    if (velocity)
        v->Velocity = *velocity;
    Apply(channel.Index);
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelGetCurrentSound(ChannelHandle channel, SoundHandle& sound)
{
    sound = SoundHandle{};
    VoiceSlot* v = FindVoice(channel);
    if (!v)
        return SoundResult::InvalidHandle;
    // The index names a used slot, because ReleaseSound frees a sound's voices before it gives up
    // the slot.
    sound = SoundHandle{v->Sound, sounds_[v->Sound].Generation};
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelSetGroup(ChannelHandle channel, ChannelGroupHandle group)
{
    VoiceSlot* v = FindVoice(channel);
    if (!v)
        return SoundResult::InvalidHandle;
    // The group is checked before v changes, so a stale one leaves the channel where it was.
    if (group.IsEmpty())
        v->Group = kMaster;
    else if (FindGroup(group))
        v->Group = group.Index;
    else
        return SoundResult::InvalidHandle;
    Apply(channel.Index);
    return SoundResult::Ok;
}

SoundResult SoundMixer::ChannelGetGroup(ChannelHandle channel, ChannelGroupHandle& group)
{
    group = ChannelGroupHandle{};
    VoiceSlot* v = FindVoice(channel);
    if (!v)
        return SoundResult::InvalidHandle;
    group = ChannelGroupHandle{v->Group, groups_[v->Group].Generation};
    return SoundResult::Ok;
}

SoundResult SoundMixer::CreateChannelGroup(std::string_view name, ChannelGroupHandle& group)
{
    group = ChannelGroupHandle{};
    if (!initialised_)
        return SoundResult::NotInitialised;
    const uint32_t index = TakeSlot(groups_);
    // Fields are set anew because a released group leaves its old name, volume and pauses in the
    // slot. No voice can be in the group yet, so nothing has to be applied.
    GroupSlot& g = groups_[index];
    g.Used = true;
    g.Name = std::string(name);
    g.Parent = kMaster;
    g.Volume = 1.0f;
    g.Mute = false;
    g.PauseBits = 0;
    group = ChannelGroupHandle{index, g.Generation};
    return SoundResult::Ok;
}

SoundResult SoundMixer::GetMasterChannelGroup(ChannelGroupHandle& group)
{
    group = ChannelGroupHandle{};
    if (!initialised_)
        return SoundResult::NotInitialised;
    group = ChannelGroupHandle{kMaster, groups_[kMaster].Generation};
    return SoundResult::Ok;
}

SoundResult SoundMixer::GroupAddGroup(ChannelGroupHandle parent, ChannelGroupHandle child)
{
    if (!FindGroup(parent) || !FindGroup(child))
        return SoundResult::InvalidHandle;
    // The master stays the root, and no group may hang below itself.
    if (child.Index == kMaster || IsBelow(parent.Index, child.Index))
        return SoundResult::InvalidParam;
    // IsBelow counts a group as below itself, so parent equal to child has been refused too. With
    // B under A, moving A under B is refused because the walk up from B meets A. Such a link would
    // close the parent chain into a ring, and the loops in IsBelow and Settings would not end.
    groups_[child.Index].Parent = parent.Index;
    ApplyAll();
    return SoundResult::Ok;
}

SoundResult SoundMixer::ReleaseChannelGroup(ChannelGroupHandle group)
{
    if (!FindGroup(group))
        return SoundResult::InvalidHandle;
    if (group.Index == kMaster)
        return SoundResult::InvalidParam;
    // Children and voices hold the group's bare index, so they are moved before the slot is freed;
    // otherwise they would follow whichever group takes it next.
    for (GroupSlot& g : groups_)
        if (g.Used && g.Parent == group.Index)
            g.Parent = kMaster;
    for (VoiceSlot& v : voices_)
        if (v.Used && v.Group == group.Index)
            v.Group = kMaster;
    GroupSlot& g = groups_[group.Index];
    g.Used = false;
    ++g.Generation;
    // The moved voices lose the released group's volume, mute and pause, so they may grow louder
    // or resume here.
    ApplyAll();
    return SoundResult::Ok;
}

SoundResult SoundMixer::GroupSetPaused(ChannelGroupHandle group, bool paused, PauseReason reason)
{
    GroupSlot* g = FindGroup(group);
    if (!g)
        return SoundResult::InvalidHandle;
    const uint32_t bit = static_cast<uint32_t>(reason);
    // Each reason owns one bit. Paused for Game (1) and WindowFocus (2) the group holds 3; ending
    // the game's pause leaves 3 & ~1 = 2, so it stays paused.
    g->PauseBits = paused ? (g->PauseBits | bit) : (g->PauseBits & ~bit);
    ApplyAll();
    return SoundResult::Ok;
}

SoundResult SoundMixer::GroupGetPaused(ChannelGroupHandle group, bool& paused)
{
    GroupSlot* g = FindGroup(group);
    if (!g)
        return SoundResult::InvalidHandle;
    // Covers this group's own flags; a paused parent is not reported.
    paused = g->PauseBits != 0;
    return SoundResult::Ok;
}

SoundResult SoundMixer::GroupGetPausedFor(ChannelGroupHandle group, PauseReason reason, bool& paused)
{
    GroupSlot* g = FindGroup(group);
    if (!g)
        return SoundResult::InvalidHandle;
    paused = (g->PauseBits & static_cast<uint32_t>(reason)) != 0;
    return SoundResult::Ok;
}

SoundResult SoundMixer::GroupSetMute(ChannelGroupHandle group, bool mute)
{
    GroupSlot* g = FindGroup(group);
    if (!g)
        return SoundResult::InvalidHandle;
    g->Mute = mute;
    ApplyAll();
    return SoundResult::Ok;
}

SoundResult SoundMixer::GroupGetMute(ChannelGroupHandle group, bool& mute)
{
    GroupSlot* g = FindGroup(group);
    if (!g)
        return SoundResult::InvalidHandle;
    mute = g->Mute;
    return SoundResult::Ok;
}

SoundResult SoundMixer::GroupSetVolume(ChannelGroupHandle group, float volume)
{
    GroupSlot* g = FindGroup(group);
    if (!g)
        return SoundResult::InvalidHandle;
    g->Volume = volume > 0.0f ? volume : 0.0f;
    ApplyAll();
    return SoundResult::Ok;
}

SoundResult SoundMixer::GroupGetVolume(ChannelGroupHandle group, float& volume)
{
    GroupSlot* g = FindGroup(group);
    if (!g)
        return SoundResult::InvalidHandle;
    volume = g->Volume;
    return SoundResult::Ok;
}

SoundResult SoundMixer::GroupStop(ChannelGroupHandle group)
{
    if (!FindGroup(group))
        return SoundResult::InvalidHandle;
    // IsBelow includes the group itself, so its own voices stop along with those further down. On
    // the master this stops every voice.
    for (uint32_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].Used && IsBelow(voices_[i].Group, group.Index))
            FreeVoice(i);
    return SoundResult::Ok;
}

SoundResult SoundMixer::GroupGetName(ChannelGroupHandle group, std::string& name)
{
    GroupSlot* g = FindGroup(group);
    if (!g)
        return SoundResult::InvalidHandle;
    name = g->Name;
    return SoundResult::Ok;
}

SoundMixer::SoundSlot* SoundMixer::FindSound(SoundHandle h)
{
    return Resolve(sounds_, h);
}

// Resolves a channel and also asks the output whether its sound has ended, so a handle can go
// stale in a channel call, even in a getter. The ended voice is freed here, and null is returned
// although the handle matched.
SoundMixer::VoiceSlot* SoundMixer::FindVoice(ChannelHandle h)
{
    VoiceSlot* v = Resolve(voices_, h);
    if (v && Retire(h.Index))
        return nullptr;
    return v;
}

SoundMixer::GroupSlot* SoundMixer::FindGroup(ChannelGroupHandle h)
{
    return Resolve(groups_, h);
}

// Frees the voice if the output says its sound has ended, and tells whether it did. Call it for a
// used voice only; a true result means the slot is free and its handle stale.
bool SoundMixer::Retire(uint32_t voice)
{
    if (!output_->VoiceEnded(voice))
        return false;
    FreeVoice(voice);
    return true;
}

// The one place where a voice is given up, whether it was stopped, ended by itself or failed to
// start. Raising the generation is what makes the channel's handles stale.
void SoundMixer::FreeVoice(uint32_t voice)
{
    output_->StopVoice(voice);
    VoiceSlot& v = voices_[voice];
    v.Used = false;
    ++v.Generation;
}

// Walks up the parent links from group and tells whether ancestor is met, the group itself
// included. The walk ends at kNoGroup, the parent the master must have.
bool SoundMixer::IsBelow(uint32_t group, uint32_t ancestor) const
{
    for (uint32_t g = group; g != kNoGroup; g = groups_[g].Parent)
        if (g == ancestor)
            return true;
    return false;
}

// Combines a voice with the groups above it. A channel at 0.5 in a group at 0.8 under a master at
// 0.5 gets a gain of 0.5 x 0.8 x 0.5 = 0.2. The slots keep their own values, so undoing a mute or
// pause restores the earlier level.
VoiceSettings SoundMixer::Settings(const VoiceSlot& v) const
{
    VoiceSettings s;
    const SoundSlot& sound = sounds_[v.Sound];
    float gain = v.Mute ? 0.0f : v.Volume;
    bool paused = v.Paused;
    for (uint32_t g = v.Group; g != kNoGroup; g = groups_[g].Parent)
    {
        const GroupSlot& group = groups_[g];
        // A mute does not end the walk: the gain stays 0 through the later products, but pause
        // flags further up still have to be gathered.
        gain = group.Mute ? 0.0f : gain * group.Volume;
        paused = paused || group.PauseBits != 0;
    }
    s.Gain = gain;
    s.Paused = paused;
    s.Positional = (sound.Mode & kSound3D) != 0;
    s.Position = v.Position;
    s.Velocity = v.Velocity;
    s.MinDistance = v.MinDistance;
    s.MaxDistance = v.MaxDistance;
    return s;
}

// A change to a group can reach voices several levels down, so each used voice is recomputed
// without searching for those affected.
void SoundMixer::ApplyAll()
{
    for (uint32_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].Used)
            Apply(i);
}

void SoundMixer::Apply(uint32_t voice)
{
    // Recomputed in full from the slots on each call, so there is no cached level that could fall
    // out of step.
    output_->ApplyVoice(voice, Settings(voices_[voice]));
}

}  // namespace platform
