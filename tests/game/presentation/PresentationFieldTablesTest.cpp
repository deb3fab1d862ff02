#include "engine/core/objects/GameObject.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/LockOntoTarget.h"
#include "game/presentation/UI_CursorExtendedUI.h"
#include "game/presentation/UI_InteractionNotification.h"
#include "game/presentation/UI_Warning_Notification.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Fields = std::vector<std::pair<std::string, std::string>>;

using PresentationFieldTables = qwtest::ScenarioHarness;

// Read from a scene that names no fields, each class keeps its defaults; the names come in
// table order, as scene files write them.
TEST_F(PresentationFieldTables, NamesAndDefaultsInTableOrder)
{
    LoadReadable("object Fresh\n  component CameraShake\n  component LockOntoTarget\n");
    GameObject* fresh = FindGameObject("Fresh");
    EXPECT_EQ(FieldTexts(fresh->Get<CameraShake>()), (Fields{{"Active", "1"},
                                                       {"Duration", "0.5"},
                                                       {"Interval", "0.03"},
                                                       {"Radius", "1"},
                                                       {"AwakeShake", "0"},
                                                       {"CameraShakeId", ""}}));
    EXPECT_EQ(FieldTexts(fresh->Get<LockOntoTarget>()), (Fields{{"Active", "1"},
                                                          {"RotateXAxis", "1"},
                                                          {"TurnSpeedXAxis", "1"},
                                                          {"RotateYAxis", "1"},
                                                          {"TurnSpeedYAxis", "1"},
                                                          {"TurnObj", ""},
                                                          {"Offset", "0 0 0"}}));
}

// The HUD classes keep their state out of scene files, but for the warning's fade rate.
TEST_F(PresentationFieldTables, HudClassesReadOnlyActiveAndTheFadeRate)
{
    LoadReadable("object GunEmplacSys\n  component UI_CursorExtendedUI\n  component UI_Warning_Notification\n"
                 "object TankPlayer\n  component UI_InteractionNotification\n");
    GameObject* gun = FindGameObject("GunEmplacSys");
    EXPECT_EQ(FieldTexts(gun->Get<UI_CursorExtendedUI>()), (Fields{{"Active", "1"}}));
    EXPECT_EQ(FieldTexts(gun->Get<UI_Warning_Notification>()), (Fields{{"Active", "1"}, {"FadeOutRate", "2"}}));
    EXPECT_EQ(FieldTexts(FindGameObject("TankPlayer")->Get<UI_InteractionNotification>()), (Fields{{"Active", "1"}}));
}

// The two axis switches are bits of one flags byte: each reads and writes only its own bit.
TEST_F(PresentationFieldTables, TheAxisSwitchesShareOneFlagsByte)
{
    LoadReadable("object Gun\n  component LockOntoTarget\n    RotateXAxis = 0\n");
    LockOntoTarget* lock = Find<LockOntoTarget>("Gun");
    EXPECT_EQ(lock->AxisFlags, 1);
    lock->SetRotateYAxis(false);
    EXPECT_EQ(lock->AxisFlags, 0);
    lock->SetRotateXAxis(true);
    EXPECT_EQ(lock->AxisFlags, 2);
    EXPECT_TRUE(lock->GetRotateXAxis());
    EXPECT_FALSE(lock->GetRotateYAxis());
}

} // namespace
