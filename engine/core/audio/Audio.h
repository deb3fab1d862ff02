#pragma once
// A sound source on a game object, or with IsListener the 3-D listener. It plays its clip on the
// main channel (looping clips in the "BGM" group, others in "EFFECTS"), other clips on a one-shot
// channel (always "EFFECTS"), and keeps 3-D sounds at its object's world position.
//
// Channels are handles into the sound library: once a sound has ended its channel answers every
// call with an error and does nothing, so the component never tests before calling. Removing the
// component does not stop its sounds; they end by themselves or when the scene unloads.
//
// The persistent fields (scene names in quotes) are plain members; files reach them through the
// field table, in its order, so every value read goes through its setter and its effects.

#include <cstdint>
#include <string>

#include "engine/core/audio/AudioClip.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/EngineComponent.h"
#include "engine/base/math/Vec3.h"
#include "engine/platform/sound/SoundLibrary.h"

class AudioSystem;

class Audio : public EngineComponent<Audio, AudioSystem, ComponentNames::Audio, ToInt(SystemIndex::Audio)>
{
public:
    // Owner, system, channels cleared, first update pending.
    void Init(int32_t owner, AudioSystem* system);

    void Update(float deltaTime);
    void Play();
    void PlayFrom(uint32_t milliseconds);
    void PlayOneShot(AudioClip clip);
    void Stop();
    bool IsPlaying();
    void SetClip(const std::string& name);
    void LoadClip(AudioClip& clip);
    void ApplySettings();

    // Field setters with their effects; the getters return what is stored.
    void SetIsListener(bool listener);
    void SetMute(bool mute);
    void SetPlayOnAwake(bool play) { PlayOnAwake = play; }
    void SetLoop(bool loop);
    void Set3DSound(bool sound3D);
    void SetVolume(float volume);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    bool GetIsListener() const { return IsListener; }
    bool GetMute() const { return Mute; }
    bool GetPlayOnAwake() const { return PlayOnAwake; }
    bool GetLoop() const { return Clip.Loop; }
    bool Get3DSound() const { return Clip.Sound3D; }
    float GetVolume() const { return Volume; }
    float GetMinDistance() const { return MinDistance; }
    float GetMaxDistance() const { return MaxDistance; }
    const std::string& GetClipName() const { return Clip.Name; }

    // The factory for type "Audio": AudioSystem::Add on the engine's audio system.
    static Component* Create(int32_t ownerIndex);
    // Enters the class in the ComponentRegistry; returns its type id.
    static uint32_t RegisterType();
    // "IsListener" to "MaxDistance", after "Active".
    static void BuildFields();

    // Fields ("Active" is the Entity's).
    bool IsListener = false;  // "IsListener"
    AudioClip Clip;           // "AudioClip" (its name), "Loop", "3DSound"
    bool Mute = false;        // "Mute"
    bool PlayOnAwake = false; // "PlayOnAwake"
    float Volume = 1.0f;      // "Volume", 0..1
    float MinDistance = 1.0f;     // "MinDistance"
    float MaxDistance = 10000.0f; // "MaxDistance"

    AudioSystem* System = nullptr;
    platform::SoundLibrary* Library = nullptr;
    platform::Channel MainChannel;
    platform::Channel OneShotChannel;
    platform::SoundResult LastPlayResult = platform::SoundResult::Ok;
    uint32_t PlayPosition = 0;  // milliseconds, while replaying with new settings
    bool FirstUpdate = true;

private:
    // Plays the clip's sound paused on a channel, in the group, and returns the channel; empty on failure.
    platform::Channel StartPaused(const AudioClip& clip, bool inMusicGroup);
    // A setter changed how the clip loads: forget the sound, and go on from the same place if it plays.
    void Reload();
    Vec3 WorldPosition() const;
};

// The pool element at index of the engine's audio system, or null (for CompHandle<Audio>).
Audio* ResolveComponentAt(const Audio*, int32_t index);
