#pragma once

// A subscriber of an event key: something that can be called with an event, copied onto the
// heap, and compared with another subscriber so that one target is stored only once.
template <typename R, typename Arg>
class Callback
{
public:
    virtual ~Callback() = default;
    virtual R Invoke(Arg arg) const = 0;
    // A heap copy of the same class and target; the caller owns it.
    virtual Callback* Clone() const = 0;
    // Same class and same target.
    virtual bool Equals(const Callback& other) const = 0;
};

class EventType;
using EventCallback = Callback<void, const EventType&>;

// A heap cell that a component keeps for one subscription: it owns one heap callback and is
// freed with DestroyCallbackCell when the component goes or subscribes anew.
struct CallbackCell
{
    EventCallback* Callback = nullptr;
};

// Frees the callback the cell holds and then the cell, and nulls the caller's pointer. A null
// cell is left alone.
inline void DestroyCallbackCell(CallbackCell*& cell)
{
    if (!cell)
        return;
    delete cell->Callback;
    cell->Callback = nullptr;
    delete cell;
    cell = nullptr;
}
