/*
 * Ends the level after the player's contact: the contact only sets a flag, and Update then fades a
 * picture in and counts up to a single scene request.
 */
#include "game/levels/level3/Lvl3ExitTransition.h"

#include "engine/app/Engine.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/levels/LoadScene.h"

REGISTER_COMPONENT(Lvl3ExitTransition);

void Lvl3ExitTransition::Init()
{
    const float w = static_cast<float>(GameResolution::Width());
    const float h = static_cast<float>(GameResolution::Height());
    Image = Engine::Instance()->GUI.CreateImage();
    // The index is kept beside the pointer so that Picture can later check that the GUI still
    // holds this image.
    ImageIndex = Image ? Image->Index : -1;
    if (Image)
    {
        Image->SetTexture("UI_TBC.png");
        Image->SetSize({w, h});
        Image->SetPosition({w * 0.5f, h * 0.5f});
        Image->ZOrder = PictureZOrder;
        Image->Colour.a = 0.0f;
    }
    Elapsed = 0.0f;
    Triggered = false;
    Requested = false;
}

GUIImage* Lvl3ExitTransition::Picture() const
{
    // The stored pointer is only compared, never followed, so the check works even after the image
    // has been freed.
    if (!Image || Engine::Instance()->GUI.Element(ImageIndex) != Image)
        return nullptr;
    return Image;
}

void Lvl3ExitTransition::OnCollisionEnter(Collision3D* other)
{
    // The flag is never lowered here, so leaving the volume does not stop the countdown.
    if (other && other->MaskLayer == PlayerLayer)
        Triggered = true;
}

void Lvl3ExitTransition::Update(float dt)
{
    if (!Triggered)
        return;
    Elapsed += dt;
    // With a dt of 0.25 the picture is opaque after four updates; the fade does not depend on
    // Duration.
    if (GUIImage* picture = Picture(); picture && picture->Colour.a < 1.0f)
        picture->Colour.a += dt;
    if (Elapsed >= Duration && !Requested)
    {
        // Set before the file is checked, so an unusable scene is tried once and not again every
        // frame.
        Requested = true;
        if (SceneFileUsable(SceneFile))
            RequestSceneLoad(SceneFilePath(SceneFile));
    }
}

void Lvl3ExitTransition::BuildFields()
{
    using namespace FieldText;
    using L = Lvl3ExitTransition;
    AddField(MakeFieldDescriptor<L>("SceneFile", FieldKind::Plain, &StringToText<L>, &StringFromText<L>,
                                    &L::GetSceneFile, &L::SetSceneFile));
    AddField(MakeFieldDescriptor<L>("Duration", FieldKind::Plain, &FloatToText<L>, &FloatByValueFromText<L>,
                                    &L::GetDuration, &L::SetDuration));
}
