/*
 * Switches one named object on or off from a single Update and then goes inactive. Update first
 * draws against ActivationPercentage, then climbs the parents to a starting transform, lets
 * Candidates list the objects to look at, and applies ActivityState to the first whose name
 * matches. Each path through Update ends in SetActive(false), so a failed draw or an unmatched
 * name is not tried again unless something reactivates the toggle.
 */
#include "game/levels/switches/ToggleGameObject.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/platform/system/Random.h"

#include <cstdlib>
#include <vector>

REGISTER_COMPONENT(ToggleGameObject);

namespace
{
// The objects the search looks at: the direct children of the transform reached, or the roots.
void Candidates(const Transform* start, std::vector<GameObject*>& out)
{
    // Climbing past a root leaves no transform, and roots have no common parent whose children
    // could be listed.
    if (!start)
    {
        GetRootGameObjects(out);
        return;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(start->GetChildren().size()); ++i)
        if (const Transform* child = start->GetChild(i))
            out.push_back(child->GetOwner());
}
} // namespace

void ToggleGameObject::SetActivationPercentage(float percent)
{
    // Clamping turns 250 into exactly 100, which matches the comparison in Update that skips the
    // draw; -5 becomes 0.
    ActivationPercentage = percent < 0.0f ? 0.0f : percent > 100.0f ? 100.0f : percent;
}

void ToggleGameObject::Update(float)
{
    if (ActivationPercentage != 100.0f)
    {
        const float drawn = static_cast<float>(platform::GameRand()) / static_cast<float>(platform::kGameRandMax) * 100.0f;
        // At 30 percent, a draw of 45 ends here without switching anything, while 30 or less goes
        // on.
        if (drawn > ActivationPercentage)
        {
            SetActive(false);
            return;
        }
    }
    GameObject* owner = GetOwner();
    const Transform* start = owner ? owner->GetTransform() : nullptr;
    // The sign does not matter: -2 and 2 both climb to the grandparent. The loop stops early once
    // a parent is missing.
    for (int32_t up = std::abs(HierarchyPosition); up > 0 && start; --up)
        start = start->GetParent();
    std::vector<GameObject*> candidates;
    Candidates(start, candidates);
    for (GameObject* candidate : candidates)
    {
        if (!candidate || candidate->GetName() != TargetObjectName)
            continue;
        if (TargetChildren)
            candidate->SetChildrenActive(ActivityState);
        candidate->SetActive(ActivityState);
        break;
    }
    // After the target: the toggle may be among the objects switched.
    SetActive(false);
}

void ToggleGameObject::BuildFields()
{
    using namespace FieldText;
    using T = ToggleGameObject;
    AddField(MakeFieldDescriptor<T>("TargetObjectName", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetTargetObjectName, &T::SetTargetObjectName));
    AddField(MakeFieldDescriptor<T>("ActivityState", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>,
                                    &T::GetActivityState, &T::SetActivityState));
    AddField(MakeFieldDescriptor<T>("TargetChildren", FieldKind::Bool, &BoolToText<T>, &BoolFromText<T>,
                                    &T::GetTargetChildren, &T::SetTargetChildren));
    AddField(MakeFieldDescriptor<T>("HierarchyPosition", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                    &T::GetHierarchyPosition, &T::SetHierarchyPosition));
    AddField(MakeFieldDescriptor<T>("ActivationPercentage", FieldKind::Plain, &FloatToText<T>,
                                    &FloatByValueFromText<T>, &T::GetActivationPercentage,
                                    &T::SetActivationPercentage));
}
