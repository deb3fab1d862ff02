/*
 * Fires one fanned step of the red shell-fish's attack: three ground waves at the same distance,
 * each turned differently about the y axis. The distance comes from the base class's step count,
 * which firing does not change.
 */
#include "game/enemies/shellfish/ShellFishRedWeap.h"

#include "engine/core/components/Registration.h"

#include <cmath>

REGISTER_COMPONENT(ShellFishRedWeap);

void ShellFishRedWeap::FireWaves()
{
    if (const Transform* parent = Parent.Get())
        FireStep(*parent);
}

void ShellFishRedWeap::FireStep(const Transform& shellFish)
{
    const Quaternion facing = shellFish.GetWorldRotation();
    const float half = AngleOfSpread * 3.14159265358979f / 180.0f * 0.5f;
    for (const float side : {-1.0f, 0.0f, 1.0f})
    {
        // A quaternion holds half the turn: a spread of 15 degrees gives half = 0.131 radians,
        // hence rows at -15, 0 and 15 degrees.
        const Quaternion turn(std::cos(half * side), 0.0f, std::sin(half * side), 0.0f);
        PlaceGroundWave(GroundWavePrefab, DmgSpherePrefab, shellFish, facing * turn, StepDistance(), RadiusOfEffect);
    }
}

void ShellFishRedWeap::BuildFields()
{
    using T = ShellFishRedWeap;
    using namespace FieldText;
    BuildSharedFields();
    AddField(MakeFieldDescriptor<T>("AngleOfSpread", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetAngleOfSpread, &T::SetAngleOfSpread));
}
