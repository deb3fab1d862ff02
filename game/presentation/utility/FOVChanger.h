#pragma once
// Data only: a field of view and a prefab reference that scenes can carry for tools and tests.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char FOVChanger[] = "FOVChanger";
}

class FOVChanger : public GameComponent<FOVChanger, ComponentNames::FOVChanger>
{
public:
    // "CurrentFOV", "PrefabHandleTest" after "Active".
    static void BuildFields();

    float GetCurrentFOV() const { return CurrentFOV; }
    void SetCurrentFOV(float v) { CurrentFOV = v; }
    uint32_t GetPrefabHandleTest() const { return PrefabHandleTest; }
    void SetPrefabHandleTest(const uint32_t& v) { PrefabHandleTest = v; }

    float CurrentFOV = 60.0f;
    uint32_t PrefabHandleTest = 0; // prefab name hash, 0 for none
};
