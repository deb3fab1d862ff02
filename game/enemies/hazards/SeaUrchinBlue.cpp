/*
 * Calls one state handler per frame through a member-function pointer; Init selects the first
 * table entry, and until then Update does nothing.
 */
#include "game/enemies/hazards/SeaUrchinBlue.h"

#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"

#include <cstdio>

REGISTER_COMPONENT(SeaUrchinBlue);

void SeaUrchinBlue::Init()
{
    Current = Handlers[0];
}

void SeaUrchinBlue::Update(float dt)
{
    if (Current)
        (this->*Current)(dt);
}

void SeaUrchinBlue::IdleState(float)
{
    Announce(&SeaUrchinBlue::IdleState, "Urchin idle state");
}

void SeaUrchinBlue::JumpState(float)
{
    Announce(&SeaUrchinBlue::JumpState, "Urchin jump state");
}

void SeaUrchinBlue::ExplodeState(float)
{
    Announce(&SeaUrchinBlue::ExplodeState, "Urchin explode state");
}

// Remembers only the last handler that printed, so returning to a state after another one prints
// its line again; the null start lets the first call through.
void SeaUrchinBlue::Announce(Handler handler, const char* line)
{
    if (Announced == handler)
        return;
    Announced = handler;
    std::printf("%s\n", line);
}

void SeaUrchinBlue::BuildFields()
{
    using T = SeaUrchinBlue;
    AddField(MakeFieldDescriptor<T>("DistToActivate", FieldKind::Plain, &FieldText::FloatToText<T>,
                                    &FieldText::FloatByValueFromText<T>, &T::GetDistToActivate,
                                    &T::SetDistToActivate));
}
