/*
 * Implements a component that reacts to a named end event by removing a component from another
 * object during the delivery. Init subscribes a callback cell, OnEnd does the removal, and the
 * destructor in the header destroys the cell.
 */
#include "tests/game/scenarios/TestLevelComponents.h"

#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(TestLevelBegin);
REGISTER_COMPONENT(TestRemover);

void TestRemover::Init()
{
    // The cell is kept in a member because the destructor needs it. The place in the subscriber
    // list follows from when Init runs.
    Cell = MakeCallbackCell<TestRemover>(this, &TestRemover::OnEnd);
    Engine::Instance()->Events.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END), Cell);
}

void TestRemover::OnEnd(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!name || *name != RemoveOn)
        return;
    // If no object has this name, the event is ignored.
    if (GameObject* target = FindGameObject(RemoveFrom))
        target->RemoveComponent(HashName(RemoveClass));
}

void TestRemover::BuildFields()
{
    using namespace FieldText;
    using T = TestRemover;
    // These names are what scene text uses to fill the three strings.
    AddField(MakeFieldDescriptor<T>("RemoveOn", FieldKind::Plain, &StringToText<T>, &StringFromText<T>, &T::GetRemoveOn,
                                    &T::SetRemoveOn));
    AddField(MakeFieldDescriptor<T>("RemoveFrom", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetRemoveFrom, &T::SetRemoveFrom));
    AddField(MakeFieldDescriptor<T>("RemoveClass", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetRemoveClass, &T::SetRemoveClass));
}
