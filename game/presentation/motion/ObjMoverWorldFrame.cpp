/*
 * Shifts an object through world space by a fixed velocity. Direction is not normalised, so its
 * length is the speed: (0, 0, 2) over 0.5 s moves it 1 unit.
 */
#include "game/presentation/motion/ObjMoverWorldFrame.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LiveComponent.h"

REGISTER_COMPONENT(ObjMoverWorldFrame);

void ObjMoverWorldFrame::Init()
{
    Own = CompHandle<Transform>(GetOwner() ? GetOwner()->GetTransform() : nullptr);
}

void ObjMoverWorldFrame::Update(float dt)
{
    Transform* own = LiveComponent(Own);
    if (!own)
        return;
    // The world position is read next, so the matrix is brought up to date first; a stale one
    // would drop recent local moves.
    TransformSystem::Instance()->UpdateWorldMatrixNow(own);
    own->SetWorldPosition(own->GetWorldPosition() + Direction * dt);
}

void ObjMoverWorldFrame::BuildFields()
{
    using namespace FieldText;
    using O = ObjMoverWorldFrame;
    AddField(MakeFieldDescriptor<O>("Direction", FieldKind::Vec3, &Vec3ToText<O>, &Vec3RefFromText<O>,
                                    &O::GetDirection, &O::SetDirection));
}
