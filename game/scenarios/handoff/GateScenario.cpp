/*
 * Passes one command to a gate, either straight from the trigger or after a player entry that
 * OnSpawnTrigger recognises. OnInit and OnTriggered make the same choice by the sign of
 * SpawnTriggerId, so a scene loaded with the trigger already set carries on from there. Both
 * routes meet in SendGateInstruction, which searches for the gate only at that moment.
 */
#include "game/scenarios/handoff/GateScenario.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/app/Engine.h"
#include "game/rules/StandardGateEvent.h"
#include "game/rules/TriggerEvent.h"

#include <cstring>

REGISTER_COMPONENT(GateScenario);

void GateScenario::OnInit()
{
    // The handler is set even when the scenario is not triggered yet, because a later OnTriggered
    // subscribes it without creating one.
    SpawnTriggerWatch.Reset(MakeCallbackCell<GateScenario>(this, &GateScenario::OnSpawnTrigger));
    if (!IsTriggered)
        return;
    if (SpawnTriggerId < 0)
        SendGateInstruction();
    else
        // A scene saved while the scenario waited for its volume goes on waiting for it.
        SpawnTriggerWatch.Subscribe(TriggerEventType::KeyOf(TriggerEventCode::PlayerEnter));
}

void GateScenario::OnTriggered()
{
    if (SpawnTriggerId < 0)
        SendGateInstruction();
    else
        SpawnTriggerWatch.Subscribe(TriggerEventType::KeyOf(TriggerEventCode::PlayerEnter));
}

void GateScenario::OnSpawnTrigger(const EventType& event)
{
    // The subscription outlives the command, so this check is what keeps a second entry from
    // sending it again once the end has cleared Active.
    if (!Active)
        return;
    // The subscription key names only the kind of event, so entries into other volumes arrive here
    // too and are told apart by their id.
    const TriggerEventData* data = TriggerDataOf(event);
    if (data && data->EventId == SpawnTriggerId)
        SendGateInstruction();
}

namespace
{
// Takes the first match in list order and skips null entries; null when no name matches.
GameObject* FirstNamed(const std::vector<GameObject*>& candidates, const std::string& name)
{
    for (GameObject* candidate : candidates)
        if (candidate && candidate->Name == name)
            return candidate;
    return nullptr;
}
} // namespace

GameObject* GateScenario::FindGateObject() const
{
    const GameObject* owner = GetOwner();
    Transform* own = owner ? owner->GetTransform() : nullptr;
    if (!own)
        return nullptr;
    TransformSystem& transforms = Engine::Instance()->Transforms;
    if (GateTreeDepth >= 0)
    {
        Transform* found = transforms.FindInSubtree(own, GateObjectName.c_str());
        return found ? found->GetOwner() : nullptr;
    }
    // Climb k parents; `reached` counts the ancestors that exist.
    const int64_t k = -static_cast<int64_t>(GateTreeDepth);
    // With a depth of -2, k is 2: an owner with a grandparent searches the grandparent's children,
    // one with only a parent searches the whole scene, and a root owner searches the roots. k is
    // 64 bits wide because the lowest int32_t has no positive counterpart.
    Transform* at = own;
    int64_t reached = 0;
    while (reached < k && at->GetParent())
    {
        at = at->GetParent();
        ++reached;
    }
    if (reached == k)
    {
        std::vector<Transform*> children;
        transforms.CollectTransforms(at->GetChildren(), children);
        std::vector<GameObject*> candidates;
        for (Transform* child : children)
            candidates.push_back(child->GetOwner());
        return FirstNamed(candidates, GateObjectName);
    }
    // At the default depth of -1 this is the case of an owner that is itself a root, so the last
    // search below is reached only from -2 downwards.
    if (reached == k - 1)
        return FindGameObjectHandle(GateObjectName).Get();
    std::vector<GameObject*> roots;
    GetRootGameObjects(roots);
    return FirstNamed(roots, GateObjectName);
}

void GateScenario::SendGateInstruction()
{
    // A gate that is not found is passed over and the scenario still ends.
    if (GameObject* gate = FindGateObject())
        SendGateEvent(gate, static_cast<StandardGateEventCode>(GateInstruction));
    EndScenario();
}

const char* GateScenario::GetGateInstructionText() const
{
    switch (GateInstruction)
    {
    case 1:
        return "GATE_CLOSE";
    case 2:
        return "GATE_OPEN";
    default:
        return "INVALID";
    }
}

// "INVALID" is not accepted back, so reading it into a new scenario keeps the default of 2.
void GateScenario::SetGateInstructionText(const char* text)
{
    if (!text)
        return;
    if (std::strcmp(text, "GATE_CLOSE") == 0)
        GateInstruction = 1;
    else if (std::strcmp(text, "GATE_OPEN") == 0)
        GateInstruction = 2;
}

void GateScenario::BuildFields()
{
    using T = GateScenario;
    AddIsTriggeredField();
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    AddIntField("SpawnTriggerId", &T::GetSpawnTriggerId, &T::SetSpawnTriggerId);
    AddTextField("GateObjectName", &T::GetGateObjectName, &T::SetGateObjectName);
    AddIntField("GateTreeDepth", &T::GetGateTreeDepth, &T::SetGateTreeDepth);
    AddField(MakeFieldDescriptor<T>("GateInstruction", FieldKind::Plain, &FieldText::CStringToText<T>,
                                    &FieldText::CStringFromText<T>, &T::GetGateInstructionText,
                                    &T::SetGateInstructionText));
}
