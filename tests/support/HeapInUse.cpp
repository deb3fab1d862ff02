#include "tests/support/HeapInUse.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define QW_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QW_TEST_ASAN 1
#endif
#endif

#ifdef QW_TEST_ASAN
// The sanitizer runtime's own statistics (declared here: not every compiler ships the header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace qwtest
{

size_t HeapInUse()
{
#ifdef QW_TEST_ASAN
    // The sanitizer's allocator takes the place of glibc's, whose statistics then say nothing.
    return __sanitizer_get_current_allocated_bytes();
#else
    // Chunks in use in the arena plus the large blocks glibc maps on their own.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

size_t ResidentBytes()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    unsigned long size = 0, resident = 0, shared = 0;
    const bool read = std::fscanf(file, "%lu %lu %lu", &size, &resident, &shared) == 3 && resident >= shared;
    std::fclose(file);
    return read ? size_t(resident - shared) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace qwtest
