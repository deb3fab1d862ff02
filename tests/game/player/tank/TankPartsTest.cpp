#include "engine/core/collision/Collision3D.h"
#include "game/player/tank/TankController.h"
#include "game/player/weapons/TankHoldItem.h"
#include "game/player/tank/TankOrientation.h"
#include "tests/game/player/tank/FreeAimFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class TankPartsTest : public qwtest::FreeAimFixture
{
protected:
    struct Snapshot
    {
        std::vector<Matrix4> Worlds;
        int32_t Health = 0;
        float Speed = 0.0f;
    };

    // Two seconds of play (drive, turn, look, fire, Space, a drop's contact) and what the tank
    // looks like after it.
    Snapshot Play(bool withParts)
    {
        const std::string parts = withParts ? "  component TankOrientation\n  component TankHoldItem\n" : "";
        LoadReadable(FreeAimWithParts(parts + "  object TankHoldItemSlot\n    position 0 1 1\n") +
                     Hitter("Drop", 8, -1000, "Weap_Drop") + Hitter("Shot", 5, 4));
        Step();
        TankController* tank = Find<TankController>("TankPlayer");
        tank->TankMaxHealth = 999;
        SetKey(tank::KeyW, true);
        SetKey(0x39, true); // Space
        SetButton(0, true);
        StepWithMotion(40, 3, 1);
        SetKey(tank::KeyA, true);
        tank->OnCollisionEnter(ColliderOf("Shot"));
        tank->OnCollisionEnter(ColliderOf("Drop"));
        if (auto* hold = Find<TankHoldItem>("TankPlayer"))
        {
            hold->OnCollisionEnter(ColliderOf("Drop"));
            hold->OnCollisionStay(ColliderOf("Shot"));
        }
        Step(60);
        Snapshot s;
        for (const char* name : {"TankPlayer", "PlayerTankTurret", "PlayerTankGun", "PlayerTankCam"})
            s.Worlds.push_back(TransformOf(name)->World);
        s.Health = tank->TankHealth;
        s.Speed = tank->GetSpeed();
        for (int key : {tank::KeyW, tank::KeyA, 0x39})
            SetKey(key, false);
        SetButton(0, false);
        return s;
    }

    // The free-aim tank with extra lines right below "TankPlayer"'s components.
    static std::string FreeAimWithParts(const std::string& lines)
    {
        std::string source = qwtest::FreeAimSceneSource();
        const std::string anchor = "  object CollPt1\n";
        source.insert(source.find(anchor), lines);
        return source;
    }
};

// A tank carrying TankOrientation and TankHoldItem plays exactly as one without them: they find
// what they look for and change nothing, whatever the keys and contacts.
TEST_F(TankPartsTest, OrientationAndHeldItemChangeNothing)
{
    const Snapshot plain = Play(false);
    // A fresh engine for the second run: objects built into freed slots would update in another
    // order and differ in the last bits.
    TearDown();
    SetUp();
    const Snapshot withParts = Play(true);

    ASSERT_EQ(plain.Worlds.size(), withParts.Worlds.size());
    for (size_t i = 0; i < plain.Worlds.size(); ++i)
        EXPECT_EQ(plain.Worlds[i], withParts.Worlds[i]) << i;
    EXPECT_EQ(plain.Health, withParts.Health);
    EXPECT_EQ(plain.Speed, withParts.Speed);
    EXPECT_EQ(plain.Health, 999 - 4 + 1) << "the hit and the heal both landed";

    const TankOrientation* orientation = Find<TankOrientation>("TankPlayer");
    ASSERT_NE(orientation, nullptr);
    for (const CompHandle<Transform>& probe : orientation->Probes)
        EXPECT_NE(probe.Get(), nullptr);
    EXPECT_EQ(orientation->Own.Get(), TransformOf("TankPlayer"));
    const TankHoldItem* hold = Find<TankHoldItem>("TankPlayer");
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->Slot.Get(), TransformOf("TankHoldItemSlot"));
    EXPECT_EQ(hold->Controller.Get(), Find<TankController>("TankPlayer"));
    EXPECT_TRUE(hold->WeaponMount.IsEmpty()) << "there is no GunEmplacSys here";
    EXPECT_TRUE(hold->Armed);
    EXPECT_FALSE(hold->Holding);
    EXPECT_TRUE(hold->Held.IsEmpty());
}

} // namespace
