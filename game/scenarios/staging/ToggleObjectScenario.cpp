/*
 * Switches a named object on or off when a level event brings ActivationId, or ends without
 * touching it on DeactivationId. The trigger only arms it, since the Id subscription follows
 * IsTriggered. OnIdEvent then calls Toggle to find the target and Apply to set its state.
 */
#include "game/scenarios/staging/ToggleObjectScenario.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"

#include <cstdlib>
#include <vector>

REGISTER_COMPONENT(ToggleObjectScenario);

void ToggleObjectScenario::OnInit()
{
    // The callback is set before any Subscribe, whether that comes just below or later from
    // OnIsTriggeredChanged.
    Id.Reset(MakeCallbackCell<ToggleObjectScenario>(this, &ToggleObjectScenario::OnIdEvent));
    if (IsTriggered)
        Id.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
}

void ToggleObjectScenario::OnIsTriggeredChanged(bool value)
{
    if (value)
        Id.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
    else
        Id.Unsubscribe();
}

void ToggleObjectScenario::OnIdEvent(const EventType& event)
{
    if (!Active)
        return;
    const std::string* name = LevelEventName(event);
    if (!name)
        return;
    if (*name == ActivationId)
    {
        QueueLevelEvent(LEVEL_EVENT_END, ActivationId);
        Toggle();
    }
    else if (*name == DeactivationId)
    {
        QueueLevelEvent(LEVEL_EVENT_END, DeactivationId);
    }
    else
    {
        return;
    }
    // The same name has just been queued again, so the subscription is dropped here; otherwise its
    // delivery could toggle the target a second time.
    Id.Unsubscribe();
    EndScenario();
}

void ToggleObjectScenario::Apply(GameObject& target)
{
    if (TargetChildren)
    {
        if (AllChildren)
            target.SetDescendantsActive(ActivityState);
        else
            target.SetChildrenActive(ActivityState);
    }
    // The target itself is switched in each case; TargetChildren only adds the objects below it.
    target.SetActive(ActivityState);
}

void ToggleObjectScenario::Toggle()
{
    if (GlobalObject)
    {
        // The search by name alone ignores HierarchyPosition. If nothing is found, nothing is
        // switched, and the scenario still ends.
        if (GameObject* target = FindGameObjectHandle(TargetObjectName).Get())
            Apply(*target);
        return;
    }
    GameObject* own = GetOwner();
    Transform* at = own ? own->GetTransform() : nullptr;
    if (!at)
        return;
    // The sign does not matter: 2 and -2 both climb two parents, while 0 searches below the owner
    // itself. Widening to 64 bits first keeps the absolute value of the lowest int32_t in range.
    const int64_t climb = std::llabs(int64_t(HierarchyPosition));
    for (int64_t step = 0; step < climb && at; ++step)
        at = at->GetParent();
    if (!at)
    {
        // Climbed past the top: the target is looked for among the root objects.
        std::vector<GameObject*> roots;
        GetRootGameObjects(roots);
        for (GameObject* root : roots)
            if (root && root->Name == TargetObjectName)
            {
                Apply(*root);
                return;
            }
        return;
    }
    TransformSystem& transforms = Engine::Instance()->Transforms;
    std::vector<Transform*> children;
    transforms.CollectTransforms(at->GetChildren(), children);
    for (Transform* child : children)
    {
        GameObject* object = child->GetOwner();
        if (!object || object->Name != TargetObjectName)
            continue;
        // Apply has to come before ShiftChildren, because TargetChildren reaches the children
        // through the target and they are no longer under it afterwards.
        Apply(*object);
        if (ShiftChildrenToRoot)
            ShiftChildren(*object);
        return;
    }
}

void ToggleObjectScenario::ShiftChildren(GameObject& target)
{
    Transform* transform = target.GetTransform();
    if (!transform)
        return;
    TransformSystem& transforms = Engine::Instance()->Transforms;
    std::vector<Transform*> children;
    // The children are copied to a list first, since SetParent changes the parent's children
    // during the loop.
    transforms.CollectTransforms(transform->GetChildren(), children);
    for (Transform* child : children)
    {
        // The world position is read from an up-to-date matrix and before the child is detached.
        // Under an unrotated, unscaled parent at x = 10, a child at local x = 2 gets 12 as its
        // root position and stays in place.
        transforms.UpdateWorldMatrixNow(child);
        const Vec3 world = child->GetWorldPosition();
        transforms.SetParent(child->Index, -1);
        child->Position = world;
        // Position was written directly, so the transform is marked for its matrix to be worked
        // out again.
        child->Dirty = 1;
    }
}

void ToggleObjectScenario::BuildFields()
{
    using T = ToggleObjectScenario;
    AddIsTriggeredField();
    TextMember<&T::TargetObjectName>("TargetObjectName");
    BoolMember<&T::GlobalObject>("GlobalObject");
    BoolMember<&T::ActivityState>("ActivityState");
    BoolMember<&T::TargetChildren>("TargetChildren");
    BoolMember<&T::AllChildren>("AllChildren");
    BoolMember<&T::ShiftChildrenToRoot>("ShiftChildrenToRoot");
    IntMember<&T::HierarchyPosition>("HierarchyPosition");
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    TextMember<&T::ActivationId>("ActivationId");
    TextMember<&T::DeactivationId>("DeactivationId");
}
