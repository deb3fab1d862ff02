#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// A growable array whose elements never move. Elements live in fixed blocks of ChunkSize; a new
// block is added when the last one is full, and the blocks themselves stay where they are, so
// a pointer or reference to an element stays valid until the element is destroyed by clear().
// Indexing is constant time. This is what keeps GameObject records and pooled components at
// fixed addresses however many a scene creates.
template <typename T, size_t ChunkSize = 1024>
class StablePool
{
public:
    StablePool() = default;
    StablePool(const StablePool&) = delete;
    StablePool& operator=(const StablePool&) = delete;
    ~StablePool()
    {
        clear();
        for (Block* block : Blocks)
            delete block;
    }

    size_t size() const { return Count; }
    bool empty() const { return Count == 0; }

    T& operator[](size_t i) { return *Slot(i); }
    const T& operator[](size_t i) const { return *Slot(i); }
    T& back() { return *Slot(Count - 1); }

    // Only the table of blocks is reserved: elements never move, so there is nothing else to keep.
    void reserve(size_t n) { Blocks.reserve((n + ChunkSize - 1) / ChunkSize); }

    template <typename... Args>
    T& emplace_back(Args&&... args)
    {
        if (Count == Blocks.size() * ChunkSize)
            Blocks.push_back(new Block);
        T* slot = Slot(Count);
        ::new (static_cast<void*>(slot)) T(std::forward<Args>(args)...);
        ++Count;
        return *slot;
    }

    // Destroys every element, last first. The blocks are kept for the next scene.
    void clear()
    {
        while (Count > 0)
        {
            --Count;
            std::destroy_at(Slot(Count));
        }
    }

    template <typename Owner, typename Value>
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator(Owner* pool, size_t i) : Pool(pool), I(i) {}
        reference operator*() const { return (*Pool)[I]; }
        pointer operator->() const { return &(*Pool)[I]; }
        Iterator& operator++() { ++I; return *this; }
        bool operator==(const Iterator& o) const { return I == o.I; }
        bool operator!=(const Iterator& o) const { return I != o.I; }

    private:
        Owner* Pool;
        size_t I;
    };

    auto begin() { return Iterator<StablePool, T>(this, 0); }
    auto end() { return Iterator<StablePool, T>(this, Count); }
    auto begin() const { return Iterator<const StablePool, const T>(this, 0); }
    auto end() const { return Iterator<const StablePool, const T>(this, Count); }

private:
    struct Block
    {
        alignas(T) unsigned char Bytes[sizeof(T) * ChunkSize];
    };

    T* Slot(size_t i) const
    {
        return std::launder(reinterpret_cast<T*>(Blocks[i / ChunkSize]->Bytes) + (i % ChunkSize));
    }

    std::vector<Block*> Blocks;
    size_t Count = 0;
};
