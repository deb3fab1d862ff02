#pragma once
// Bytes of heap the program has allocated and not freed: the allocator's own statistics
// (glibc's, or the address sanitizer's when it replaces the allocator).

#include <cstddef>

namespace qwtest
{

size_t HeapInUse();
// Bytes of the process's own memory resident in RAM, without pages of mapped files such as the
// libraries' code (/proc/self/statm), 0 where unknown: it also counts pages the allocator keeps
// after they were freed.
size_t ResidentBytes();

// True when the tests were built with the address sanitizer: long runs take fewer steps there.
constexpr bool UnderAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace qwtest
