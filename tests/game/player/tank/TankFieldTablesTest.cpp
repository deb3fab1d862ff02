/*
 * Checks what loading a scene leaves in the fields of four tank components. One test gives no
 * field lines and compares the complete name and value tables; the other loads zeros into speed
 * and timing fields, then steps the game and hits the tank. Fields pairs each name with its value
 * as text in a vector, so the order of the entries is compared as well.
 */
#include "engine/core/objects/GameObject.h"
#include "game/player/weapons/ShieldAnimation.h"
#include "game/player/tank/TankCameraIso.h"
#include "game/player/tank/TankControllerIso.h"
#include "game/player/tank/TankDestruction.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Fields = std::vector<std::pair<std::string, std::string>>;

using TankFieldTables = qwtest::ScenarioHarness;

// Read from a scene that names no fields, each class keeps its defaults; the names come in
// table order, as scene files write them, and the tilt limits read back in degrees.
TEST_F(TankFieldTables, NamesAndDefaultsInTableOrder)
{
    // All four components sit on one object, and no Step is called before the reads, so no frame
    // of play can have altered the loaded values.
    LoadReadable("object Fresh\n  component TankControllerIso\n  component TankDestruction\n"
                 "  component ShieldAnimation\n  component TankCameraIso\n");
    GameObject* fresh = FindGameObject("Fresh");
    // A field added, removed, renamed or moved in the table fails this comparison. The parentheses
    // around Fields are needed because the preprocessor does not group by braces and would split
    // the macro's arguments at the commas inside them.
    EXPECT_EQ(FieldTexts(fresh->Get<TankControllerIso>()), (Fields{{"Active", "1"},
                                                             {"TankHealth", "3"},
                                                             {"TankMaxHealth", "3"},
                                                             {"HealOnPowerUp", "1"},
                                                             {"TurretTraverseSpeed", "10"},
                                                             {"MaxSpeed", "30"},
                                                             {"HullTurnSpeed", "0.5"},
                                                             {"Acceleration", "60"},
                                                             {"Decceleration", "30"},
                                                             {"LurchForce", "2"},
                                                             {"LurchLimit", "4"},
                                                             {"TiltForce", "1"},
                                                             {"TiltLimit", "5"},
                                                             {"GunCD", "0.05"},
                                                             {"Projectile", ""},
                                                             {"DamageGOName", ""},
                                                             {"AudioClipDamaged1", ""},
                                                             {"AudioClipDamaged2", ""},
                                                             {"AudioClipDamaged3", ""},
                                                             {"InvulInterval", "3"},
                                                             {"OnHit", ""}}));
    // An AnimDuration of 2.5 s at 0.02 s a frame is 125 frames, the length TankDestructionTest
    // expects when it runs on these defaults.
    EXPECT_EQ(FieldTexts(fresh->Get<TankDestruction>()), (Fields{{"Active", "1"},
                                                           {"SmallExplosion", ""},
                                                           {"LargeExplosion", ""},
                                                           {"ObjRadius", "10"},
                                                           {"IsPlayer", "1"},
                                                           {"AnimDuration", "2.5"},
                                                           {"ExplInterval", "0.25"},
                                                           {"CompleteEventId", ""}}));
    EXPECT_EQ(
        FieldTexts(fresh->Get<ShieldAnimation>()),
        (Fields{{"Active", "1"}, {"PlayTime", "1"}, {"MinAlpha", "0"}, {"FlickerSpeed", "1"}, {"ScrollSpeed", "0 0"}}));
    EXPECT_EQ(FieldTexts(fresh->Get<TankCameraIso>()), (Fields{{"Active", "1"}}));
    // The table says 4 while the member holds 4 x 0.017453292, about 0.0698 radians. If loading
    // and reading back both left out the conversion, the text would still match and only this
    // check would notice.
    EXPECT_NEAR(fresh->Get<TankControllerIso>()->LurchLimit, 4.0f * 0.017453292f, 1e-7f);
}

// Zero top speed, cool-down and interval from a scene neither divide by zero nor stall: the
// tank stands, the gun fires every frame and every contact frame of a hazard hurts.
TEST_F(TankFieldTables, ZeroSpeedsAndCoolDownsFromTheSceneKeepRunning)
{
    LoadReadable("object TankPlayer\n  component RigidBody\n  component TankControllerIso\n"
                 "    MaxSpeed = 0\n    GunCD = 0\n    InvulInterval = 0\n    TankHealth = 5\n");
    BeginCapture(); // the lines of the parts this bare tank has not
    Step();
    EndCapture();
    TankControllerIso* tank = Find<TankControllerIso>("TankPlayer");
    // A plain 1 / MaxSpeed would be infinite here, and infinity times a speed of 0 is NaN, so the
    // inverse has to be stored as 0.
    EXPECT_EQ(tank->InvMaxSpeed, 0.0f);
    SetKey(0x11, true);
    SetButton(0, true);
    Step(3);
    EXPECT_EQ(tank->Speed, 0.0f);
    EXPECT_EQ(tank->GunTimer, 0.0f) << "fired in every frame";
    // No Step runs between the hits, so no game time passes; the 5 health can reach 0 only if an
    // interval of 0 lets hits through back to back.
    for (int i = 0; i < 5; ++i)
    {
        QueueDraws({0});
        tank->TakeHit();
    }
    EXPECT_EQ(tank->TankHealth, 0);
}

} // namespace
