#pragma once
// The global event of level scripting: a code and, mostly, a payload whose Name listeners
// compare exactly with one of their text fields.

#include "engine/core/events/EventKeys.h"
#include "engine/core/events/EventNames.h"
#include "engine/core/events/EventType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

enum LevelEventCode : int32_t
{
    LEVEL_BEGIN = 1,        // the level is set up; no payload
    LEVEL_PAUSE = 2,        // Name "T" when pausing, "F" when resuming
    LEVEL_EVENT_START = 6,  // a scenario or other script element has started
    LEVEL_EVENT_UPDATE = 7, // a progress report, or a trigger volume entered or left
    LEVEL_EVENT_END = 8,    // a scenario or other script element has finished
};

// The payload: a copy of the name, and an optional plain-data object the data may own (only
// trigger-volume reports carry one: the other collider's handle).
class LevelEventData : public EventData
{
public:
    explicit LevelEventData(std::string name) : Name(std::move(name)) {}
    // A blob the data owns, released with it; plain data only, no destructor runs.
    template <typename T>
    LevelEventData(std::string name, const T& payload)
        : Name(std::move(name)), Payload(new T(payload)), OwnsPayload(true)
    {
        static_assert(std::is_trivially_destructible_v<T>);
        Release = [](void* p) { delete static_cast<T*>(p); };
    }
    ~LevelEventData() override
    {
        if (OwnsPayload && Payload && Release)
            Release(Payload);
    }
    LevelEventData(const LevelEventData&) = delete;
    LevelEventData& operator=(const LevelEventData&) = delete;

    template <typename T> const T* PayloadAs() const { return static_cast<const T*>(Payload); }

    std::string Name;
    void* Payload = nullptr;
    bool OwnsPayload = false;
    bool Reserved = false; // no raiser sets it

private:
    void (*Release)(void*) = nullptr;
};

class LevelEventType : public GlobalEvent<LevelEventType, EventNames::LevelEventType>
{
public:
    using GlobalEvent::GlobalEvent;

    // The payload as level data, or null when there is none.
    const LevelEventData* LevelData() const { return static_cast<const LevelEventData*>(GetData()); }

    // The prepared keys of codes 1 to 8.
    static constexpr const EventKey& KeyOf(int32_t code) { return LevelEventTypeKeys.Keys[code - 1]; }
    // One more key of this class, prepared like the others; its code is set by the code that uses it.
    static inline EventKey OwnedKey{ClassId, 0};
};

// The Name of a level event's payload, or null for an event without one.
inline const std::string* LevelEventName(const EventType& event)
{
    const auto* data = dynamic_cast<const LevelEventData*>(event.GetData());
    return data ? &data->Name : nullptr;
}

// Queues a level event with a name (no payload) on the engine's bus; it is delivered by a later
// event step.
void QueueLevelEvent(int32_t code, const std::string& name);
// Queues a LEVEL_BEGIN without data.
void QueueLevelBegin();
