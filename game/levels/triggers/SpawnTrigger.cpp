/*
 * Turns a collision with one chosen layer into activated child objects and an event. Init stores
 * handles to the direct children; OnCollisionEnter filters by layer, calls ActivateChildren and
 * then dispatches the event, so the children are on before it goes out. ActivateChildren either
 * walks the whole subtree or uses up the stored list, while events are still sent at later
 * contacts. The child starter is one function pointer shared by all triggers.
 */
#include "game/levels/triggers/SpawnTrigger.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/app/Engine.h"
#include "game/rules/TriggerEvent.h"

REGISTER_COMPONENT(SpawnTrigger);

namespace
{
// A static inside a function is set up on first use, so another file's static initialiser can
// install the starter whatever the order of initialisation.
SpawnTrigger::ChildStarter& Starter()
{
    static SpawnTrigger::ChildStarter starter = nullptr;
    return starter;
}

// The object of a transform that is still in the scene: a freed pool slot keeps its generation
// until it is reused, so a handle alone does not tell.
GameObject* LiveOwner(const Transform* transform)
{
    if (!transform || !transform->Alive)
        return nullptr;
    GameObject* object = transform->GetOwner();
    return object && object->Alive ? object : nullptr;
}

void ActivateTree(Transform* transform)
{
    GameObject* object = LiveOwner(transform);
    if (!object)
        return;
    // The parent goes on before its children, and a dead object ends its branch. The child count
    // is read again at each step, so the walk stays within a list that changes during activation.
    object->SetActive(true);
    for (int32_t i = 0; i < static_cast<int32_t>(transform->GetChildren().size()); ++i)
        ActivateTree(transform->GetChild(i));
}
} // namespace

void DispatchTriggerEvent(TriggerEventCode code, int32_t eventId, Collision3D* other)
{
    TriggerEventType event(static_cast<int32_t>(code), new TriggerEventData(eventId, other));
    Engine::Instance()->Events.Dispatch(event);
}

const TriggerEventData* TriggerDataOf(const EventType& event)
{
    // Null when the event has no data or data of another type, so callers must test the result.
    return dynamic_cast<const TriggerEventData*>(event.GetData());
}

void SpawnTrigger::SetChildStarter(ChildStarter starter)
{
    Starter() = starter;
}

SpawnTrigger::ChildStarter SpawnTrigger::GetChildStarter()
{
    return Starter();
}

void SpawnTrigger::Init()
{
    // Without this, a second Init could list a child twice.
    Children.clear();
    GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    if (!own)
        return;
    std::vector<Transform*> children;
    Engine::Instance()->Transforms.CollectTransforms(own->GetChildren(), children);
    for (Transform* child : children)
        Children.push_back(CompHandle<Transform>(child));
}

void SpawnTrigger::ActivateSubtree(const CompHandle<Transform>& handle)
{
    ActivateTree(handle.Get());
}

void SpawnTrigger::ActivateChildren()
{
    if (IsRecursive)
    {
        GameObject* owner = GetOwner();
        // This includes the volume's own object; neither the child starter nor Persist plays a
        // part on this path.
        ActivateSubtree(CompHandle<Transform>(owner ? owner->GetTransform() : nullptr));
        return;
    }
    // The list is taken out before the loop, so a call back into this method from a starter finds
    // it empty and cannot disturb the vector being walked.
    const std::vector<CompHandle<Transform>> children = std::move(Children);
    Children.clear();
    for (const CompHandle<Transform>& handle : children)
    {
        GameObject* child = LiveOwner(handle.Get());
        if (!child)
            continue;
        child->SetActive(true);
        if (Starter())
            Starter()(*child);
        // The child object stays on, but its own SpawnTrigger is switched off unless Persist is
        // set.
        if (!Persist)
            if (SpawnTrigger* inner = child->Get<SpawnTrigger>())
                inner->SetActive(false);
    }
}

void SpawnTrigger::OnCollisionEnter(Collision3D* other)
{
    if (!other || other->MaskLayer != TriggerObjectID)
        return;
    ActivateChildren();
    switch (TriggerObjectID)
    {
    case 3:
        // The collider is left out for layer 3, so listeners must accept a null one.
        DispatchTriggerEvent(TriggerEventCode::PlayerEnter, EventId, nullptr);
        break;
    case 1:
        DispatchTriggerEvent(TriggerEventCode::Layer1Enter, EventId, other);
        break;
    case 8:
        DispatchTriggerEvent(TriggerEventCode::Layer8Enter, EventId, other);
        break;
    default:
        break;
    }
}

void SpawnTrigger::OnCollisionExit(Collision3D* other)
{
    if (!other || other->MaskLayer != TriggerObjectID)
        return;
    if (TriggerObjectID == 3)
        DispatchTriggerEvent(TriggerEventCode::PlayerExit, EventId, nullptr);
    else if (TriggerObjectID == 1)
        DispatchTriggerEvent(TriggerEventCode::Layer1Exit, EventId, other);
}

void SpawnTrigger::BuildFields()
{
    using namespace FieldText;
    using S = SpawnTrigger;
    AddField(MakeFieldDescriptor<S>("EventId", FieldKind::Plain, &IntToText<S>, &IntByValueFromText<S>,
                                    &S::GetEventId, &S::SetEventId));
    AddField(MakeFieldDescriptor<S>("Persist", FieldKind::Bool, &BoolToText<S>, &BoolFromText<S>, &S::GetPersist,
                                    &S::SetPersist));
    AddField(MakeFieldDescriptor<S>("IsRecursive", FieldKind::Bool, &BoolToText<S>, &BoolFromText<S>,
                                    &S::GetIsRecursive, &S::SetIsRecursive));
    AddField(MakeFieldDescriptor<S>("TriggerObjectID", FieldKind::Plain, &IntToText<S>, &IntByValueFromText<S>,
                                    &S::GetTriggerObjectID, &S::SetTriggerObjectID));
}
