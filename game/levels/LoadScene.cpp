#include "game/levels/LoadScene.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldText.h"
#include "engine/core/Registration.h"
#include "engine/core/ValueStore.h"

REGISTER_COMPONENT(LoadScene);

void LoadScene::Update(float dt)
{
    if (Delay > Timer)
    {
        Timer = Timer + dt > Delay ? Delay : Timer + dt;
        return;
    }
    std::string target;
    if (!ValueStore::Instance().GetString(KeyString, target))
        return;
    ValueStore::Instance().Erase(KeyString);
    RequestSceneLoad(target);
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

void RequestLevelChange(const std::string& sceneFileName)
{
    ValueStore::Instance().SetString("NextLevelName", "Assets\\Scenes\\" + sceneFileName);
    RequestSceneLoad("Assets\\Scenes\\loadlevel.scn");
}
