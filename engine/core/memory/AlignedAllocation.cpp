/*
 * Replaces the program's global new and delete, plain, array, nothrow and aligned, with versions
 * built on malloc and posix_memalign. The new forms go through AllocateOrThrow or AllocateOrNull
 * to AlignedAllocate, and the delete forms end in AlignedFree, so a block can be freed without
 * knowing which form made it. Under AddressSanitizer the replacements are left out, and only
 * AlignedAllocate and AlignedFree remain.
 */
#include "engine/core/memory/AlignedAllocation.h"

#include <cstddef>
#include <cstdlib>
#include <new>

void* AlignedAllocate(size_t size, size_t alignment)
{
    // Smaller requests are raised to the minimum; an alignment that reaches posix_memalign must be
    // a power of two and a multiple of the pointer size.
    if (alignment < HeapAlignment)
        alignment = HeapAlignment;
    // Where malloc's own alignment serves, it is the faster call.
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size == 0 ? 1 : size);
    void* block = nullptr;
    // A size of 0 asks for one byte, so a null result means failure and nothing else.
    if (posix_memalign(&block, alignment, size == 0 ? 1 : size) != 0)
        return nullptr;
    return block;
}

void AlignedFree(void* block)
{
    std::free(block);
}

#if defined(__SANITIZE_ADDRESS__)
#define QW_KEEP_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QW_KEEP_SANITIZER_ALLOCATOR 1
#endif
#endif

#if !defined(QW_KEEP_SANITIZER_ALLOCATOR)
namespace
{
// The throwing forms follow the standard: ask the new-handler for memory until it gives up.
void* AllocateOrThrow(size_t size, size_t alignment)
{
    for (;;)
    {
        if (void* block = AlignedAllocate(size, alignment))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        // The handler may free memory, install another handler or throw. When it returns, the
        // allocation is tried again, so a handler that can do no more has to throw, uninstall
        // itself or end the program.
        handler();
    }
}

void* AllocateOrNull(size_t size, size_t alignment) noexcept
{
    // This also catches what a new-handler throws, which would otherwise end the program at the
    // noexcept boundary.
    try
    {
        return AllocateOrThrow(size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}
} // namespace

void* operator new(size_t size) { return AllocateOrThrow(size, HeapAlignment); }
void* operator new[](size_t size) { return AllocateOrThrow(size, HeapAlignment); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, HeapAlignment); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, HeapAlignment); }
void* operator new(size_t size, std::align_val_t al) { return AllocateOrThrow(size, static_cast<size_t>(al)); }
void* operator new[](size_t size, std::align_val_t al) { return AllocateOrThrow(size, static_cast<size_t>(al)); }
void* operator new(size_t size, std::align_val_t al, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, static_cast<size_t>(al));
}
void* operator new[](size_t size, std::align_val_t al, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, static_cast<size_t>(al));
}

// The size and alignment arguments of the forms below are ignored, since free needs neither.
void operator delete(void* block) noexcept { AlignedFree(block); }
void operator delete[](void* block) noexcept { AlignedFree(block); }
void operator delete(void* block, size_t) noexcept { AlignedFree(block); }
void operator delete[](void* block, size_t) noexcept { AlignedFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { AlignedFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { AlignedFree(block); }
void operator delete(void* block, std::align_val_t) noexcept { AlignedFree(block); }
void operator delete[](void* block, std::align_val_t) noexcept { AlignedFree(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { AlignedFree(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { AlignedFree(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { AlignedFree(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { AlignedFree(block); }
#endif
