#pragma once
// A prop that breaks: once its own GenericHealth is exactly 0 (the dealers clamp it there) the
// prefab "Debris" is left at its world position and the object goes. A prop whose scene sets no
// Health breaks in its first frame.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

class GenericHealth;

namespace ComponentNames
{
inline constexpr char Destructible[] = "Destructible";
}

class Destructible : public GameComponent<Destructible, ComponentNames::Destructible>
{
public:
    void Init() override;
    void Update(float dt) override;

    uint32_t GetDebris() const { return Debris; }
    void SetDebris(uint32_t hash) { Debris = hash; }

    // "Debris" after "Active".
    static void BuildFields();

    uint32_t Debris = 0;
    CompHandle<GenericHealth> Health;
};
