#pragma once
// The harness of the world-object tests: the scenario harness (scene from readable source, fixed
// frames of 0.02 s) with a log of the codes an object's Event component or the global bus
// delivers, and contacts handed to an object's game components as the collision step does.

#include "engine/core/collision/Collision3D.h"
#include "engine/core/events/Callback.h"
#include "engine/core/events/Event.h"
#include "engine/core/objects/GameObject.h"
#include "tests/support/ScenarioHarness.h"

#include <cstdint>
#include <vector>

namespace qwtest
{

struct WorldEventRecord
{
    int Frame = 0;
    uint32_t ClassId = 0;
    int32_t Code = 0;
    const EventData* Data = nullptr; // only for reading while the event is delivered
    int32_t Note = 0;                // what the test's note read from the payload
};

class WorldHarness : public ScenarioHarness
{
protected:
    using Note = int32_t (*)(const EventType&);

    // Logs every delivery under the key on the named object's Event component.
    void ListenOn(const char* objectName, const EventKey& key, Note note = nullptr)
    {
        GameObject* object = FindGameObject(objectName);
        ASSERT_NE(object, nullptr) << objectName;
        ASSERT_NE(object->GetEvent(), nullptr) << objectName << " has no Event component";
        object->GetEvent()->Subscribe(key, Logger(&Heard, &frame, note));
    }
    // The same on the global bus.
    void ListenGlobal(const EventKey& key, Note note = nullptr)
    {
        engine->Events.Subscribe(key, Logger(&Heard, &frame, note));
    }
    int CountHeard(int32_t code) const
    {
        int n = 0;
        for (const WorldEventRecord& r : Heard)
            n += r.Code == code;
        return n;
    }

    Collision3D* ColliderOf(const char* name) const
    {
        GameObject* object = FindGameObject(name);
        return object ? object->GetCollision3D() : nullptr;
    }
    // A contact as the collision step reports it to the game components of `at`.
    void Enter(const char* at, const char* other) { Contact(at, other, 0); }
    void Exit(const char* at, const char* other) { Contact(at, other, 1); }
    void Contact(const char* at, const char* other, int32_t state)
    {
        GameObject* object = FindGameObject(at);
        ASSERT_NE(object, nullptr) << at;
        object->SendCollision(state, ColliderOf(other));
    }
    void StepFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            ++frame;
            Step();
        }
    }
    // Frames of 0.02 s in the given seconds, rounded to the nearest frame.
    void StepSecondsOf(float seconds) { StepFrames(static_cast<int>(seconds / 0.02f + 0.5f)); }

    std::vector<WorldEventRecord> Heard;
    int frame = 0;

private:
    class Logger final : public EventCallback
    {
    public:
        Logger(std::vector<WorldEventRecord>* log, const int* frame, Note note) : Log(log), Frame(frame), NoteFn(note) {}
        void Invoke(const EventType& event) const override
        {
            Log->push_back({*Frame, event.GetClassId(), event.GetCode(), event.GetData(), NoteFn ? NoteFn(event) : 0});
        }
        EventCallback* Clone() const override { return new Logger(*this); }
        bool Equals(const EventCallback& other) const override
        {
            const auto* o = dynamic_cast<const Logger*>(&other);
            return o && o->Log == Log && o->NoteFn == NoteFn;
        }

    private:
        std::vector<WorldEventRecord>* Log;
        const int* Frame;
        Note NoteFn;
    };
};

} // namespace qwtest
