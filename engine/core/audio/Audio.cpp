/*
 * Plays a component's clip and its one-shot sounds through two channel handles, or places the
 * listener. Each start takes the same path: LoadClip fetches the sound from the audio system if
 * the clip has none, IsReady must agree, StartPaused opens a paused channel, and the settings go
 * on before it is unpaused. Setters that affect loading go through Reload, which forgets the sound
 * so that this path runs again. Init must come first, since it supplies the System and Library
 * that the other methods use.
 */
#include "engine/core/audio/Audio.h"

#include <algorithm>

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/scene/FieldText.h"

namespace
{

const char kSoundFolder[] = "Assets\\Sounds\\";

platform::SoundVector ToSound(const Vec3& v)
{
    return {v.x, v.y, v.z};
}

bool ChannelPlaying(const platform::Channel& c)
{
    // Starts as false, so a call that fails without writing a result counts as not playing.
    bool playing = false;
    c.IsPlaying(playing);
    return playing;
}

}  // namespace

void Audio::Init(int32_t owner, AudioSystem* system)
{
    OwnerIndex = owner;
    TypeId = ClassTypeId;
    System = system;
    // Without a system the library stays null, and Update and the play methods return early on
    // that.
    Library = system ? system->Library() : nullptr;
    MainChannel = platform::Channel();
    OneShotChannel = platform::Channel();
    FirstUpdate = true;
}

void Audio::Update(float)
{
    if (!Library)
        return;
    const platform::SoundVector position = ToSound(WorldPosition());
    const platform::SoundVector still{};
    if (IsListener)
    {
        // The listener follows its object's position but never turns with it.
        const platform::SoundVector forward{0.0f, 0.0f, 1.0f};
        const platform::SoundVector up{0.0f, 1.0f, 0.0f};
        Library->Set3DListenerAttributes(0, &position, &still, &forward, &up);
        return;
    }
    // Waiting for the first update lets the fields be set after Init. The flag is used up even
    // when PlayOnAwake is false, so setting that later starts nothing. A listener returns above
    // and leaves the flag pending.
    if (FirstUpdate)
    {
        FirstUpdate = false;
        if (PlayOnAwake)
            Play();
    }
    // This follows the possible Play above, so a channel started in this update gets its position
    // at once.
    if (Clip.Sound3D)
    {
        MainChannel.Set3DAttributes(&position, &still);
        OneShotChannel.Set3DAttributes(&position, &still);
    }
}

void Audio::LoadClip(AudioClip& clip)
{
    if (clip.Name.empty() || !System)
        return;
    const platform::SoundMode mode = (Clip.Sound3D ? platform::kSound3D : platform::kSound2D) |
                                     (Clip.Loop ? platform::kSoundLoopNormal : platform::kSoundDefault);
    // Looping clips are opened as streams, others as plain sounds. The result is not checked here
    // because the handle tells it: if it stays empty, the clip gets no library and IsReady refuses
    // it.
    System->GetSound(kSoundFolder + clip.Name, mode, Clip.Loop, clip.Sound);
    clip.Library = clip.Sound.IsEmpty() ? nullptr : Library;
    // The cached sound is shared: the last component to load it sets its distances for all.
    if (Clip.Sound3D && !clip.Sound.IsEmpty())
        Library->Set3DMinMaxDistance(clip.Sound, MinDistance, MaxDistance);
}

platform::Channel Audio::StartPaused(const AudioClip& clip, bool inMusicGroup)
{
    platform::ChannelHandle handle;
    // The channel starts paused, so nothing is heard before it has its group, volume and mute
    // state.
    LastPlayResult = Library->PlaySound(clip.Sound, {}, true, handle);
    if (CheckAudioResult(LastPlayResult))
        return {};
    // Init takes Library from System, so the callers' check for a library covers System as well.
    const platform::ChannelGroup& group = inMusicGroup ? System->BgmGroup : System->EffectsGroup;
    Library->ChannelSetGroup(handle, group.Handle());
    return platform::Channel(Library, handle);
}

// Has three outcomes: a main channel that still holds a sound is rewound if it is running or
// resumed if it is paused, and otherwise the clip is started on a new channel.
void Audio::Play()
{
    if (IsListener || Clip.Name.empty() || !Library)
        return;
    platform::SoundHandle current;
    if (MainChannel.GetCurrentSound(current) == platform::SoundResult::Ok && !current.IsEmpty())
    {
        bool paused = false;
        MainChannel.GetPaused(paused);
        if (!paused)
        {
            MainChannel.SetPosition(0);
        }
        else
        {
            MainChannel.SetPaused(false);
            // A resume covers the one-shot channel too, not just the main one.
            OneShotChannel.SetPaused(false);
        }
        return;
    }
    if (Clip.Sound.IsEmpty())
        LoadClip(Clip);
    // A clip that is not ready is not queued; it keeps its sound, and a later call has to try
    // again.
    if (!Clip.IsReady())
        return;
    // The loop flag also chooses the group: looping clips go to the music group, others to the
    // effects group.
    platform::Channel channel = StartPaused(Clip, Clip.Loop);
    if (channel.IsEmpty())
        return;
    MainChannel = channel;
    // Settings go on before the sound is heard, so a muted source never clicks.
    ApplySettings();
    MainChannel.SetPaused(false);
}

// Unlike Play, this never reuses the current channel: it stops a playing one and starts anew, so
// 1500 begins 1.5 seconds into the clip.
void Audio::PlayFrom(uint32_t milliseconds)
{
    if (IsListener || Clip.Name.empty() || !Library)
        return;
    if (ChannelPlaying(MainChannel))
        MainChannel.Stop();
    if (Clip.Sound.IsEmpty())
        LoadClip(Clip);
    if (!Clip.IsReady())
        return;
    platform::Channel channel = StartPaused(Clip, Clip.Loop);
    if (channel.IsEmpty())
        return;
    MainChannel = channel;
    // The jump is made while the channel is paused, so the beginning of the clip is not heard.
    MainChannel.SetPosition(milliseconds);
    ApplySettings();
    MainChannel.SetPaused(false);
}

// The clip is a copy, so a sound loaded here does not reach the caller's clip; a repeated call
// finds it in the audio system's cache instead.
void Audio::PlayOneShot(AudioClip clip)
{
    if (IsListener || clip.Name.empty() || !Library)
        return;
    if (clip.Sound.IsEmpty())
        LoadClip(clip);
    if (!clip.IsReady())
        return;
    platform::Channel channel = StartPaused(clip, false);
    if (channel.IsEmpty())
        return;
    // The previous one-shot plays on; only its handle is let go.
    OneShotChannel = channel;
    ApplySettings();
    OneShotChannel.SetPaused(false);
}

void Audio::Stop()
{
    MainChannel.Stop();
    // This reaches just the latest one-shot, as PlayOneShot lets go of the handles of earlier
    // ones.
    OneShotChannel.Stop();
}

bool Audio::IsPlaying()
{
    if (IsListener)
        return false;
    return ChannelPlaying(MainChannel) || ChannelPlaying(OneShotChannel);
}

void Audio::ApplySettings()
{
    for (const platform::Channel* c : {&MainChannel, &OneShotChannel})
    {
        // Mute is sent apart from the volume, so unmuting brings back the stored Volume.
        c->SetMute(Mute);
        c->SetVolume(Volume);
    }
}

void Audio::SetClip(const std::string& name)
{
    // Setting the same name again leaves a playing clip undisturbed.
    if (name == Clip.Name)
        return;
    if (ChannelPlaying(MainChannel))
        MainChannel.Stop();
    Clip.Name = name;
    // Play loads a clip only when its sound is empty, so the old sound must go or it would play
    // under the new name. The new clip does not start by itself.
    Clip.Forget();
}

// Example: SetLoop(true) at 2500 ms forgets the sound, then PlayFrom(2500) stops the channel,
// loads the clip as a looping stream and goes on in the music group. When nothing plays, the new
// settings wait for the next load.
void Audio::Reload()
{
    Clip.Forget();
    if (!ChannelPlaying(MainChannel))
        return;
    // Zero is the fallback: if the position cannot be read, the clip restarts from its beginning.
    PlayPosition = 0;
    MainChannel.GetPosition(PlayPosition);
    PlayFrom(PlayPosition);
}

void Audio::SetLoop(bool loop)
{
    Clip.Loop = loop;
    Reload();
}

void Audio::Set3DSound(bool sound3D)
{
    Clip.Sound3D = sound3D;
    Reload();
}

void Audio::SetMinDistance(float distance)
{
    MinDistance = distance;
    // LoadClip is where the distances are handed to the library, so a change needs a reload even
    // though the cached sound itself stays the same.
    Reload();
}

void Audio::SetMaxDistance(float distance)
{
    MaxDistance = distance;
    Reload();
}

// Clamps to 0..1, so 1.5 is stored as 1 and -0.2 as 0.
void Audio::SetVolume(float volume)
{
    // Written so that a value that is not a number ends up silent rather than loud.
    Volume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
    ApplySettings();
}

void Audio::SetMute(bool mute)
{
    Mute = mute;
    ApplySettings();
}

void Audio::SetIsListener(bool listener)
{
    IsListener = listener;
    // Judged with the new value: a listener never counts as playing.
    if (IsPlaying())
        Stop();
}

Vec3 Audio::WorldPosition() const
{
    // The position comes through a replaceable function pointer; with none set, the source sits at
    // the origin.
    return AudioSystem::OwnerWorldPosition ? AudioSystem::OwnerWorldPosition(*this) : Vec3{};
}

Component* Audio::Create(int32_t ownerIndex)
{
    AudioSystem* system = AudioSystem::Instance();
    return system ? system->Add(ownerIndex) : nullptr;
}

uint32_t Audio::RegisterType()
{
    return RegisterWith(&Create);
}

// Each entry pairs a field's name with its text converters, getter and setter. Setting "Loop",
// "3DSound" or a distance while nothing plays just forgets the sound, so filling in the fields
// loads no audio.
void Audio::BuildFields()
{
    using namespace FieldText;
    using A = Audio;
    AddField(MakeFieldDescriptor<A>("IsListener", FieldKind::Bool, &BoolToText<A>, &BoolFromText<A>,
                                    &A::GetIsListener, &A::SetIsListener));
    AddField(MakeFieldDescriptor<A>("AudioClip", FieldKind::Plain, &StringToText<A>, &StringFromText<A>,
                                    &A::GetClipName, &A::SetClip));
    AddField(MakeFieldDescriptor<A>("Mute", FieldKind::Bool, &BoolToText<A>, &BoolFromText<A>, &A::GetMute,
                                    &A::SetMute));
    AddField(MakeFieldDescriptor<A>("PlayOnAwake", FieldKind::Bool, &BoolToText<A>, &BoolFromText<A>,
                                    &A::GetPlayOnAwake, &A::SetPlayOnAwake));
    AddField(MakeFieldDescriptor<A>("Loop", FieldKind::Bool, &BoolToText<A>, &BoolFromText<A>, &A::GetLoop,
                                    &A::SetLoop));
    AddField(MakeFieldDescriptor<A>("3DSound", FieldKind::Bool, &BoolToText<A>, &BoolFromText<A>, &A::Get3DSound,
                                    &A::Set3DSound));
    AddField(MakeFieldDescriptor<A>("Volume", FieldKind::Plain, &FloatToText<A>, &FloatByValueFromText<A>,
                                    &A::GetVolume, &A::SetVolume));
    AddField(MakeFieldDescriptor<A>("MinDistance", FieldKind::Plain, &FloatToText<A>, &FloatByValueFromText<A>,
                                    &A::GetMinDistance, &A::SetMinDistance));
    AddField(MakeFieldDescriptor<A>("MaxDistance", FieldKind::Plain, &FloatToText<A>, &FloatByValueFromText<A>,
                                    &A::GetMaxDistance, &A::SetMaxDistance));
}

Audio* ResolveComponentAt(const Audio*, int32_t index)
{
    AudioSystem* system = AudioSystem::Instance();
    return system ? system->GetAt(index) : nullptr;
}
