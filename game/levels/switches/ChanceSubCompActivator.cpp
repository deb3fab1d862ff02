/*
 * Makes a single random draw at Init and, on success, passes the owner's transform to
 * SpawnTrigger::ActivateSubtree; a failed draw is not repeated later.
 */
#include "game/levels/switches/ChanceSubCompActivator.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/platform/system/Random.h"
#include "game/levels/triggers/SpawnTrigger.h"

REGISTER_COMPONENT(ChanceSubCompActivator);

void ChanceSubCompActivator::Init()
{
    // A draw of 3277 gives about 10 and passes the default 20; 16384 gives about 50 and fails. A
    // chance of 0 never passes, since the draw is never below 0.
    const float drawn = static_cast<float>(platform::GameRand()) / static_cast<float>(platform::kGameRandMax) * 100.0f;
    if (!(PercentageChance > drawn))
        return;
    GameObject* owner = GetOwner();
    SpawnTrigger::ActivateSubtree(CompHandle<Transform>(owner ? owner->GetTransform() : nullptr));
}

void ChanceSubCompActivator::BuildFields()
{
    using namespace FieldText;
    using C = ChanceSubCompActivator;
    AddField(MakeFieldDescriptor<C>("PercentageChance", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetPercentageChance, &C::SetPercentageChance));
}
