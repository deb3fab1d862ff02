#pragma once
// A trigger volume of the menu's backdrop: every contact that starts releases one "ObjToSpawn"
// at each of its child points, placed and turned like the point.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <cstdint>
#include <vector>

namespace ComponentNames
{
inline constexpr char MM_TriggerSpawnPt[] = "MM_TriggerSpawnPt";
}

class MM_TriggerSpawnPt : public GameComponent<MM_TriggerSpawnPt, ComponentNames::MM_TriggerSpawnPt>
{
public:
    // The direct children of its own transform, in child order.
    void Init() override;
    // What entered is not looked at.
    void OnCollisionEnter(Collision3D* other) override;

    // "ObjToSpawn" after "Active".
    static void BuildFields();

    uint32_t GetObjToSpawn() const { return ObjToSpawn; }
    void SetObjToSpawn(uint32_t v) { ObjToSpawn = v; }

    uint32_t ObjToSpawn = 0;
    std::vector<CompHandle<Transform>> SpawnPoints;
};
