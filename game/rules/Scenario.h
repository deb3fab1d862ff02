#pragma once
// The protocol every scenario component shares. A scenario waits on its trigger key (LEVEL_BEGIN
// while "ScenarioTriggerId" is empty, else LEVEL_EVENT_END of that name), then queues its
// LEVEL_EVENT_START, withdraws the trigger, marks itself triggered and does its own work; at its
// end it queues LEVEL_EVENT_END and clears its Active flag. Both events carry "ScenarioStringId".
//
//     class TimerScenario : public Scenario<TimerScenario, ComponentNames::TimerScenario> {...};
//
// Each class keeps its own field table (BuildFields, using the Add...Field helpers below in its
// own order) and says through the hooks whether its trigger handler checks Active and what it
// does on Init, on its trigger and when "IsTriggered" is set on a started component.

#include "engine/core/events/Callback.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/events/HandleMemberCallback.h"
#include "game/rules/LevelEvent.h"

#include <string>
#include <type_traits>
#include <utility>

// One owned callback cell and where it is on the bus. It knows whether it is subscribed, so a
// second subscribe under the same key does nothing and an unsubscribe of a cell that is not on
// the bus changes nothing.
class ScenarioSubscription
{
public:
    ScenarioSubscription() = default;
    ScenarioSubscription(const ScenarioSubscription&) = delete;
    ScenarioSubscription& operator=(const ScenarioSubscription&) = delete;
    // The bus keeps its own clone, so the cell goes without touching the bus (it may be gone).
    ~ScenarioSubscription() { DestroyCallbackCell(Cell); }

    // Takes a new cell, withdrawing and freeing the one held before.
    void Reset(CallbackCell* cell);
    // Subscribes under key; moves the subscription when it stands under another key.
    void Subscribe(const EventKey& key);
    void Unsubscribe();

    bool IsSubscribed() const { return Subscribed; }
    const EventKey& Key() const { return SubscribedKey; }
    const CallbackCell* GetCell() const { return Cell; }

private:
    CallbackCell* Cell = nullptr;
    EventKey SubscribedKey{};
    bool Subscribed = false;
};

template <typename T, const char* Name> class Scenario : public GameComponent<T, Name>
{
public:
    using ScenarioBase = Scenario;

    void Init() override
    {
        Trigger.Reset(MakeCallbackCell<T>(Self(), &Scenario::OnTriggerEvent));
        if (!IsTriggered || SubscribesTriggerWhenTriggered())
            Trigger.Subscribe(TriggerKey());
        OnInit();
    }

    void OnDestroy() override
    {
        Trigger.Unsubscribe();
        OnDestroyed();
    }

    void OnTriggerEvent(const EventType& event)
    {
        if (ChecksActive() && !this->Active)
            return;
        if (event.GetCode() != LEVEL_BEGIN)
        {
            const std::string* name = LevelEventName(event);
            if (!name || *name != ScenarioTriggerId)
                return;
        }
        QueueLevelEvent(LEVEL_EVENT_START, ScenarioStringId);
        Trigger.Unsubscribe();
        OnTriggered();
        IsTriggered = true;
        AfterTriggered();
    }

    // {LevelEventType, LEVEL_BEGIN} while the trigger name is empty, else {LevelEventType, END}.
    EventKey TriggerKey() const
    {
        return LevelEventType::KeyOf(ScenarioTriggerId.empty() ? LEVEL_BEGIN : LEVEL_EVENT_END);
    }

    bool GetIsTriggered() const { return IsTriggered; }
    // On a started component a change moves the trigger subscription (off when set, back on when
    // cleared) without any event; before Init it only stores.
    void SetIsTriggered(bool value)
    {
        if (value == IsTriggered)
            return;
        if (this->Started)
        {
            if (value)
                Trigger.Unsubscribe();
            else
                Trigger.Subscribe(TriggerKey());
            OnIsTriggeredChanged(value);
        }
        IsTriggered = value;
    }

    const std::string& GetScenarioTriggerId() const { return ScenarioTriggerId; }
    // A waiting scenario whose name moves between empty and not empty moves its subscription
    // between LEVEL_BEGIN and LEVEL_EVENT_END. One that is not waiting only stores the text: a
    // running or ended scenario is not put back on a trigger it has already had.
    void SetScenarioTriggerId(const std::string& text)
    {
        const bool moves = ScenarioTriggerId.empty() != text.empty();
        ScenarioTriggerId = text;
        if (moves && this->Started && Trigger.IsSubscribed())
            Trigger.Subscribe(TriggerKey());
    }

    const std::string& GetScenarioStringId() const { return ScenarioStringId; }
    void SetScenarioStringId(const std::string& text) { ScenarioStringId = text; }

    const ScenarioSubscription& TriggerSubscription() const { return Trigger; }

    bool IsTriggered = false;
    std::string ScenarioTriggerId;
    std::string ScenarioStringId = "default";

protected:
    // The three protocol fields, for the class's BuildFields in its own order.
    static void AddIsTriggeredField()
    {
        T::AddField(MakeFieldDescriptor<T>("IsTriggered", FieldKind::Bool, &FieldText::BoolToText<T>,
                                           &FieldText::BoolFromText<T>,
                                           static_cast<bool (T::*)() const>(&Scenario::GetIsTriggered),
                                           static_cast<void (T::*)(bool)>(&Scenario::SetIsTriggered)));
    }
    static void AddScenarioTriggerIdField()
    {
        AddTextField("ScenarioTriggerId", &Scenario::GetScenarioTriggerId, &Scenario::SetScenarioTriggerId);
    }
    static void AddScenarioStringIdField()
    {
        AddTextField("ScenarioStringId", &Scenario::GetScenarioStringId, &Scenario::SetScenarioStringId);
    }

    // A text field of the class (or of this base).
    template <typename G, typename S> static void AddTextField(const char* name, G getter, S setter)
    {
        T::AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FieldText::StringToText<T>,
                                           &FieldText::StringFromText<T>,
                                           static_cast<const std::string& (T::*)() const>(getter),
                                           static_cast<void (T::*)(const std::string&)>(setter)));
    }
    template <typename G, typename S> static void AddFloatField(const char* name, G getter, S setter)
    {
        T::AddField(MakeFieldDescriptor<T>(
            name, FieldKind::Plain, &FieldText::FloatToText<T>, &FieldText::FloatByValueFromText<T>,
            static_cast<float (T::*)() const>(getter), static_cast<void (T::*)(float)>(setter)));
    }
    template <typename G, typename S> static void AddIntField(const char* name, G getter, S setter)
    {
        using Get = int32_t (T::*)() const;
        using Set = void (T::*)(int32_t);
        T::AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FieldText::IntToText<T, Get>,
                                           &FieldText::IntByValueFromText<T, Set>, static_cast<Get>(getter),
                                           static_cast<Set>(setter)));
    }
    template <typename G, typename S> static void AddBoolField(const char* name, G getter, S setter)
    {
        T::AddField(MakeFieldDescriptor<T>(name, FieldKind::Bool, &FieldText::BoolToText<T>,
                                           &FieldText::BoolFromText<T>, static_cast<bool (T::*)() const>(getter),
                                           static_cast<void (T::*)(bool)>(setter)));
    }
    template <typename G, typename S> static void AddVec2Field(const char* name, G getter, S setter)
    {
        T::AddField(MakeFieldDescriptor<T>(name, FieldKind::Vec2, &FieldText::Vec2ToText<T>,
                                           &FieldText::Vec2ByValueFromText<T>, static_cast<Vec2 (T::*)() const>(getter),
                                           static_cast<void (T::*)(Vec2)>(setter)));
    }
    template <typename G, typename S> static void AddVec3Field(const char* name, G getter, S setter)
    {
        T::AddField(MakeFieldDescriptor<T>(name, FieldKind::Vec3, &FieldText::Vec3ToText<T>,
                                           &FieldText::Vec3RefFromText<T>, static_cast<Vec3 (T::*)() const>(getter),
                                           static_cast<void (T::*)(const Vec3&)>(setter)));
    }
    template <typename G, typename S> static void AddColorField(const char* name, G getter, S setter)
    {
        T::AddField(MakeFieldDescriptor<T>(name, FieldKind::Color, &FieldText::ColorToText<T>,
                                           &FieldText::ColorFromText<T>, static_cast<Color (T::*)() const>(getter),
                                           static_cast<void (T::*)(const Color&)>(setter)));
    }
    template <typename G, typename S> static void AddUnsignedField(const char* name, G getter, S setter)
    {
        using Get = uint32_t (T::*)() const;
        using Set = void (T::*)(uint32_t);
        T::AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FieldText::UIntToText<T, Get>,
                                           &FieldText::UIntByValueFromText<T, Set>, static_cast<Get>(getter),
                                           static_cast<Set>(setter)));
    }

    // Fields that are plain members read and written without side effects: the member's own
    // getter and setter, made from its pointer, e.g. FloatMember<&T::Speed>("Speed").
    template <auto M> using MemberType = std::remove_cvref_t<decltype(std::declval<T&>().*M)>;
    template <auto M> MemberType<M> ValueOf() const { return static_cast<const T*>(this)->*M; }
    template <auto M> void SetValueOf(MemberType<M> value) { Self()->*M = value; }
    template <auto M> const MemberType<M>& RefOf() const { return static_cast<const T*>(this)->*M; }
    template <auto M> void SetRefOf(const MemberType<M>& value) { Self()->*M = value; }
    template <auto M> static void FloatMember(const char* name)
    {
        AddFloatField(name, &Scenario::template ValueOf<M>, &Scenario::template SetValueOf<M>);
    }
    template <auto M> static void IntMember(const char* name)
    {
        AddIntField(name, &Scenario::template ValueOf<M>, &Scenario::template SetValueOf<M>);
    }
    template <auto M> static void BoolMember(const char* name)
    {
        AddBoolField(name, &Scenario::template ValueOf<M>, &Scenario::template SetValueOf<M>);
    }
    template <auto M> static void Vec2Member(const char* name)
    {
        AddVec2Field(name, &Scenario::template ValueOf<M>, &Scenario::template SetValueOf<M>);
    }
    template <auto M> static void TextMember(const char* name)
    {
        AddTextField(name, &Scenario::template RefOf<M>, &Scenario::template SetRefOf<M>);
    }

    // Hooks of the class.
    // One of the classes whose trigger handler ignores the trigger while the component is inactive.
    virtual bool ChecksActive() const { return false; }
    // Init subscribes the trigger even when "IsTriggered" was read as true.
    virtual bool SubscribesTriggerWhenTriggered() const { return false; }
    // After the protocol's Init.
    virtual void OnInit() {}
    // In the trigger handler, after the start event and the unsubscribe, before "IsTriggered" is set.
    virtual void OnTriggered() {}
    // In the trigger handler, after "IsTriggered" is set.
    virtual void AfterTriggered() {}
    // "IsTriggered" changes on a started component (the trigger has already moved).
    virtual void OnIsTriggeredChanged(bool value) { (void)value; }
    // After the protocol's OnDestroy.
    virtual void OnDestroyed() {}

    // The end: LEVEL_EVENT_END named "ScenarioStringId", then Active cleared.
    void EndScenario()
    {
        QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
        this->Active = 0;
    }

    T* Self() { return static_cast<T*>(this); }

    ScenarioSubscription Trigger;
};
