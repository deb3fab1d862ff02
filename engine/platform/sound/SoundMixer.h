/*
 * Turns calls on sound, channel and group handles into commands for an owned SoundOutput, which
 * knows only slot numbers. The state sits in three vectors of slots: a voice names its sound and
 * its group by index, and a group names its parent the same way, so what a voice plays like
 * depends on the whole chain above it. Settings condenses that chain into the one gain and one
 * pause flag an output accepts. Failures come back as SoundResult, values through reference
 * parameters.
 */
#pragma once
// The sound library's semantics over any SoundOutput: handle pools with generations, the group
// tree with per-reason pauses, effective levels, sound loading, the voice cap. The outputs only
// play what this computes, so every back end behaves alike.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sound/SoundLibrary.h"
#include "engine/platform/sound/SoundOutput.h"

namespace platform
{

class SoundMixer final : public SoundLibrary
{
public:
    // With fallBackToNull, an output that cannot open is replaced by the null output.
    SoundMixer(std::unique_ptr<SoundOutput> output, bool fallBackToNull);
    ~SoundMixer() override;

    // The mixer keeps ownership, so the reference dies with it. Starting or stopping a voice
    // directly on the output leaves its VoiceSlot out of step.
    SoundOutput& Output() { return *output_; }

    SoundResult Init(int maxChannels) override;
    SoundResult Close() override;
    SoundResult Update() override;
    SoundResult Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) override;
    SoundResult Set3DListenerAttributes(int listener, const SoundVector* position, const SoundVector* velocity,
                                        const SoundVector* forward, const SoundVector* up) override;
    bool IsSilent() const override;
    const char* OutputName() const override;
    // Counts slots whether used or not, so it tells the capacity and not how many channels play.
    // It is 0 while voices_ is still empty.
    int ChannelCount() const override { return static_cast<int>(voices_.size()); }

    SoundResult CreateSound(std::string_view path, SoundMode mode, SoundHandle& sound) override;
    SoundResult CreateStream(std::string_view path, SoundMode mode, SoundHandle& sound) override;
    SoundResult ReleaseSound(SoundHandle sound) override;
    SoundResult GetOpenState(SoundHandle sound, SoundOpenState& state) override;
    SoundResult GetMode(SoundHandle sound, SoundMode& mode, bool& isStream) override;
    SoundResult GetLength(SoundHandle sound, uint32_t& milliseconds) override;
    SoundResult Set3DMinMaxDistance(SoundHandle sound, float minDistance, float maxDistance) override;
    SoundResult Get3DMinMaxDistance(SoundHandle sound, float& minDistance, float& maxDistance) override;
    SoundResult PlaySound(SoundHandle sound, ChannelGroupHandle group, bool paused, ChannelHandle& channel) override;

    SoundResult ChannelStop(ChannelHandle channel) override;
    SoundResult ChannelIsPlaying(ChannelHandle channel, bool& playing) override;
    SoundResult ChannelSetPaused(ChannelHandle channel, bool paused) override;
    SoundResult ChannelGetPaused(ChannelHandle channel, bool& paused) override;
    SoundResult ChannelSetPosition(ChannelHandle channel, uint32_t milliseconds) override;
    SoundResult ChannelGetPosition(ChannelHandle channel, uint32_t& milliseconds) override;
    SoundResult ChannelSetVolume(ChannelHandle channel, float volume) override;
    SoundResult ChannelGetVolume(ChannelHandle channel, float& volume) override;
    SoundResult ChannelSetMute(ChannelHandle channel, bool mute) override;
    SoundResult ChannelGetMute(ChannelHandle channel, bool& mute) override;
    SoundResult ChannelSet3DAttributes(ChannelHandle channel, const SoundVector* position,
                                       const SoundVector* velocity) override;
    SoundResult ChannelGetCurrentSound(ChannelHandle channel, SoundHandle& sound) override;
    SoundResult ChannelSetGroup(ChannelHandle channel, ChannelGroupHandle group) override;
    SoundResult ChannelGetGroup(ChannelHandle channel, ChannelGroupHandle& group) override;

    SoundResult CreateChannelGroup(std::string_view name, ChannelGroupHandle& group) override;
    SoundResult GetMasterChannelGroup(ChannelGroupHandle& group) override;
    SoundResult GroupAddGroup(ChannelGroupHandle parent, ChannelGroupHandle child) override;
    SoundResult ReleaseChannelGroup(ChannelGroupHandle group) override;
    SoundResult GroupSetPaused(ChannelGroupHandle group, bool paused, PauseReason reason) override;
    SoundResult GroupGetPaused(ChannelGroupHandle group, bool& paused) override;
    SoundResult GroupGetPausedFor(ChannelGroupHandle group, PauseReason reason, bool& paused) override;
    SoundResult GroupSetMute(ChannelGroupHandle group, bool mute) override;
    SoundResult GroupGetMute(ChannelGroupHandle group, bool& mute) override;
    SoundResult GroupSetVolume(ChannelGroupHandle group, float volume) override;
    SoundResult GroupGetVolume(ChannelGroupHandle group, float& volume) override;
    SoundResult GroupStop(ChannelGroupHandle group) override;
    SoundResult GroupGetName(ChannelGroupHandle group, std::string& name) override;

private:
    // Marks a group without a parent, which gives a walk up the tree a value to stop at.
    static constexpr uint32_t kNoGroup = 0xffffffffu;
    // Index of the root in groups_. A fresh VoiceSlot points here by default, so slot 0 must be
    // the master before any voice looks up its group.
    static constexpr uint32_t kMaster = 0;

    struct SoundSlot
    {
        bool Used = false;
        // A slot number alone cannot tell a new owner from the previous one; the generation can,
        // as long as it changes between owners. Starting at 1 means generation 0 matches no fresh
        // slot.
        uint32_t Generation = 1;
        SoundMode Mode = kSoundDefault;
        bool Stream = false;
        uint32_t LengthMs = 0;
        float MinDistance = 1.0f;
        float MaxDistance = 10000.0f;
    };
    // The index of a VoiceSlot is the voice number the output sees, so it must stay within 0 ..
    // MaxVoices()-1. Paused, Mute and Volume are the channel's own values, before its groups are
    // taken into account.
    struct VoiceSlot
    {
        bool Used = false;
        uint32_t Generation = 1;
        // A bare index without a generation, so the voice has to be stopped before that sound slot
        // gets a new owner.
        uint32_t Sound = 0;
        uint32_t Group = kMaster;
        bool Paused = false;
        bool Mute = false;
        float Volume = 1.0f;
        SoundVector Position;
        SoundVector Velocity;
        float MinDistance = 1.0f;
        float MaxDistance = 10000.0f;
    };
    struct GroupSlot
    {
        bool Used = false;
        uint32_t Generation = 1;
        std::string Name;
        // Only the upward link is stored: finding the children of a group means scanning groups_.
        // The links must never form a ring, or a walk to the root would not end.
        uint32_t Parent = kNoGroup;
        float Volume = 1.0f;
        bool Mute = false;
        // Bits instead of a flag let several reasons hold a pause together: with the value 3,
        // clearing bit 1 leaves 2, and the group is still paused.
        uint32_t PauseBits = 0;
    };

    SoundResult Create(std::string_view path, SoundMode mode, bool stream, SoundHandle& sound);
    // A pointer into a slot vector goes stale when that vector grows, so it should not be held
    // across a call that may add slots.
    SoundSlot* FindSound(SoundHandle h);
    // Retires the voice first when its sound has ended, so an ended channel is a stale one.
    VoiceSlot* FindVoice(ChannelHandle h);
    GroupSlot* FindGroup(ChannelGroupHandle h);
    bool Retire(uint32_t voice);
    void FreeVoice(uint32_t voice);
    bool IsBelow(uint32_t group, uint32_t ancestor) const;
    // VoiceSettings has no mute field, so a mute can reach the output only through Gain.
    VoiceSettings Settings(const VoiceSlot& v) const;
    void ApplyAll();
    void Apply(uint32_t voice);

    std::unique_ptr<SoundOutput> output_;
    bool fallBackToNull_;
    bool initialised_ = false;
    bool toldSilent_ = false;
    // Kept whole because SetListener takes the complete struct, while callers pass the four
    // vectors by separate pointers.
    ListenerSettings listener_;
    std::vector<SoundSlot> sounds_;
    std::vector<VoiceSlot> voices_;
    std::vector<GroupSlot> groups_;
};

}  // namespace platform
