// The second isometric range in the running engine on the OpenGL back end, with scripted keys
// and mouse: the tank crosses the coin row and the counter rises, the weapon stand sells the
// rocket pod and the item stand's PLAYER_BUY arrives two frames after the release, Tab opens the
// weapon wheel, a drag swaps slots 0 and 5 and a drop on the sell button pays 20 coins. Needs a
// display (the test run uses Xvfb) and skips without one. Read-backs are saved under TestOutput/.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/base/HashName.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/graphics/render/Graphics.h"
#include "game/player/economy/CoinInterface.h"
#include "game/rules/PlayerEvents.h"
#include "game/player/economy/TankPickUpInterface.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/rules/CineMgr.h"
#include "tests/game/player/economy/EconomyScene.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

constexpr int KeyTab = 0x0F, KeySpace = 0x39;

class EconomyDemoGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Economy demo test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        Devices = Window.Input;
        engine->Objects.ScenePath = "Assets\\Scenes\\player_iso_demo2.scn";
        RunFrame(2);
        qwtest::SetEconomyLayerPairs();
        // The borders the level manager will make; the wheel opens only while they are idle.
        CineMgr::Instance().CreateBorders();
        Recorder.Listen(PlayerEventType::KeyOf(PLAYER_BUY));
        RunFrame(10);
        Wallet = FindGameObject("GunEmplacSys")->Get<CoinInterface>();
        Wheel = FindGameObject("GunEmplacSys")->Get<TankPickUpInterface>();
        Mount = FindGameObject("GunEmplacSys")->Get<TankWeapPickUp>();
        Tank = FindGameObject("TankPlayer")->GetTransform();
    }
    void TearDown() override
    {
        CineMgr::Instance().Reset();
        Window.Stop();
    }
    void RunFrame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            ++Frame;
            ASSERT_TRUE(Window.Frame(0.02));
        }
    }
    void Key(int code, bool down) { Devices->Keys[code] = down ? 0x80 : 0; }
    void MoveTankTo(float x, float z, int frames)
    {
        const Vec3 from = Tank->Position;
        for (int i = 1; i <= frames; ++i)
        {
            const float f = float(i) / float(frames);
            Tank->Position = Vec3{from.x + (x - from.x) * f, from.y, from.z + (z - from.z) * f};
            Tank->Dirty = 1;
            RunFrame();
        }
    }
    void ReleaseKey(int code)
    {
        Key(code, true);
        RunFrame();
        Key(code, false);
        RunFrame();
    }
    void Point(Vec2 at)
    {
        Devices->CursorX = int(std::lround(at.x));
        Devices->CursorY = int(std::lround(at.y));
        RunFrame(3);
    }
    std::vector<std::string> Weapons() const
    {
        std::vector<std::string> out;
        for (const GameObjectHandle& socket : Mount->Sockets)
        {
            const GameObject* weapon = GetSocketWeapon(socket);
            out.push_back(weapon ? weapon->GetName() : "");
        }
        return out;
    }
    static const uint8_t* Pixel(const platform::Image& image, Vec2 at)
    {
        return &image.Rgba[(size_t(std::lround(at.y)) * size_t(image.Width) + size_t(std::lround(at.x))) * 4];
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
    platform::NullInputDevices* Devices = nullptr;
    int Frame = 0;
    qwtest::EventRecorder Recorder{&Frame};
    CoinInterface* Wallet = nullptr;
    TankPickUpInterface* Wheel = nullptr;
    TankWeapPickUp* Mount = nullptr;
    Transform* Tank = nullptr;
};

TEST_F(EconomyDemoGl, CoinsShopsAndTheWeaponWheel)
{
    ASSERT_NE(Wallet, nullptr);
    ASSERT_NE(Wheel, nullptr);
    MoveTankTo(0.0f, -30.0f, 150);
    RunFrame(120);
    EXPECT_EQ(Wallet->Coins, 10) << "the row and the three magnet coins";
    EXPECT_EQ(Wallet->CounterText->Text, "10");
    qwtest::SaveFrame(qwtest::ReadBackFrame(), "economy_coins");

    MoveTankTo(-14.0f, 6.0f, 60);
    ReleaseKey(KeySpace);
    EXPECT_EQ(Wallet->Coins, 0) << "the rocket pod for 10";
    EXPECT_EQ(Weapons()[0], "Weap_RocketPod");

    Wallet->AddCoins(7);
    MoveTankTo(-14.0f, 16.0f, 40);
    Key(KeySpace, true);
    RunFrame();
    Key(KeySpace, false);
    RunFrame();
    const int released = Frame;
    RunFrame(3);
    EXPECT_EQ(Wallet->Coins, 2);
    ASSERT_EQ(Recorder.Records.size(), 1u);
    EXPECT_EQ(Recorder.Records[0].Frame, released + 2) << "PLAYER_BUY two frames after the release";

    ASSERT_TRUE(PrefabCache::Preload("Weap_Fire"));
    ASSERT_TRUE(Mount->InstallWeaponAt(HashName(std::string_view("Weap_Fire")), 5));
    ReleaseKey(KeyTab);
    RunFrame(20);
    ASSERT_EQ(Wheel->State, WheelState::Active);
    Point(Wheel->SlotButtons[0]->Position);
    const platform::Image open = qwtest::ReadBackFrame();
    qwtest::SaveFrame(open, "economy_wheel_open");
    EXPECT_TRUE(Wheel->ActiveHighlights[0]->Active) << "the hovered slot is lit";
    EXPECT_TRUE(Wheel->Description->Active);
    // The cursor ring covers slot 0; the flame gun's orange picture shows in slot 5, an empty
    // slot is dark blue and the sell button's coin gold.
    const uint8_t* fire = Pixel(open, Wheel->SlotButtons[5]->Position);
    const uint8_t* empty = Pixel(open, Wheel->SlotButtons[2]->Position);
    const uint8_t* sell = Pixel(open, Wheel->SellButton->Position);
    EXPECT_GT(fire[0], 200);
    EXPECT_GT(fire[0], fire[2] + 100);
    EXPECT_GT(empty[2], empty[0]);
    EXPECT_GT(sell[0], 200);
    EXPECT_GT(sell[1], 150);

    Devices->Mouse.Buttons[0] = 0x80;
    RunFrame();
    Point(Wheel->SlotButtons[5]->Position);
    Devices->Mouse.Buttons[0] = 0;
    RunFrame(2);
    EXPECT_EQ(Weapons(), (std::vector<std::string>{"Weap_Fire", "", "", "", "", "Weap_RocketPod", "", ""}));

    Devices->Mouse.Buttons[0] = 0x80;
    RunFrame();
    Point(Wheel->SellButton->Position);
    Devices->Mouse.Buttons[0] = 0;
    RunFrame(2);
    EXPECT_EQ(Wallet->Coins, 22) << "20 for the sold rocket pod";
    EXPECT_EQ(Weapons()[5], "");
    qwtest::SaveFrame(qwtest::ReadBackFrame(), "economy_wheel_sold");

    ReleaseKey(KeyTab);
    RunFrame(20);
    EXPECT_EQ(Wheel->State, WheelState::Closed);
}

} // namespace
