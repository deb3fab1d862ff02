/*
 * Turns the player's contact with the plate into three steps in a fixed order: swap the texture,
 * move the opener, announce the event. Init looks up the renderer and opener and loads the
 * textures, and the contact handlers use only those results. A missing renderer or opener skips
 * just its own step, so the event is sent either way.
 */
#include "game/levels/switches/SwitchLvl2.h"

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/render/Renderer.h"
#include "engine/graphics/textures/TextureCache.h"
#include "engine/app/Engine.h"
#include "game/levels/switches/SwitchOpenerLvl2.h"
#include "game/rules/TriggerEvent.h"

REGISTER_COMPONENT(SwitchLvl2);

namespace
{
// The texture-table entry of a texture, or 1 (the renderer's fallback) for an empty name or one
// that does not load.
int32_t LoadPlateTexture(const std::string& name)
{
    int32_t index = 1;
    // The failure path returns a literal 1, so nothing depends on what a failed load left in
    // index.
    if (name.empty() || !Graphics::LoadTexture(name.c_str(), index, TextureCache::Mode2D))
        return 1;
    return index;
}
} // namespace

void SwitchLvl2::Init()
{
    GameObject* owner = GetOwner();
    if (!owner)
        return;
    Plate = CompHandle<Renderer>(owner->GetRenderer());
    Transform* own = owner->GetTransform();
    // The target is found by name within the plate's own subtree. If the object or its
    // SwitchOpenerLvl2 is missing, Opener holds null and the contact handlers pass over it.
    Transform* found = own ? Engine::Instance()->Transforms.FindInSubtree(own, "SwitchOpener") : nullptr;
    GameObject* opener = found ? found->GetOwner() : nullptr;
    Opener = CompHandle<SwitchOpenerLvl2>(opener ? opener->Get<SwitchOpenerLvl2>() : nullptr);
    // Loaded once here and swapped by index: loading at every contact would add a texture
    // reference each time the tank drives on or off.
    if (Plate.Get())
    {
        ActiveTextureIndex = LoadPlateTexture(ActiveTexture);
        InactiveTextureIndex = LoadPlateTexture(InactiveTexture);
    }
}

// Swaps only the index in the renderer's data, so a contact costs no loading. The handle is asked
// at each call, and a null answer changes nothing.
void SwitchLvl2::Show(int32_t textureIndex)
{
    if (Renderer* plate = Plate.Get())
        plate->RenderData.Texture1 = textureIndex;
}

void SwitchLvl2::OnCollisionEnter(Collision3D* other)
{
    if (!other || other->MaskLayer != PlayerLayer)
        return;
    Show(ActiveTextureIndex);
    // Whether the opener is active is tested at each contact, so one that was inactive at Init can
    // still be raised once it is switched on.
    if (SwitchOpenerLvl2* opener = Opener.Get(); opener && opener->IsActive())
        opener->Raise();
    // Sent after the plate and opener have been handled; EventID tells listeners which plate was
    // touched.
    DispatchTriggerEvent(TriggerEventCode::PlayerEnter, EventID, nullptr);
}

void SwitchLvl2::OnCollisionExit(Collision3D* other)
{
    if (!other || other->MaskLayer != PlayerLayer)
        return;
    // Contacts are not counted: any exit on the player's layer shows the inactive texture and
    // drops the opener, even if another such body is still on the plate.
    Show(InactiveTextureIndex);
    if (SwitchOpenerLvl2* opener = Opener.Get(); opener && opener->IsActive())
        opener->Drop();
    DispatchTriggerEvent(TriggerEventCode::PlayerExit, EventID, nullptr);
}

void SwitchLvl2::BuildFields()
{
    using namespace FieldText;
    using S = SwitchLvl2;
    AddField(MakeFieldDescriptor<S>("EventID", FieldKind::Plain, &IntToText<S>, &IntByValueFromText<S>,
                                    &S::GetEventID, &S::SetEventID));
    // The two texture names contain a space, unlike the members they set, so the strings must not
    // be aligned with the C++ names.
    AddField(MakeFieldDescriptor<S>("Inactive Texture", FieldKind::Plain, &StringToText<S>, &StringFromText<S>,
                                    &S::GetInactiveTexture, &S::SetInactiveTexture));
    AddField(MakeFieldDescriptor<S>("Active Texture", FieldKind::Plain, &StringToText<S>, &StringFromText<S>,
                                    &S::GetActiveTexture, &S::SetActiveTexture));
}
