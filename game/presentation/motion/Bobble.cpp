/*
 * Sways an object by adding a cosine-shaped velocity to its transform each frame. No rest position
 * is stored, so movement from elsewhere is kept and the sway goes on from there.
 */
#include "game/presentation/motion/Bobble.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LiveComponent.h"

#include <cmath>

REGISTER_COMPONENT(Bobble);

void Bobble::Init()
{
    Phase = 0.0f;
    Own = CompHandle<Transform>(GetOwner() ? GetOwner()->GetTransform() : nullptr);
}

void Bobble::Update(float dt)
{
    Transform* own = LiveComponent(Own);
    if (!own)
        return;
    Phase += dt;
    // Subtracting keeps the remainder. The wrap is a whole number of turns, so for whole-number
    // speeds the cosine carries on without a visible jump.
    if (Phase >= PhaseWrap)
        Phase -= PhaseWrap;
    own->TranslateLocal(Magnitude.x * dt * std::cos(Speed.x * Phase), Magnitude.y * dt * std::cos(Speed.y * Phase),
                        Magnitude.z * dt * std::cos(Speed.z * Phase));
}

void Bobble::BuildFields()
{
    using namespace FieldText;
    using B = Bobble;
    AddField(MakeFieldDescriptor<B>("Magnitude", FieldKind::Vec3, &Vec3ToText<B>, &Vec3RefFromText<B>,
                                    &B::GetMagnitude, &B::SetMagnitude));
    AddField(MakeFieldDescriptor<B>("Speed", FieldKind::Vec3, &Vec3ToText<B>, &Vec3RefFromText<B>, &B::GetSpeed,
                                    &B::SetSpeed));
}
