#include "game/player/WeapPickUp_UIDesc.h"

#include "engine/core/FieldText.h"
#include "engine/core/Registration.h"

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
