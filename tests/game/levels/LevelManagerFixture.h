#pragma once
// A level manager started in an otherwise empty scene on the null window, with helpers for the
// inputs a player gives it: Escape, the mouse over an element, fresh clicks.

#include "engine/app/Engine.h"
#include "engine/core/util/ValueStore.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/MenuManager.h"
#include "game/rules/LevelGameData.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/rules/PlayerEvents.h"
#include "game/presentation/GameMenus.h"
#include "game/rules/CineMgr.h"
#include "game/rules/LevelEvent.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace qwtest
{

constexpr int kEscapeKey = 1;

class LevelManagerFixture : public ScenarioHarness
{
protected:
    // The scene the tests run in: an empty scene file of their own, so that a retry, which
    // reloads the current scene, has a file to load.
    static constexpr const char* TestSceneName = "lvlmgr_fixture.scn";
    static constexpr const char* TestScenePath = "Assets\\Scenes\\lvlmgr_fixture.scn";

    LevelManagerFixture() { FirstScene = TestScenePath; }

    void SetUp() override
    {
        WriteTestScene();
        LevelGameData::Instance()->Reset();
        CineMgr::Instance().State = CineMgrState::None;
        Log.clear();
        ScenarioHarness::SetUp();
        ValueStore::Instance().Erase("NextLevelName");
    }

    void TearDown() override
    {
        ScenarioHarness::TearDown();
        CineMgr::Instance().State = CineMgrState::None;
        LevelGameData::Instance()->Reset();
        ValueStore::Instance().Erase("NextLevelName");
    }

    // Written once under another name and moved into place, so test processes running side by
    // side never read half a file.
    static void WriteTestScene()
    {
        const std::filesystem::path path = std::filesystem::path("Assets/Scenes") / TestSceneName;
        if (std::filesystem::exists(path))
            return;
        const std::filesystem::path temporary =
            path.string() + "." + std::to_string(std::random_device{}()) + ".tmp";
        std::ofstream(temporary, std::ios::binary) << scenesource::Compile("", "empty").Text;
        std::error_code ec;
        std::filesystem::rename(temporary, path, ec);
        std::filesystem::remove(temporary, ec);
    }

    // The manager on "LevelManager" with the given field lines ("    Name = value\n"), started.
    void Start(const std::string& fields = "")
    {
        LoadReadable("object LevelManager\n  component StandardLvlMgr\n" + fields);
        Step();
        Manager = Find<StandardLvlMgr>("LevelManager");
        ASSERT_NE(Manager, nullptr);
        ASSERT_NE(Manager->FadeImage, nullptr);
    }

    void Dispatch(int32_t code, const std::string& name)
    {
        LevelEventType event(code, new LevelEventData(name));
        engine->Events.Dispatch(event);
    }

    void PressEscape()
    {
        SetKey(kEscapeKey, true);
        Step();
        SetKey(kEscapeKey, false);
    }

    // The mouse to the element's centre, and long enough for a button to count it Inside.
    void Hover(const GUIBase* element)
    {
        ASSERT_NE(element, nullptr);
        SetMouse(int(std::lround(element->Position.x)), int(std::lround(element->Position.y)));
        Step(2);
    }
    // A fresh left click: down for one frame, then up.
    void Click(int button = 0)
    {
        SetButton(button, true);
        Step();
        SetButton(button, false);
        Step();
    }
    void ClickOn(const GUIBase* element)
    {
        Hover(element);
        Click();
    }

    int32_t Page(GameMenu page) const { return GameMenuIndices.at(size_t(page)); }
    GUIBase* Item(GameMenu page, const char* name) const { return engine->Menus.FindItem(Page(page), name); }
    // The menu on top of the stack, -1 when none is open.
    int32_t TopPage() const
    {
        const auto& open = engine->Menus.OpenMenus();
        return open.empty() ? -1 : open.back();
    }
    bool MenusOpen() const { return engine->Menus.IsSet(MenuFlag::MenusOpen); }
    bool GamePaused() const { return engine->Custom.Paused; }
    bool MasterPaused() const
    {
        bool paused = false;
        engine->Audio.MasterGroup.GetPaused(paused);
        return paused;
    }

    // Frames until the top page is fully shown, at most four seconds.
    void StepUntilShown()
    {
        for (int i = 0; i < 200 && Manager->PauseFadeTimer != Manager->PauseFadeDuration; ++i)
            Step();
        ASSERT_EQ(Manager->PauseFadeTimer, Manager->PauseFadeDuration);
    }

    std::string NextLevel() const
    {
        std::string text;
        if (ValueStore::Instance().Contains("NextLevelName"))
            ValueStore::Instance().GetString("NextLevelName", text);
        return text;
    }
    float Difficulty() const { return LevelGameData::Instance()->Difficulty; }

    StandardLvlMgr* Manager = nullptr;
};

} // namespace qwtest
