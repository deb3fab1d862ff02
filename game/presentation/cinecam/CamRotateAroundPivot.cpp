/*
 * Creates a pivot object, hangs the step's camera below it and turns the pivot, which carries the
 * camera around with it. Init does the one-time setup, and Update only rotates the pivot and
 * counts time. The camera itself is never rotated here; its path follows from its place relative
 * to the pivot.
 */
#include "game/presentation/cinecam/CamRotateAroundPivot.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "game/presentation/cinecam/CinematicStep.h"

REGISTER_COMPONENT(CamRotateAroundPivot);

void CamRotateAroundPivot::Init()
{
    Elapsed = 0.0f;
    GameObject* pivotObject = PrefabCache::Instantiate("emptyGO");
    Transform* pivot = pivotObject ? pivotObject->GetTransform() : nullptr;
    Pivot = CompHandle<Transform>(pivot);
    // Without the prefab the camera keeps its old parent and nothing turns, but Update still
    // counts and can end the step.
    if (!pivot)
        return;
    pivot->SetPosition(PivotPosition);
    if (Transform* camera = StepCamera(*this))
        camera->SetParentObject(pivotObject);
}

void CamRotateAroundPivot::Update(float dt)
{
    // An OffsetVector of (0, 90, 0) gives a quarter turn a second, so the camera comes full circle
    // in 4 seconds.
    if (Transform* pivot = Pivot.Get())
        pivot->RotateDegrees(OffsetVector.x * dt, OffsetVector.y * dt, OffsetVector.z * dt);
    Elapsed += dt;
    // All three conditions must hold: a KillTimer of 0 keeps the orbit going without end, and so
    // does IncreaseSequence being off, whatever the timer says.
    if (Elapsed >= KillTimer && KillTimer > 0.0f && IncreaseSequence)
        EndSequenceStep(StepCamera(*this), *this, ClassTypeId);
}

void CamRotateAroundPivot::BuildFields()
{
    using namespace FieldText;
    using C = CamRotateAroundPivot;
    AddField(MakeFieldDescriptor<C>("Pivot Position", FieldKind::Vec3, &Vec3ToText<C>, &Vec3RefFromText<C>,
                                    &C::GetPivotPosition, &C::SetPivotPosition));
    AddField(MakeFieldDescriptor<C>("Offset Vector", FieldKind::Vec3, &Vec3ToText<C>, &Vec3RefFromText<C>,
                                    &C::GetOffsetVector, &C::SetOffsetVector));
    AddField(MakeFieldDescriptor<C>("Orbit Speed", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetOrbitSpeed, &C::SetOrbitSpeed));
    AddField(MakeFieldDescriptor<C>("Kill Timer", FieldKind::Plain, &FloatToText<C>, &FloatByValueFromText<C>,
                                    &C::GetKillTimer, &C::SetKillTimer));
    AddField(MakeFieldDescriptor<C>("Increase Sequence", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>,
                                    &C::GetIncreaseSequence, &C::SetIncreaseSequence));
    AddField(MakeFieldDescriptor<C>("Offset is Destination", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>,
                                    &C::GetOffsetIsDestination, &C::SetOffsetIsDestination));
}
