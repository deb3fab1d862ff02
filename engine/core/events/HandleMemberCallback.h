#pragma once

#include "engine/core/events/Callback.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/CustomSystem.h"

// A subscriber that is a member function of a game component, reached through the component's
// handle: once the component is deleted the handle stops resolving and invoking does nothing.
//     Events.Subscribe(LevelEventType::Key(LEVEL_BEGIN),
//                      HandleMemberCallback<void, const EventType&, CompHandle<Me>, Me>(CompHandle<Me>(this), &Me::OnBegin));
template <typename R, typename Arg, typename HandleT, typename T>
class HandleMemberCallback final : public Callback<R, Arg>
{
public:
    using Member = R (T::*)(Arg);

    HandleMemberCallback(const HandleT& handle, Member member) : Handle(handle), Function(member) {}

    R Invoke(Arg arg) const override
    {
        T* target = Handle.Get();
        if (!target || !Function)
            return R();
        // The handler may remove its own component; it is freed only after the call returns.
        CustomSystem::BusyScope busy(CustomSystem::Instance());
        return (target->*Function)(arg);
    }

    Callback<R, Arg>* Clone() const override { return new HandleMemberCallback(*this); }

    bool Equals(const Callback<R, Arg>& other) const override
    {
        // The class is final, so this run-time check matches exactly the same instantiation.
        const auto* o = dynamic_cast<const HandleMemberCallback*>(&other);
        if (!o)
            return false;
        // Member-pointer equality compares the this-adjustment too.
        return Function == o->Function && Handle.Index == o->Handle.Index && Handle.Generation == o->Handle.Generation;
    }

    HandleT Handle;
    Member Function;
};

// The usual subscriber of a game component class T: one of its handlers of an event.
template <typename T>
using EventMemberCallback = HandleMemberCallback<void, const EventType&, CompHandle<T>, T>;

// A cell holding a new EventMemberCallback of component and handler, for the component to keep.
template <typename T>
CallbackCell* MakeCallbackCell(T* component, void (T::*handler)(const EventType&))
{
    return new CallbackCell{new EventMemberCallback<T>(CompHandle<T>(component), handler)};
}
