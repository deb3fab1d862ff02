/*
 * Registers a component that holds two values and makes them readable and writable as scene text;
 * it applies neither to a camera or prefab.
 */
#include "game/presentation/utility/FOVChanger.h"

#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"

REGISTER_COMPONENT(FOVChanger);

void FOVChanger::BuildFields()
{
    using namespace FieldText;
    using T = FOVChanger;
    AddField(MakeFieldDescriptor<T>("CurrentFOV", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetCurrentFOV, &T::SetCurrentFOV));
    // The reader has to match the setter, which takes its value by const reference here and by
    // value above.
    AddField(MakeFieldDescriptor<T>("PrefabHandleTest", FieldKind::PrefabReference, &PrefabRefToText<T>,
                                    &PrefabRefRefFromText<T>, &T::GetPrefabHandleTest, &T::SetPrefabHandleTest));
}
