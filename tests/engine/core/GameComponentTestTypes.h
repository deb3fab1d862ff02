#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/events/EventType.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/events/HandleMemberCallback.h"

namespace qwtest
{
namespace Names
{
inline constexpr char Probe[] = "TestProbe";
inline constexpr char Bare[] = "TestBare";
} // namespace Names

// A game component that writes every call it receives into a shared trace as "<name>.<call>",
// and runs optional actions from Update, OnDestroy and its event handler.
class Probe : public GameComponent<Probe, Names::Probe>
{
public:
    std::string Name;
    std::vector<std::string>* Trace = nullptr;
    std::function<void(Probe&)> OnUpdate;
    std::function<void(Probe&, const EventType&)> OnEventAction;
    std::function<void(Probe&)> OnDestroyAction;
    float Speed = 1.5f;
    int* Destructions = nullptr;

    ~Probe() override
    {
        if (Destructions)
            ++*Destructions;
    }

    void Log(const std::string& what)
    {
        if (Trace)
            Trace->push_back(Name + "." + what);
    }

    void Init() override { Log("Init"); }
    void EarlyUpdate(float) override { Log("Early"); }
    void Update(float) override
    {
        Log("Update");
        if (OnUpdate)
            OnUpdate(*this);
    }
    void OnDestroy() override
    {
        Log("OnDestroy");
        if (OnDestroyAction)
            OnDestroyAction(*this);
    }

    void OnEvent(const EventType& event)
    {
        Log("Event" + std::to_string(event.GetCode()));
        if (OnEventAction)
            OnEventAction(*this, event);
    }
    void OnOtherEvent(const EventType& event) { Log("Other" + std::to_string(event.GetCode())); }

    float GetSpeed() const { return Speed; }
    void SetSpeed(float speed) { Speed = speed; }

    static void BuildFields()
    {
        AddField(MakeFieldDescriptor<Probe>("Speed", FieldKind::Plain, &FieldDescriptor::NumberToText<Probe, float>,
                                            &FieldDescriptor::NumberByValueFromText<Probe, float>, &Probe::GetSpeed,
                                            &Probe::SetSpeed));
    }
};

// A game component without fields of its own.
class Bare : public GameComponent<Bare, Names::Bare>
{
};

// Makes a probe in the current CustomSystem, as a factory does.
inline Probe* MakeProbe(const std::string& name, std::vector<std::string>* trace)
{
    auto* probe = static_cast<Probe*>(Probe::Create(-1));
    probe->Name = name;
    probe->Trace = trace;
    return probe;
}
} // namespace qwtest
