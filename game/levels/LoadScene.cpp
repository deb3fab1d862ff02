/*
 * Carries the game from one level to the next by way of a small loading scene. A level change
 * checks the target file, leaves its path in the shared ValueStore and requests "loadlevel.scn";
 * the component there waits out its delay, takes the path back out and requests the real scene.
 * The store is the link between the two sides, so writer and reader must use the same key. If the
 * key stays missing, the component falls back to the main menu.
 */
#include "game/levels/LoadScene.h"

#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/util/PathHelpers.h"
#include "engine/core/components/Registration.h"
#include "engine/core/util/ValueStore.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/platform/system/FileSystem.h"

#include <cstdio>

REGISTER_COMPONENT(LoadScene);

LoadScene::LoadScene()
{
    Image = Engine::Instance()->GUI.CreateImage();
    Image->SetSize(Scale);
    ImageIndex = Image->Index;
}

GUIImage* LoadScene::Picture() const
{
    // The GUI is cleared with the scene, and nothing else removes the picture; the slot check
    // keeps a component outliving its scene's GUI from touching a deleted image.
    if (!Image || Engine::Instance()->GUI.Element(ImageIndex) != Image)
        return nullptr;
    return Image;
}

// The name is kept even when the picture is gone, and an empty name leaves the current texture in
// place.
void LoadScene::SetTextureName(const std::string& name)
{
    TextureName = name;
    if (GUIImage* picture = Picture(); picture && !name.empty())
        picture->SetTexture(name);
}

void LoadScene::SetPositionRatio(Vec2 ratio)
{
    PositionRatio = ratio;
    // Worked out here and not again until the next call: a ratio of (0.5, 0.25) at 1280 x 720
    // gives (640, 180).
    if (GUIImage* picture = Picture())
        picture->SetPosition({ratio.x * static_cast<float>(GameResolution::Width()),
                              ratio.y * static_cast<float>(GameResolution::Height())});
}

void LoadScene::SetScale(Vec2 scale)
{
    Scale = scale;
    if (GUIImage* picture = Picture())
        picture->SetSize(scale);
}

void LoadScene::Update(float dt)
{
    if (Delay > Timer)
    {
        // The clamp makes Timer meet Delay exactly, and the key is read one update later. With a
        // Delay of 0.03125 and a dt of 0.02, Timer goes to 0.02, then 0.03125, and the third
        // update reads the key.
        Timer = Timer + dt > Delay ? Delay : Timer + dt;
        return;
    }
    ValueStore& store = ValueStore::Instance();
    // After the first miss, Contains guards GetString, which would otherwise print its line every
    // frame. A key that turns up late is still taken below.
    if (MissingReported && !store.Contains(KeyString))
    {
        WaitForMissingKey(dt);
        return;
    }
    std::string target;
    if (!store.GetString(KeyString, target))
    {
        // The store has printed its line; once is enough.
        MissingReported = true;
        return;
    }
    store.Erase(KeyString);
    RequestSceneLoad(target);
}

void LoadScene::WaitForMissingKey(float dt)
{
    MissingTime += dt;
    if (FallbackTried || MissingTime < MissingKeyWait)
        return;
    // Set before the file test, so an unusable menu scene is reported once and not every frame.
    FallbackTried = true;
    if (SceneFileUsable(MainMenuSceneFile))
        RequestSceneLoad(SceneFilePath(MainMenuSceneFile));
}

void LoadScene::BuildFields()
{
    using namespace FieldText;
    using L = LoadScene;
    AddField(MakeFieldDescriptor<L>("KeyString", FieldKind::Plain, &StringToText<L>, &StringFromText<L>,
                                    &L::GetKeyString, &L::SetKeyString));
    AddField(MakeFieldDescriptor<L>("TextureName", FieldKind::Plain, &StringToText<L>, &StringFromText<L>,
                                    &L::GetTextureName, &L::SetTextureName));
    AddField(MakeFieldDescriptor<L>("PositionRatio", FieldKind::Vec2, &Vec2ToText<L>, &Vec2ByValueFromText<L>,
                                    &L::GetPositionRatio, &L::SetPositionRatio));
    AddField(MakeFieldDescriptor<L>("Scale", FieldKind::Vec2, &Vec2ToText<L>, &Vec2ByValueFromText<L>, &L::GetScale,
                                    &L::SetScale));
    AddField(MakeFieldDescriptor<L>("Delay", FieldKind::Plain, &FloatToText<L>, &FloatByValueFromText<L>,
                                    &L::GetDelay, &L::SetDelay));
    AddField(MakeFieldDescriptor<L>("Timer", FieldKind::Plain, &FloatToText<L>, &FloatByValueFromText<L>,
                                    &L::GetTimer, &L::SetTimer));
}

std::string SceneFilePath(const std::string& sceneFileName)
{
    return "Assets\\Scenes\\" + sceneFileName;
}

bool SceneFileUsable(const std::string& sceneFileName)
{
    const std::string path = SceneFilePath(sceneFileName);
    if (FieldText::IsSafeAssetName(sceneFileName) && platform::FileExists(path))
        return true;
    std::printf("Cannot load %s\n", path.c_str());
    return false;
}

bool RequestLevelChange(const std::string& sceneFileName)
{
    if (!SceneFileUsable(sceneFileName))
        return false;
    ValueStore::Instance().SetString("NextLevelName", SceneFilePath(sceneFileName));
    RequestSceneLoad(SceneFilePath("loadlevel.scn"));
    return true;
}

std::string CurrentSceneFileName()
{
    return PathFileName(GetSceneName());
}
