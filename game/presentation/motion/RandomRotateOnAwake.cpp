/*
 * Sets a random orientation once, in Init, from the shared game generator. The number and order of
 * draws matter, as they shift what later users of the generator get.
 */
#include "game/presentation/motion/RandomRotateOnAwake.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "engine/platform/system/Random.h"

REGISTER_COMPONENT(RandomRotateOnAwake);

namespace
{
// A draw only for a chosen axis, so unchosen ones leave the generator where it was.
float DrawAngle(bool chosen)
{
    if (!chosen)
        return 0.0f;
    // Maps 0 to 32767 onto a full turn in radians; a draw of 16384 gives about 3.1417, half a
    // turn.
    return static_cast<float>(platform::GameRand() / 32767.0) * 3.1415927f * 2.0f;
}
} // namespace

void RandomRotateOnAwake::Init()
{
    Transform* own = GetOwner() ? GetOwner()->GetTransform() : nullptr;
    // Drawn into locals because C++ leaves the evaluation order of call arguments open. The draws
    // are made even without a transform.
    const float x = DrawAngle(XRotate);
    const float y = DrawAngle(YRotate);
    const float z = DrawAngle(ZRotate);
    if (own)
        own->SetEulerRadians(x, y, z);
}

void RandomRotateOnAwake::BuildFields()
{
    using namespace FieldText;
    using R = RandomRotateOnAwake;
    AddField(MakeFieldDescriptor<R>("XRotate", FieldKind::Bool, &BoolToText<R>, &BoolFromText<R>, &R::GetXRotate,
                                    &R::SetXRotate));
    AddField(MakeFieldDescriptor<R>("YRotate", FieldKind::Bool, &BoolToText<R>, &BoolFromText<R>, &R::GetYRotate,
                                    &R::SetYRotate));
    AddField(MakeFieldDescriptor<R>("ZRotate", FieldKind::Bool, &BoolToText<R>, &BoolFromText<R>, &R::GetZRotate,
                                    &R::SetZRotate));
}
