#pragma once

#include <cstdint>

// The pool bookkeeping that stands first in every component. A component acts, is updated or
// is notified only while both Alive and Active are set.
struct Entity
{
    uint8_t Alive = 1;       // the pool slot is in use
    uint8_t Active = 0;      // the "Active" field of every component class
    int32_t Index = -1;      // position in its system's pool, -1 until placed
    int32_t Generation = 0;  // advanced each time the slot is given to a new component

    // Takes the slot for a new component: alive, active, placed at index, next generation.
    void Reuse(int32_t index)
    {
        Alive = 1;
        Active = 1;
        Index = index;
        ++Generation;
    }

    // Alive and Active cleared together, as a freed slot has them.
    void ClearFlags()
    {
        Alive = 0;
        Active = 0;
    }
};
