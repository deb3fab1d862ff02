#pragma once

#include <cstddef>

// Every heap allocation of the program is 16-byte aligned, so that the math types can be
// members of any heap object. The global operator new and delete (every form) are replaced to
// go through these two; in AddressSanitizer builds the sanitizer's own operators stay in place
// so that it keeps checking new/delete pairing, and they align to 16 bytes as well.
constexpr size_t HeapAlignment = 16;

// size bytes aligned to at least HeapAlignment (or to alignment when larger); null when memory
// is exhausted. A size of 0 gives a unique non-null block.
void* AlignedAllocate(size_t size, size_t alignment = HeapAlignment);
void AlignedFree(void* block);
