#pragma once
// The scene-change tests' harness: the scenario harness with a stand-in level manager, entered
// in the registry under "StandardLvlMgr" only while the game has no manager of its own (the
// registry keeps the first class under a name, so the game's, once it exists, wins). The
// stand-in has just the two scene fields the next-scene pickers write.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/util/ValueStore.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/ScenarioHarness.h"

#include <string>

namespace StandInNames
{
inline constexpr char StandardLvlMgr[] = "StandardLvlMgr";
}

namespace qwtest
{

class LevelManagerStandIn : public GameComponent<LevelManagerStandIn, StandInNames::StandardLvlMgr>
{
public:
    static void BuildFields()
    {
        using namespace FieldText;
        using T = LevelManagerStandIn;
        AddField(MakeFieldDescriptor<T>("WinNextScene", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                        &T::GetWin, &T::SetWin));
        AddField(MakeFieldDescriptor<T>("ResetNextScene", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                        &T::GetReset, &T::SetReset));
    }
    const std::string& GetWin() const { return WinNextScene; }
    void SetWin(const std::string& s) { WinNextScene = s; }
    const std::string& GetReset() const { return ResetNextScene; }
    void SetReset(const std::string& s) { ResetNextScene = s; }

    std::string WinNextScene;
    std::string ResetNextScene;
};

class LevelFlowHarness : public ScenarioHarness
{
protected:
    void SetUp() override
    {
        LevelManagerStandIn::RegisterType();
        for (const char* key : {"NextLevelName", "LastSceneName"})
            ValueStoreQuietErase(key);
        ScenarioHarness::SetUp();
    }

    void TearDown() override
    {
        ScenarioHarness::TearDown();
        for (const char* key : {"NextLevelName", "LastSceneName"})
            ValueStoreQuietErase(key);
    }

    // A scene field of the level manager on the object, as a scene file would write it.
    std::string ManagerField(const char* object, const char* field)
    {
        GameObject* owner = FindGameObject(object);
        CustomComponent* manager = owner ? owner->GetComponent(HashName(std::string_view("StandardLvlMgr"))) : nullptr;
        if (!manager)
        {
            ADD_FAILURE() << "no level manager on " << object;
            return {};
        }
        return FieldText(manager, field);
    }

    // Frames until the engine has a scene load pending; the count of frames run, or -1.
    int StepUntilLoadRequested(int limit = 400)
    {
        for (int i = 1; i <= limit; ++i)
        {
            Step();
            if (engine->Objects.LoadRequest)
                return i;
        }
        return -1;
    }

    // Runs frames until the scene at path has loaded and its first frame has run.
    bool StepUntilScene(const std::string& path, int limit = 400)
    {
        for (int i = 0; i < limit; ++i)
        {
            Step();
            if (!engine->Objects.LoadRequest && GetSceneName() == path && !GetRootObjectNames().empty())
                return true;
        }
        return false;
    }

    static std::string GetRootObjectNames()
    {
        std::vector<GameObject*> roots;
        GetRootGameObjects(roots);
        std::string names;
        for (GameObject* r : roots)
            names += r->GetName() + " ";
        return names;
    }

private:
    // The store prints a line for every value it destroys; tests begin and end without keys.
    static void ValueStoreQuietErase(const char* key)
    {
        if (!ValueStore::Instance().Contains(key))
            return;
        testing::internal::CaptureStdout();
        ValueStore::Instance().Erase(key);
        testing::internal::GetCapturedStdout();
    }
};

} // namespace qwtest
