#pragma once
// The start of a sea-urchin enemy: a table of three state handlers (idle, jump, explode) of
// which only the idle one is ever made current. Each handler announces its state with one line
// on standard output ("Urchin idle state" ...), once when the urchin enters the state rather
// than every frame, so an idling urchin does not flood the output.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char SeaUrchinBlue[] = "SeaUrchinBlue";
}

class SeaUrchinBlue : public GameComponent<SeaUrchinBlue, ComponentNames::SeaUrchinBlue>
{
public:
    using Handler = void (SeaUrchinBlue::*)(float dt);

    // The idle handler becomes the current one.
    void Init() override;
    // The current handler, with the frame time.
    void Update(float dt) override;

    void IdleState(float dt);
    void JumpState(float dt);
    void ExplodeState(float dt);

    // "DistToActivate" after "Active".
    static void BuildFields();

    float GetDistToActivate() const { return DistToActivate; }
    void SetDistToActivate(float v) { DistToActivate = v; }

    float DistToActivate = 0.0f; // no behaviour reads it yet

    Handler Handlers[3] = {&SeaUrchinBlue::IdleState, &SeaUrchinBlue::JumpState, &SeaUrchinBlue::ExplodeState};
    Handler Current = nullptr;

private:
    // The line, unless this handler already announced itself last.
    void Announce(Handler handler, const char* line);
    Handler Announced = nullptr;
};
