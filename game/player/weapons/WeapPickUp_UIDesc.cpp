/*
 * Exposes two strings as named text fields, so a weapon's display data can be set from scene or
 * prefab text; there is no per-frame work and the values are stored as given.
 */
#include "game/player/weapons/WeapPickUp_UIDesc.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(WeapPickUp_UIDesc);

void WeapPickUp_UIDesc::BuildFields()
{
    using T = WeapPickUp_UIDesc;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("ImgName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>, &T::GetImgName,
                                    &T::SetImgName));
    AddField(MakeFieldDescriptor<T>("Desc", FieldKind::Plain, &StringToText<T>, &StringFromText<T>, &T::GetDesc,
                                    &T::SetDesc));
}
