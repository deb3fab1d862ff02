#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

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

// At run time a null name hashes like the empty one. (The test is kept out of constant
// evaluation: comparing a global's address with null is not a constant expression under the
// address sanitizer's instrumentation.)
constexpr uint32_t HashName(const char* name)
{
    if (std::is_constant_evaluated())
        return HashName(std::string_view(name));
    return name ? HashName(std::string_view(name)) : 2166136261u;
}
