#pragma once
// The packed "InternalStates" of the transform and renderer scenarios: byte 0 is the "IsOffset"
// flag, bytes 1 to 3 one ChannelState each. Undecided channels are decided at start; a channel
// preset to Changing or Unchanged is not decided again.

#include <cstdint>

enum class ChannelState : uint8_t
{
    Unchanged = 0,
    Changing = 1,
    Undecided = 2,
};

struct ChannelStates
{
    // IsOffset false, all three channels Undecided.
    static constexpr int32_t Default = 0x02020200;

    int32_t Packed = Default;

    bool IsOffset() const { return (Packed & 0xff) != 0; }
    void SetIsOffset(bool on) { Packed = (Packed & ~0xff) | (on ? 1 : 0); }
    // Channel 1 to 3.
    ChannelState Get(int channel) const { return static_cast<ChannelState>((Packed >> (8 * channel)) & 0xff); }
    void Set(int channel, ChannelState state)
    {
        const int shift = 8 * channel;
        Packed = static_cast<int32_t>((static_cast<uint32_t>(Packed) & ~(0xffu << shift)) |
                                      (static_cast<uint32_t>(state) << shift));
    }
    // Any non-zero state counts as changing while the values are applied.
    bool Applies(int channel) const { return Get(channel) != ChannelState::Unchanged; }
};
