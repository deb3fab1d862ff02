/*
 * Steps a lock-on target round a ring of waypoints, one step per contact with the waypoint layer.
 * Init gathers the waypoints from the named group and leaves a single one active; each accepted
 * contact then moves that active state and the lock's target on together. Current is the shared
 * position in the ring and must index Waypoints whenever the list is not empty. Without a group or
 * children the list stays empty and contacts do nothing.
 */
#include "game/presentation/motion/WaypointFollower.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LiveComponent.h"

REGISTER_COMPONENT(WaypointFollower);

void WaypointFollower::Init()
{
    Current = StartIndex;
    Waypoints.clear();
    LockOntoTarget* lock = GetOwner() ? GetOwner()->Get<LockOntoTarget>() : nullptr;
    Lock = CompHandle<LockOntoTarget>(lock);
    // Only the offset is touched here; the lock's target is first written by a contact.
    if (lock)
        lock->Offset = Vec3();
    const GameObject* group = WPName.empty() ? nullptr : FindGameObject(WPName);
    const Transform* root = group ? group->GetTransform() : nullptr;
    if (!root)
        return;
    std::vector<Transform*> children;
    TransformSystem::Instance()->CollectTransforms(root->Children, children);
    for (Transform* child : children)
    {
        child->SetActive(false);
        Waypoints.emplace_back(child);
    }
    if (Waypoints.empty())
        return;
    // The current waypoint is the one shown, so the first contact switches off the right one;
    // an index past the list would read outside it.
    const int32_t count = static_cast<int32_t>(Waypoints.size());
    // The second modulo brings negative indices into range: with 5 waypoints, 7 gives 2 and -1
    // gives (-1 + 5) % 5 = 4.
    Current = ((Current % count) + count) % count;
    SetWaypointActive(Current, true);
}

void WaypointFollower::OnCollisionEnter(Collision3D* other)
{
    // The empty check also protects the indexing below, since Current is not brought into range
    // when Init finds no waypoints.
    if (!other || other->MaskLayer != WaypointLayer || Waypoints.empty())
        return;
    // The old waypoint goes off before Current moves, as both calls pick their waypoint by it.
    // With a single waypoint it is switched off and straight on again.
    SetWaypointActive(Current, false);
    Current = Current + 1 < static_cast<int32_t>(Waypoints.size()) ? Current + 1 : 0;
    SetWaypointActive(Current, true);
    if (LockOntoTarget* lock = LiveComponent(Lock))
        lock->Target = Waypoints[size_t(Current)];
}

void WaypointFollower::SetWaypointActive(int32_t index, bool active)
{
    // A waypoint that is no longer live is skipped but keeps its place, so the other indices do
    // not shift.
    if (Transform* waypoint = LiveComponent(Waypoints[size_t(index)]))
        waypoint->SetActive(active);
}

void WaypointFollower::BuildFields()
{
    using namespace FieldText;
    using W = WaypointFollower;
    AddField(MakeFieldDescriptor<W>("WPName", FieldKind::Plain, &StringToText<W>, &StringFromText<W>,
                                    &W::GetWPName, &W::SetWPName));
    AddField(MakeFieldDescriptor<W>("StartIndex", FieldKind::Plain, &UIntToText<W>, &UIntByValueFromText<W>,
                                    &W::GetStartIndex, &W::SetStartIndex));
}
