#pragma once

#include <cstdint>

#include "engine/core/components/CustomSystem.h"
#include "engine/core/components/EngineComponent.h"

// Base of every game component class T:
//     namespace ComponentNames { inline constexpr char TimedDestroy[] = "TimedDestroy"; }
//     class TimedDestroy : public GameComponent<TimedDestroy, ComponentNames::TimedDestroy> {...};
// T overrides the operations of CustomComponent it needs and may declare BuildFields.
template <typename T, const char* Name>
class GameComponent : public EngineComponent<T, CustomSystem, Name, ToInt(SystemIndex::CustomSystem)>
{
public:
    using Base = EngineComponent<T, CustomSystem, Name, ToInt(SystemIndex::CustomSystem)>;

    // The factory: a new T with its defaults, entered in the engine's CustomSystem, owned by the
    // object at ownerIndex. Null when there is no CustomSystem.
    static Component* Create(int32_t ownerIndex)
    {
        CustomSystem* system = CustomSystem::Instance();
        if (!system)
            return nullptr;
        T* component = new T();
        system->Add(component);
        component->OwnerIndex = ownerIndex;
        component->TypeId = Base::ClassTypeId;
        return component;
    }

    // Enters T in the ComponentRegistry; returns its type id.
    static uint32_t RegisterType() { return Base::RegisterWith(&Create); }
};
