/*
 * Reuses a fixed set of objects as endless scenery by wrapping their positions round a box that
 * travels with the camera. Init detaches the children and remembers them by handle, so Update can
 * compare their positions directly with the world-space box centre. Each axis is wrapped on its
 * own, and an object that is no longer live is passed over.
 */
#include "game/presentation/scenery/ObjectBoxRepeater.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/core/scene/FieldText.h"
#include "game/presentation/LiveComponent.h"

REGISTER_COMPONENT(ObjectBoxRepeater);

namespace
{
// One box size across when the coordinate lies outside [centre - half, centre + half].
bool Wrap(float& p, float centre, float half, float size)
{
    // With centre 0 and size 150, 80 becomes -70, while exactly 75 stays. A coordinate of 400
    // needs three frames: 250, 100, then -50.
    const float d = p - centre;
    if (d < -half)
        p += size;
    else if (d > half)
        p -= size;
    else
        return false;
    return true;
}
} // namespace

void ObjectBoxRepeater::Init()
{
    Objects.clear();
    if (const Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr)
    {
        TransformSystem* system = TransformSystem::Instance();
        std::vector<Transform*> children;
        // The children are copied into a list first, since SetParent changes the parent's links
        // while the loop runs.
        system->CollectTransforms(own->Children, children);
        for (Transform* child : children)
        {
            Objects.emplace_back(child);
            // Its local numbers now count in world space.
            system->SetParent(child->Index, -1);
        }
    }
    // The halves set the edges and the full sizes set the jump, so a Width changed after Init
    // alters only the jump.
    HalfWidth = Width * 0.5f;
    HalfHeight = Height * 0.5f;
    HalfDepth = Depth * 0.5f;
}

void ObjectBoxRepeater::Update(float)
{
    const CameraView& view = Engine::Instance()->Cameras.View;
    // The centre follows the full view direction, so looking up or down also moves the box
    // vertically.
    const Vec3 centre = view.Eye + view.Forward * DistInFront;
    for (const auto& handle : Objects)
    {
        Transform* t = LiveComponent(handle);
        if (!t)
            continue;
        Vec3 p = t->Position;
        bool moved = Wrap(p.x, centre.x, HalfWidth, Width);
        // Wrap stands before "|| moved" on purpose: the other way round, a wrap on x would
        // short-circuit and skip this axis.
        moved = Wrap(p.y, centre.y, HalfHeight, Height) || moved;
        moved = Wrap(p.z, centre.z, HalfDepth, Depth) || moved;
        // An object inside the box is not written to at all.
        if (moved)
            t->SetPosition(p);
    }
}

void ObjectBoxRepeater::BuildFields()
{
    using namespace FieldText;
    using O = ObjectBoxRepeater;
    AddField(MakeFieldDescriptor<O>("Width", FieldKind::Plain, &FloatToText<O>, &FloatByValueFromText<O>,
                                    &O::GetWidth, &O::SetWidth));
    AddField(MakeFieldDescriptor<O>("Depth", FieldKind::Plain, &FloatToText<O>, &FloatByValueFromText<O>,
                                    &O::GetDepth, &O::SetDepth));
    AddField(MakeFieldDescriptor<O>("Height", FieldKind::Plain, &FloatToText<O>, &FloatByValueFromText<O>,
                                    &O::GetHeight, &O::SetHeight));
    AddField(MakeFieldDescriptor<O>("DistInFront", FieldKind::Plain, &FloatToText<O>, &FloatByValueFromText<O>,
                                    &O::GetDistInFront, &O::SetDistInFront));
}
