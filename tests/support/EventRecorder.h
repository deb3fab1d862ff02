#pragma once
// A watcher for the global bus: subscribed under any keys, it records every event it hears as
// (frame, class id, code, payload) in the order delivered. The payload pointer is only for
// comparing or reading during the call; the note function can read what a test needs from it.

#include "engine/core/events/Callback.h"
#include "engine/app/Engine.h"
#include "engine/core/events/EventType.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace qwtest
{

struct EventRecord
{
    int Frame = 0;
    uint32_t ClassId = 0;
    int32_t Code = 0;
    bool HadData = false;
    int64_t Note = 0; // what the note function read from the event, 0 without one
};

class EventRecorder
{
public:
    using NoteFunction = std::function<int64_t(const EventType&)>;

    // The frame counter is read at each delivery.
    explicit EventRecorder(const int* frame = nullptr, NoteFunction note = {}) : Frame(frame), Note(std::move(note)) {}

    void Listen(const EventKey& key) { Engine::Instance()->Events.Subscribe(key, Watcher{this}); }
    void StopListening(const EventKey& key) { Engine::Instance()->Events.Unsubscribe(key, Watcher{this}); }

    int Count(uint32_t classId, int32_t code) const
    {
        int n = 0;
        for (const EventRecord& r : Records)
            n += r.ClassId == classId && r.Code == code;
        return n;
    }

    std::vector<EventRecord> Records;

private:
    class Watcher final : public EventCallback
    {
    public:
        explicit Watcher(EventRecorder* owner) : Owner(owner) {}
        void Invoke(const EventType& event) const override
        {
            Owner->Records.push_back({Owner->Frame ? *Owner->Frame : 0, event.GetClassId(), event.GetCode(),
                                      event.GetData() != nullptr, Owner->Note ? Owner->Note(event) : 0});
        }
        EventCallback* Clone() const override { return new Watcher(*this); }
        bool Equals(const EventCallback& other) const override
        {
            const auto* o = dynamic_cast<const Watcher*>(&other);
            return o && o->Owner == Owner;
        }

    private:
        EventRecorder* Owner;
    };

    const int* Frame;
    NoteFunction Note;
};

} // namespace qwtest
