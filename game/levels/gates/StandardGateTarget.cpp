#include "game/levels/gates/StandardGateTarget.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "game/levels/gates/StandardGate.h"

REGISTER_COMPONENT(StandardGateTarget);

void StandardGateTarget::Init()
{
    if (!Orphaned)
        return;
    // The start pass holds the system busy, so the component is freed only after this returns.
    if (GameObject* owner = GetOwner())
        owner->RemoveComponent(ClassTypeId);
}

void StandardGateTarget::SetOriginName(const std::string& name)
{
    OriginName = name;
    GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    for (const Transform* t = own ? own->GetParent() : nullptr; t; t = t->GetParent())
    {
        GameObject* ancestor = t->GetOwner();
        if (!ancestor || ancestor->GetName() != name)
            continue;
        StandardGate* gate = ancestor->Get<StandardGate>();
        if (!gate)
            break;
        const std::string word = gate->GetGateState();
        gate->LinkTarget(owner, owner->GetName());
        gate->State = GateState::INACTIVE;
        gate->SetGateState(word);
        Orphaned = false;
        return;
    }
    // Removing the component here would free it under the scene reader; it goes at its start.
    Orphaned = true;
}

void StandardGateTarget::BuildFields()
{
    using namespace FieldText;
    using T = StandardGateTarget;
    AddField(MakeFieldDescriptor<T>("OriginName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetOriginName, &T::SetOriginName));
}
