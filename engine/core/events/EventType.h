#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/HashName.h"

// Base of every event payload. An event owns its payload and deletes it through this.
class EventData
{
public:
    virtual ~EventData() = default;
};

// Base of every event: its class (the virtual table), a code within the class and an optional
// payload that the event owns. An event is owned by whoever created it, or by the bus once it
// has been queued.
class EventType
{
public:
    EventType() = default;
    explicit EventType(int32_t code, EventData* data = nullptr) : Code(code), Data(data) {}
    EventType(const EventType&) = delete;
    EventType& operator=(const EventType&) = delete;
    virtual ~EventType() { delete Data; }

    // False for a GlobalEvent, true for an EntityEvent.
    virtual bool IsEntityEvent() const = 0;
    // HashName of the event class's name.
    virtual uint32_t GetClassId() const = 0;

    void SetCode(const int32_t& code) { Code = code; }
    int32_t GetCode() const { return Code; }
    // Deletes the payload held before and keeps the new one.
    void SetData(EventData* data)
    {
        if (data == Data)
            return;
        delete Data;
        Data = data;
    }
    EventData* GetData() const { return Data; }
    bool HasCode(int32_t code) const { return Code == code; }
    bool IsCode(int32_t code) const { return Code == code; }
    bool DiffersFrom(int32_t code) const { return Code != code; }

    int32_t Code = 0;
    EventData* Data = nullptr;
};

// What a subscriber listens to: one code of one event class.
struct EventKey
{
    uint32_t ClassId = 0;
    int32_t Code = 0;

    constexpr bool operator==(const EventKey& o) const { return ClassId == o.ClassId && Code == o.Code; }
};

// FNV-1a of the class id's four bytes (least significant first) exclusive-or FNV-1a of the code's.
struct EventKeyHash
{
    static constexpr uint32_t HashWord(uint32_t word)
    {
        uint32_t hash = 2166136261u;
        for (int i = 0; i < 4; ++i)
        {
            hash ^= (word >> (8 * i)) & 0xFFu;
            hash *= 16777619u;
        }
        return hash;
    }
    size_t operator()(const EventKey& key) const
    {
        return HashWord(key.ClassId) ^ HashWord(static_cast<uint32_t>(key.Code));
    }
};

// The key of an event: {its class id, its code}.
inline EventKey KeyOf(const EventType& event)
{
    return EventKey{event.GetClassId(), event.GetCode()};
}

// Base of the global event classes, which travel on the global bus:
//     class LevelEventType : public GlobalEvent<LevelEventType, EventNames::LevelEventType> {...};
// The class id is HashName of the name, fixed at compile time, so keys can be built before main.
template <typename T, const char* Name>
class GlobalEvent : public EventType
{
public:
    static constexpr uint32_t ClassId = HashName(std::string_view(Name));
    static constexpr const char* ClassName = Name;

    using EventType::EventType;
    bool IsEntityEvent() const override { return false; }
    uint32_t GetClassId() const override { return ClassId; }

    static constexpr EventKey Key(int32_t code) { return EventKey{ClassId, code}; }
};

// Base of the entity event classes, which travel only through one object's Event component; the
// global bus ignores them.
template <typename T, const char* Name>
class EntityEvent : public EventType
{
public:
    static constexpr uint32_t ClassId = HashName(std::string_view(Name));
    static constexpr const char* ClassName = Name;

    using EventType::EventType;
    bool IsEntityEvent() const override { return true; }
    uint32_t GetClassId() const override { return ClassId; }

    static constexpr EventKey Key(int32_t code) { return EventKey{ClassId, code}; }
};

// The key of (event class id from a name, code), for code that only knows the name.
constexpr EventKey MakeEventKey(const char* className, int32_t code)
{
    return EventKey{HashName(className), code};
}
