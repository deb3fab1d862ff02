#pragma once

#include <cstdint>
#include <vector>

// Sorts entries by their 64-bit Key, keeping the order of equal keys: a radix sort, least
// significant digit first, 11 bits at a time, in time linear in the count. A digit that all
// entries share is skipped. spare and counts are scratch buffers the caller keeps.
template <typename T> void SortByKey(std::vector<T>& items, std::vector<T>& spare, std::vector<uint32_t>& counts)
{
    constexpr int DigitBits = 11;
    constexpr uint32_t Digits = 1u << DigitBits;
    if (items.empty())
        return;
    spare.resize(items.size());
    for (int shift = 0; shift < 64; shift += DigitBits)
    {
        counts.assign(Digits, 0);
        for (const T& e : items)
            ++counts[(e.Key >> shift) & (Digits - 1)];
        if (counts[(items[0].Key >> shift) & (Digits - 1)] == items.size())
            continue;
        uint32_t sum = 0;
        for (uint32_t& count : counts)
        {
            const uint32_t here = count;
            count = sum;
            sum += here;
        }
        for (const T& e : items)
            spare[counts[(e.Key >> shift) & (Digits - 1)]++] = e;
        items.swap(spare);
    }
}
