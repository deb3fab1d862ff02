/*
 * Maps an event key to an ordered list of callback clones and walks that list when an event of the
 * key is delivered. WalkDepth counts the walks in progress on a list: at zero a removal deletes
 * its clone directly, above zero it sets a mark, and the walk that brings the depth back to zero
 * compacts the list. Each list owns its clones through raw pointers, so moves, removals and
 * destruction have to delete each clone exactly once.
 */
#include "engine/core/events/SubscriberMap.h"

#include <algorithm>
#include <utility>

CallbackList::CallbackList(CallbackList&& other) noexcept
    : Entries(std::move(other.Entries)), WalkDepth(other.WalkDepth), HasRemoved(other.HasRemoved)
{
    other.Entries.clear();
    other.WalkDepth = 0;
    other.HasRemoved = false;
}

CallbackList& CallbackList::operator=(CallbackList&& other) noexcept
{
    if (this != &other)
    {
        DeleteAll();
        Entries = std::move(other.Entries);
        WalkDepth = other.WalkDepth;
        HasRemoved = other.HasRemoved;
        // The source gives up its clones, so its destructor cannot delete what this list now owns.
        other.Entries.clear();
        other.WalkDepth = 0;
        other.HasRemoved = false;
    }
    return *this;
}

CallbackList::~CallbackList()
{
    DeleteAll();
}

void CallbackList::DeleteAll()
{
    for (Entry& entry : Entries)
        delete entry.Callback;
    Entries.clear();
}

int32_t CallbackList::Find(const EventCallback& callback) const
{
    for (size_t i = 0; i < Entries.size(); ++i)
        if (!Entries[i].Removed && Entries[i].Callback->Equals(callback))
            return static_cast<int32_t>(i);
    return -1;
}

int32_t CallbackList::LiveCount() const
{
    return static_cast<int32_t>(
        std::count_if(Entries.begin(), Entries.end(), [](const Entry& e) { return !e.Removed; }));
}

bool CallbackList::Add(const EventCallback& callback)
{
    // A marked entry does not count as equal. If the list is A, B and B's handler removes and
    // re-adds A, it becomes A marked, B, A, and compacting leaves B, A.
    if (Find(callback) >= 0)
        return false;
    Entries.push_back(Entry{callback.Clone(), false});
    return true;
}

bool CallbackList::Remove(const EventCallback& callback)
{
    const int32_t i = Find(callback);
    if (i < 0)
        return false;
    if (WalkDepth > 0)
    {
        Entries[static_cast<size_t>(i)].Removed = true;
        HasRemoved = true;
        return true;
    }
    delete Entries[static_cast<size_t>(i)].Callback;
    Entries.erase(Entries.begin() + i);
    return true;
}

void CallbackList::Walk(const EventType& event)
{
    ++WalkDepth;
    // The length is read afresh at every step and entries are only appended during a walk, so
    // positions stay put; the pointer is read afresh because an append may move the array.
    for (size_t i = 0; i < Entries.size(); ++i)
    {
        const EventCallback* callback = Entries[i].Callback;
        callback->Invoke(event);
    }
    if (--WalkDepth == 0 && HasRemoved)
        Compact();
}

void CallbackList::Compact()
{
    // A partition keeps the marked entries whole behind the kept ones, so their callbacks can
    // still be deleted; std::remove_if would leave unspecified values there.
    auto kept = std::stable_partition(Entries.begin(), Entries.end(), [](const Entry& e) { return !e.Removed; });
    for (auto it = kept; it != Entries.end(); ++it)
        delete it->Callback;
    Entries.erase(kept, Entries.end());
    HasRemoved = false;
}

bool SubscriberMap::Subscribe(const EventKey& key, const EventCallback& callback)
{
    return Lists[key].Add(callback);
}

bool SubscriberMap::Unsubscribe(const EventKey& key, const EventCallback& callback)
{
    CallbackList* list = Find(key);
    return list && list->Remove(callback);
}

void SubscriberMap::Deliver(const EventType& event)
{
    if (CallbackList* list = Find(KeyOf(event)))
        list->Walk(event);
}

CallbackList* SubscriberMap::Find(const EventKey& key)
{
    auto it = Lists.find(key);
    return it == Lists.end() ? nullptr : &it->second;
}
