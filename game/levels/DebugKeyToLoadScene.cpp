/*
 * Update moves through three stages that do not run backwards: waiting for the key, fading the
 * black picture in, and requesting the scene. The target path is settled at the key press, so
 * changing Level during the fade does not redirect it.
 */
#include "game/levels/DebugKeyToLoadScene.h"

#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/input/Input.h"
#include "engine/core/input/KeyNames.h"
#include "engine/core/components/Registration.h"
#include "game/levels/LoadScene.h"

REGISTER_COMPONENT(DebugKeyToLoadScene);

void DebugKeyToLoadScene::Init()
{
    Alpha = 0.0f;
    Black.Create(Alpha);
}

const char* DebugKeyToLoadScene::TargetSceneFile() const
{
    switch (Level)
    {
    case 0:
        return "mainmenu.scn";
    case 1:
        return "playtestLevel_wip.scn";
    default:
        return nullptr;
    }
}

int DebugKeyToLoadScene::KeyScanCode() const
{
    const int code = CharToScanCode(InputKeyToLoad);
    // The cast to unsigned char keeps a character above 127 from turning into a negative code
    // where char is signed.
    return code == kNoScanCode ? static_cast<unsigned char>(InputKeyToLoad) : code;
}

void DebugKeyToLoadScene::Update(float dt)
{
    if (Fading)
    {
        Alpha += FadeSpeed * dt;
        Black.SetAlpha(Alpha);
        // At 0.75 a second this is reached after about 1.33 seconds. Alpha itself may pass 1; only
        // the value written to the picture is clamped.
        Faded = Alpha >= 1.0f;
    }
    // A key without a scene, or with a scene that is not there, would only leave the screen
    // black for good; it stays a key that does nothing.
    else if (Input::WasKeyPressed(KeyScanCode()))
    {
        const char* file = TargetSceneFile();
        // The null test comes first, so a Level without a scene never reaches the file check.
        Fading = file && SceneFileUsable(file);
        if (Fading)
            Target = SceneFilePath(file);
    }
    // Tested after the fade step, so the request goes out in the same update that reaches full
    // black. Fading stays set, and Requested stops the following updates from asking again.
    if (Faded && !Requested)
    {
        Requested = true;
        RequestSceneLoad(Target);
    }
}

void DebugKeyToLoadScene::BuildFields()
{
    using namespace FieldText;
    using T = DebugKeyToLoadScene;
    AddField(MakeFieldDescriptor<T>("Level", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>, &T::GetLevel,
                                    &T::SetLevel));
    AddField(MakeFieldDescriptor<T>("InputKeyToLoad", FieldKind::Plain, &CharToText<T>, &CharFromText<T>,
                                    &T::GetInputKeyToLoad, &T::SetInputKeyToLoad));
}
