/*
 * Registers the two shop-stand components and ties their fields to text converters and accessors,
 * so that a weapon and a price can be read from text and written back.
 */
#include "game/player/economy/Buyable.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(Buyable);
REGISTER_COMPONENT(ShopItem);

void Buyable::BuildFields()
{
    using T = Buyable;
    using namespace FieldText;
    // Weap is a uint32_t hash in memory, so it needs the prefab-reference converters, while Cost
    // goes through the plain integer ones.
    AddField(MakeFieldDescriptor<T>("Weap", FieldKind::PrefabReference, &PrefabRefToText<T>, &PrefabRefFromText<T>,
                                    &T::GetWeap, &T::SetWeap));
    AddField(MakeFieldDescriptor<T>("Cost", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>, &T::GetCost,
                                    &T::SetCost));
}

void ShopItem::BuildFields()
{
    using T = ShopItem;
    using namespace FieldText;
    AddField(MakeFieldDescriptor<T>("Cost", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>, &T::GetCost,
                                    &T::SetCost));
}
