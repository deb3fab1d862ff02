#include "engine/core/components/CustomSystem.h"

#include <algorithm>

#include "engine/core/components/CustomComponent.h"
#include "engine/core/objects/SceneEpoch.h"
#include "engine/core/components/SystemTable.h"

namespace
{
std::vector<CustomSystem*>& Instances()
{
    static std::vector<CustomSystem*> instances;
    return instances;
}

// Drops entry i by moving the last entry into its place.
void SwapRemove(std::vector<int32_t>& list, size_t i)
{
    list[i] = list.back();
    list.pop_back();
}
} // namespace

CustomSystem::CustomSystem()
{
    Components.reserve(ReservedCount);
    NewList.reserve(ReservedCount);
    PendingList.reserve(ReservedCount);
    RunningList.reserve(ReservedCount);
    SystemTable::Register(SystemIndex::CustomSystem,
                          {this,
                           [](void* system, int32_t index) { static_cast<CustomSystem*>(system)->RemoveAt(index); },
                           [](void* system, int32_t index) -> Component* {
                               return static_cast<CustomSystem*>(system)->GetAt(index);
                           }});
    Instances().push_back(this);
    Current = this;
}

CustomSystem::~CustomSystem()
{
    Clear();
    SystemTable::Unregister(SystemIndex::CustomSystem, this);
    auto& list = Instances();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    Current = list.empty() ? nullptr : list.back();
}

int32_t CustomSystem::Add(CustomComponent* component)
{
    const int32_t index = static_cast<int32_t>(Components.size());
    Components.push_back(component);
    component->Reuse(index);
    NewList.push_back(index);
    return index;
}

CustomComponent* CustomSystem::GetAt(int32_t index) const
{
    return static_cast<uint32_t>(index) < Components.size() ? Components[static_cast<size_t>(index)] : nullptr;
}

void CustomSystem::RemoveAt(int32_t index)
{
    CustomComponent* component = GetAt(index);
    if (!component || std::find(Destroying.begin(), Destroying.end(), component) != Destroying.end())
        return;
    // The entry stays until OnDestroy returns, so that the component's own handle still finds it
    // there (to unsubscribe, to be told apart by a manager); a removal of the same component from
    // inside it (removing itself again, destroying its object) is ignored.
    Destroying.push_back(component);
    Enter();
    component->OnDestroy();
    Destroying.erase(std::find(Destroying.begin(), Destroying.end(), component));
    // A Clear from inside OnDestroy has emptied the table already and left this one to us.
    if (GetAt(index) == component)
        Components[static_cast<size_t>(index)] = nullptr;
    Graveyard.push_back(component);
    Leave();
}

void CustomSystem::FreeGraveyard()
{
    // A destructor may remove further components; they join the list and go in the same loop.
    while (!Graveyard.empty())
    {
        CustomComponent* component = Graveyard.back();
        Graveyard.pop_back();
        delete component;
    }
}

void CustomSystem::StartPass()
{
    // Newest first into the pending list: with the start pass's swap-removal, components added
    // together start last one first, then the others in the order they were added.
    for (auto it = NewList.rbegin(); it != NewList.rend(); ++it)
        PendingList.push_back(*it);
    NewList.clear();

    size_t i = 0;
    while (i < PendingList.size())
    {
        const int32_t entry = PendingList[i];
        CustomComponent* component = GetAt(entry);
        if (!component)
        {
            SwapRemove(PendingList, i);
            continue;
        }
        if (!component->IsAliveAndActive())
        {
            ++i;
            continue;
        }
        component->Init();
        component->Started = 1;
        RunningList.push_back(entry);
        SwapRemove(PendingList, i);
    }
}

template <typename F>
void CustomSystem::RunningPass(F&& call)
{
    size_t i = 0;
    while (i < RunningList.size())
    {
        CustomComponent* component = GetAt(RunningList[i]);
        if (!component)
        {
            SwapRemove(RunningList, i);
            continue;
        }
        if (component->IsAliveAndActive())
            call(component);
        ++i;
    }
}

void CustomSystem::EarlyUpdate(float dt)
{
    Enter();
    StartPass();
    if (!Paused)
        RunningPass([dt](CustomComponent* c) { c->EarlyUpdate(dt); });
    Leave();
}

void CustomSystem::Update(float dt)
{
    if (Paused)
        return;
    Enter();
    RunningPass([dt](CustomComponent* c) { c->Update(dt); });
    Leave();
}

void CustomSystem::Clear()
{
    // Taken out of the table first, so a destructor that looks the table up finds no half-gone entry.
    std::vector<CustomComponent*> components;
    components.swap(Components);
    Components.reserve(ReservedCount);
    NewList.clear();
    PendingList.clear();
    RunningList.clear();
    for (CustomComponent* component : components)
        if (std::find(Destroying.begin(), Destroying.end(), component) == Destroying.end())
            delete component;
    if (BusyDepth == 0)
        FreeGraveyard();
    AdvanceSceneEpoch();
}

CustomComponent* ResolveComponentAt(const CustomComponent*, int32_t index)
{
    CustomSystem* system = CustomSystem::Instance();
    return system ? system->GetAt(index) : nullptr;
}
