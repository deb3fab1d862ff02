#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/events/Callback.h"
#include "engine/core/events/EventType.h"

// The subscribers of one key, in subscription order, each an owned clone.
//
// A delivery walks the list by position up to its current length, so a subscriber appended
// during the walk is called for the same event. Removal during a walk only marks the entry:
// it is still called if the walk reaches it, and the marked entries are taken out (keeping the
// others' order) when the outermost walk of this list ends. Walks nest: a handler may dispatch
// the same key again, and the inner walk must not free anything the outer one still stands on.
class CallbackList
{
public:
    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    CallbackList(CallbackList&& other) noexcept;
    CallbackList& operator=(CallbackList&& other) noexcept;
    ~CallbackList();

    // Appends a clone of callback unless an equal one is stored (and not being removed): false then.
    bool Add(const EventCallback& callback);
    // Removes the first stored callback equal to the argument: at once, or at the end of the
    // walk in progress. False when none is stored or its removal is already under way.
    bool Remove(const EventCallback& callback);
    // Calls every subscriber with the event, in order.
    void Walk(const EventType& event);

    // Subscribers stored, counting those whose removal waits for the end of a walk.
    int32_t Size() const { return static_cast<int32_t>(Entries.size()); }
    // Subscribers that will still be there once the walks in progress end.
    int32_t LiveCount() const;

private:
    struct Entry
    {
        EventCallback* Callback = nullptr;
        bool Removed = false;
    };

    int32_t Find(const EventCallback& callback) const;
    void Compact();
    void DeleteAll();

    std::vector<Entry> Entries;
    int32_t WalkDepth = 0;
    bool HasRemoved = false;
};

// Event key to its subscribers. A key's list, once made, stays (perhaps empty) until the map is
// cleared; lists never move while the map grows, so a walk may go on while a handler subscribes
// to a new key.
class SubscriberMap
{
public:
    bool Subscribe(const EventKey& key, const EventCallback& callback);
    bool Unsubscribe(const EventKey& key, const EventCallback& callback);
    // Walks the event's key's list; nothing when the key has none.
    void Deliver(const EventType& event);
    void Clear() { Lists.clear(); }

    // The list of a key, or null when nobody ever subscribed to it.
    CallbackList* Find(const EventKey& key);
    size_t KeyCount() const { return Lists.size(); }

private:
    std::unordered_map<EventKey, CallbackList, EventKeyHash> Lists;
};
