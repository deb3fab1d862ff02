#pragma once

#include <cstdint>
#include <string_view>

// 32-bit FNV-1a over the bytes of a name, without a terminating zero. Class ids, field ids,
// event-type ids, prefab ids and cache keys are all made this way, so the constants are fixed:
// offset basis 2166136261, prime 16777619. Usable at compile time on a class-name literal.
constexpr uint32_t HashName(std::string_view name)
{
    uint32_t hash = 2166136261u;
    for (const char c : name)
    {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

// A null name hashes like the empty one.
constexpr uint32_t HashName(const char* name)
{
    return name ? HashName(std::string_view(name)) : 2166136261u;
}
