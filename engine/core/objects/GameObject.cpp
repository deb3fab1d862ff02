/*
 * Keeps an object's components as pool indices and turns an index into a pointer only when it is
 * used, through SystemTable for engine kinds and CustomSystem for game components. Reset readies a
 * slot and gives it a transform, AddComponent fills entries, and DestroyComponents empties them
 * before the manager frees the slot. Emptied game entries stay in the vector for
 * AttachCustomComponent to fill again, while RemoveComponent closes the gap it makes.
 */
#include "engine/core/objects/GameObject.h"

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/components/CustomSystem.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/components/SystemTable.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"

namespace
{
constexpr int32_t FirstGameEntry = EngineComponentSlots;

// Null when there is no CustomSystem instance, so callers test the result even for an entry that
// is set.
CustomComponent* GameComponentAt(int32_t index)
{
    CustomSystem* system = CustomSystem::Instance();
    return system ? system->GetAt(index) : nullptr;
}

void RemoveGameComponent(int32_t index)
{
    if (CustomSystem* system = CustomSystem::Instance())
        system->RemoveAt(index);
}

// The owners of the direct children of an object's transform, collected first: what is done to
// them may change the child list.
std::vector<GameObject*> ChildObjects(const GameObject& object)
{
    std::vector<GameObject*> out;
    Transform* transform = object.GetTransform();
    TransformSystem* system = TransformSystem::Instance();
    if (!transform || !system)
        return out;
    for (int32_t child : transform->Children)
        if (Transform* t = system->GetAt(child))
            if (GameObject* owner = t->GetOwner())
                out.push_back(owner);
    return out;
}
} // namespace

GameObject::GameObject() : Components(EngineComponentSlots, -1)
{
}

bool GameObject::HasComponent(uint32_t typeId) const
{
    const int32_t kind = SystemTable::IndexOfTypeId(typeId);
    if (kind >= 0)
        return Components[static_cast<size_t>(kind)] >= 0;
    // The test compares the size before the decrement: with 13 entries the body sees 12 and then
    // 11, and with just the 11 engine entries it does not run at all.
    for (size_t i = Components.size(); i-- > FirstGameEntry;)
    {
        if (Components[i] < 0)
            continue;
        const CustomComponent* c = GameComponentAt(Components[i]);
        if (c && c->TypeId == typeId)
            return true;
    }
    return false;
}

CustomComponent* GameObject::GetComponent(uint32_t typeId) const
{
    for (size_t i = Components.size(); i-- > FirstGameEntry;)
    {
        // Free entries stand before the used ones, so nothing below this one can hold a component
        // and the search may end here.
        if (Components[i] < 0)
            break;
        CustomComponent* c = GameComponentAt(Components[i]);
        if (c && c->TypeId == typeId)
            return c;
    }
    return nullptr;
}

Transform* GameObject::GetTransform() const
{
    // The transform system is the one the SystemTable names for the kind; asking it directly
    // spares the table's look-up on a path every system walks.
    const int32_t index = Components[static_cast<size_t>(ToInt(SystemIndex::Transform))];
    TransformSystem* transforms = index < 0 ? nullptr : TransformSystem::Instance();
    return transforms ? transforms->GetAt(index) : nullptr;
}

Component* GameObject::GetEngineComponent(SystemIndex kind) const
{
    const int32_t index = Components[static_cast<size_t>(ToInt(kind))];
    return index < 0 ? nullptr : SystemTable::GetComponent(ToInt(kind), index);
}

Component* GameObject::AddComponent(uint32_t typeId)
{
    // The engine kind is looked up once: it decides both the check and the entry.
    const int32_t kind = SystemTable::IndexOfTypeId(typeId);
    // An engine kind needs only its own entry checked; a game class needs the search, which
    // refuses a second component of it.
    if (kind >= 0 ? Components[static_cast<size_t>(kind)] >= 0 : HasComponent(typeId))
        return nullptr;
    const ComponentTypeInfo* info = ComponentRegistry::Find(typeId);
    if (!info || !info->Create)
        return nullptr;
    Component* component = info->Create(Index);
    if (!component)
        return nullptr;
    // An engine component has a fixed entry; a negative kind means a registered game class, which
    // is what the cast to CustomComponent relies on.
    if (kind >= 0)
        Components[static_cast<size_t>(kind)] = component->Index;
    else
        AttachCustomComponent(static_cast<CustomComponent*>(component));
    return component;
}

void GameObject::RemoveComponent(uint32_t typeId)
{
    for (size_t i = Components.size(); i-- > FirstGameEntry;)
    {
        if (Components[i] < 0)
            continue;
        const CustomComponent* c = GameComponentAt(Components[i]);
        if (!c || c->TypeId != typeId)
            continue;
        // Copied out because the entry is overwritten before the pool removal. With entries 11 to
        // 13 used, removing at 12 moves the index from 13 into 12 and leaves 13 entries in all;
        // removing the last one just drops it.
        const int32_t index = Components[i];
        // The entry goes first, so an OnDestroy that looks the object over no longer finds it.
        Components[i] = Components.back();
        Components.pop_back();
        RemoveGameComponent(index);
        return;
    }
}

void GameObject::AttachCustomComponent(CustomComponent* component)
{
    if (!component)
        return;
    // Filling from the top keeps free entries below used ones, the order GetComponent relies on to
    // stop early. A reused object with entries 11 to 13 free takes 13, then 12, then 11, and only
    // then grows.
    for (size_t i = Components.size(); i-- > FirstGameEntry;)
    {
        if (Components[i] == -1)
        {
            Components[i] = component->Index;
            return;
        }
    }
    Components.push_back(component->Index);
}

void GameObject::SetActive(bool active)
{
    for (int32_t kind = EngineComponentSlots - 1; kind >= 0; --kind)
        if (Component* c = GetEngineComponent(static_cast<SystemIndex>(kind)))
            c->SetActive(active);
    for (size_t i = Components.size(); i-- > FirstGameEntry;)
        if (Components[i] >= 0)
            if (CustomComponent* c = GameComponentAt(Components[i]))
                c->SetActive(active);
}

void GameObject::SetChildrenActive(bool active)
{
    for (GameObject* child : ChildObjects(*this))
        child->SetActive(active);
}

void GameObject::SetDescendantsActive(bool active)
{
    for (GameObject* child : ChildObjects(*this))
    {
        child->SetDescendantsActive(active);
        child->SetActive(active);
    }
}

void GameObject::ListComponents(std::vector<Component*>& out) const
{
    out.clear();
    for (int32_t kind = EngineComponentSlots - 1; kind >= 0; --kind)
        if (Component* c = GetEngineComponent(static_cast<SystemIndex>(kind)))
            out.push_back(c);
    for (size_t i = Components.size(); i-- > FirstGameEntry;)
        if (Components[i] >= 0)
            if (CustomComponent* c = GameComponentAt(Components[i]))
                out.push_back(c);
}

void GameObject::SendCollision(int32_t state, Collision3D* other)
{
    // A handler may remove its own component: the memory must outlive the call.
    CustomSystem::BusyScope busy(CustomSystem::Instance());
    // Indices are read afresh on every step: a handler may remove components of this object.
    for (size_t i = Components.size(); i-- > FirstGameEntry;)
    {
        // The size is tested again because one handler may remove several components: if 14
        // entries shrink to 12 during the call at 13, index 12 is past the end.
        if (i >= Components.size() || Components[i] < 0)
            continue;
        CustomComponent* c = GameComponentAt(Components[i]);
        if (!c || !c->IsAliveAndActive() || !c->Started)
            continue;
        switch (state)
        {
        case 0: c->OnCollisionEnter(other); break;
        case 1: c->OnCollisionExit(other); break;
        case 2: c->OnCollisionStay(other); break;
        default: break;
        }
    }
}

void GameObject::Destroy()
{
    // A second call stops here, so children attached since the first are not queued by it; the
    // manager picks those up in RemoveQueuedObjects.
    if (DestroyPending)
        return;
    if (GameObjectManager* manager = GameObjectManager::Active())
        manager->Destroy(Index);
}

void GameObject::Reset()
{
    DestroyPending = 0;
    // The vector keeps its length, so game entries of the slot's previous object remain as free
    // ones. Index must already be set by the caller, since the new transform is added under it.
    for (int32_t& entry : Components)
        entry = -1;
    TransformSystem* transforms = TransformSystem::Instance();
    if (Components[ToInt(SystemIndex::Transform)] < 0 && transforms)
        Components[ToInt(SystemIndex::Transform)] = transforms->Add(Index)->Index;
}

void GameObject::DestroyComponents()
{
    for (int32_t kind = EngineComponentSlots - 1; kind >= 0; --kind)
    {
        int32_t& entry = Components[static_cast<size_t>(kind)];
        if (entry < 0)
            continue;
        const int32_t index = entry;
        // Cleared before the removal, so code that runs during it no longer finds this component
        // on the object.
        entry = -1;
        SystemTable::RemoveComponent(kind, index);
    }
    for (size_t i = Components.size(); i-- > FirstGameEntry;)
    {
        if (i >= Components.size() || Components[i] < 0)
            continue;
        const int32_t index = Components[i];
        Components[i] = -1;
        RemoveGameComponent(index);
    }
}
