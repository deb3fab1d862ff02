/*
 * Steers an object from one numbered waypoint to the next. SetWaypoint turns the number into a
 * target by looking up an object by name, Update moves the owner and turns it to that target, and
 * a starting collision advances the number and repeats the lookup. Update works from the stored
 * handles, so the name search runs only at the start and on contact.
 */
#include "game/front/mainmenu/MenuFishTank.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LockOntoTarget.h"

#include <string>

REGISTER_COMPONENT(MenuFishTank);

namespace
{

// The number replaces a single character of the name, so 9 is the highest it can express.
constexpr int32_t kLastNamedWaypoint = 9;

} // namespace

void MenuFishTank::Init()
{
    SetWaypoint();
    const GameObject* owner = GetOwner();
    OwnTransform = CompHandle<Transform>(owner ? owner->GetTransform() : nullptr);
}

void MenuFishTank::SetWaypoint()
{
    // This also catches a MaxWaypoints above 10: with 12, the step from 9 to 10 passes the
    // collision test and is turned back to 1 here.
    if (Waypoint < 1 || Waypoint > kLastNamedWaypoint)
        Waypoint = 1;
    std::string name = "FT_Waypt0";
    // Replaces the trailing 0, so Waypoint 4 looks for "FT_Waypt4".
    name.back() = char('0' + Waypoint);
    const GameObjectHandle handle = FindGameObjectHandle(name);
    const GameObject* waypoint = handle.Get();
    WaypointTarget = CompHandle<Transform>(waypoint ? waypoint->GetTransform() : nullptr);
    const GameObject* owner = GetOwner();
    if (LockOntoTarget* lock = owner ? owner->Get<LockOntoTarget>() : nullptr)
        lock->SetTarget(handle);
}

void MenuFishTank::Update(float dt)
{
    Transform* own = OwnTransform.Get();
    if (!own)
        return;
    // The step comes before the turn, so it follows the heading left by the previous update.
    own->TranslateLocal(0.0f, 0.0f, Speed * dt);
    if (const Transform* target = WaypointTarget.Get())
        own->LookAtTransform(*target, Vec3(0.0f, 1.0f, 0.0f));
}

void MenuFishTank::OnCollisionEnter(Collision3D*)
{
    // With MaxWaypoints at 8, 6 becomes 7, and 7 becomes 8 and then 1.
    ++Waypoint;
    // At or past the last: a start number above it would otherwise never wrap.
    if (Waypoint >= MaxWaypoints)
        Waypoint = 1;
    SetWaypoint();
}

void MenuFishTank::BuildFields()
{
    using namespace FieldText;
    using T = MenuFishTank;
    auto whole = [](const char* name, int32_t (T::*getter)() const, void (T::*setter)(int32_t))
    { AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>, getter, setter)); };
    AddField(MakeFieldDescriptor<T>("Speed", FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>,
                                    &T::GetSpeed, &T::SetSpeed));
    whole("Waypoint", &T::GetWaypoint, &T::SetWaypoint);
    whole("MaxWaypoints", &T::GetMaxWaypoints, &T::SetMaxWaypoints);
}
