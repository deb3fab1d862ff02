#pragma once
// Random draws for the main menu's backdrop (its tiles draw where their passengers go): a fixed
// spread of values, so a run meets every case the tile manager has.

#include <cstdint>
#include <vector>

namespace qwtest
{

inline std::vector<int> MenuDraws(int count)
{
    std::vector<int> draws;
    uint32_t state = 12345u;
    for (int i = 0; i < count; ++i)
    {
        state = state * 1103515245u + 12345u;
        draws.push_back(int((state >> 16) & 0x7fff));
    }
    return draws;
}

} // namespace qwtest
