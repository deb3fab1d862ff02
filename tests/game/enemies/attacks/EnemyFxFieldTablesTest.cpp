/*
 * Loads small text scenes through the harness, turns components back into name and text pairs with
 * FieldTexts, and compares them with written-out lists. Where a whole list is compared, a field
 * that is added, missing, renamed, moved or given another default fails the test. The second test
 * sets two prefab references and picks them out by position, so it relies on the field order that
 * the first test pins down. Each scene has to be loaded before its objects are looked up.
 */
#include "engine/core/objects/GameObject.h"
#include "game/enemies/attacks/DamageAOESphere.h"
#include "game/enemies/attacks/Enemy_AtkCue.h"
#include "game/enemies/attacks/Enemy_SFRed_AtkCue.h"
#include "game/enemies/attacks/Explosion_Debris.h"
#include "game/enemies/attacks/Explosion_RingSphere.h"
#include "game/enemies/attacks/ProjectileMortar.h"
#include "game/enemies/attacks/Proj_Wave.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Fields = std::vector<std::pair<std::string, std::string>>;

using EnemyFxFieldTables = qwtest::ScenarioHarness;

// Read from a scene that names no fields, each class keeps its defaults; the names come in
// table order, as scene files write them.
TEST_F(EnemyFxFieldTables, NamesAndDefaultsInTableOrder)
{
    // Seven classes are spread over two objects, none of them twice on one object, so fetching by
    // type leaves no doubt about which component is read.
    LoadReadable("object A\n  component Enemy_AtkCue\n  component Explosion_RingSphere\n"
                 "  component Explosion_Debris\n  component DamageAOESphere\n"
                 "object B\n  component Enemy_SFRed_AtkCue\n  component ProjectileMortar\n  component Proj_Wave\n");
    const GameObject* a = FindGameObject("A");
    const GameObject* b = FindGameObject("B");
    // Values are compared as exact text: a duration of one has to read "1", and "1.0" would fail.
    EXPECT_EQ(FieldTexts(a->Get<Enemy_AtkCue>()),
              (Fields{{"Active", "1"}, {"AnimDuration", "1"}, {"RingName", "Atk_Ring"}, {"ArrowName", "Atk_Arrow"}}));
    // The three arrow names come before the three pivot names, not in pairs by number. These
    // defaults are the same part names that the content test looks for in the AtkCue_SFRed prefab.
    EXPECT_EQ(FieldTexts(b->Get<Enemy_SFRed_AtkCue>()), (Fields{{"Active", "1"},
                                                                {"AnimDuration", "1"},
                                                                {"RingName", "Atk_Ring"},
                                                                {"ArrowName1", "Atk_Arrow1"},
                                                                {"ArrowName2", "Atk_Arrow2"},
                                                                {"ArrowName3", "Atk_Arrow3"},
                                                                {"ArrowPivotName1", "Atk_ArrowPivot1"},
                                                                {"ArrowPivotName2", "Atk_ArrowPivot2"},
                                                                {"ArrowPivotName3", "Atk_ArrowPivot3"}}));
    // Everything defaults to 0, so parts neither grow, turn nor fade, and a DestroyTime of 0
    // removes the blast in its first frame unless the scene sets a longer one.
    EXPECT_EQ(FieldTexts(a->Get<Explosion_RingSphere>()), (Fields{{"Active", "1"},
                                                                  {"RingScaleSpeed", "0"},
                                                                  {"RingFadeSpeed", "0"},
                                                                  {"InnerScaleSpeed", "0"},
                                                                  {"InnerFadeSpeed", "0"},
                                                                  {"InnerRotateSpeed", "0"},
                                                                  {"OuterScaleSpeed", "0"},
                                                                  {"OuterFadeSpeed", "0"},
                                                                  {"OuterRotateSpeed", "0"},
                                                                  {"DestroyTime", "0"}}));
    // A vector reads as three numbers parted by spaces, and a prefab reference that was not set
    // reads as empty text.
    EXPECT_EQ(FieldTexts(a->Get<Explosion_Debris>()), (Fields{{"Active", "1"},
                                                              {"DestroyTime", "0"},
                                                              {"MinSpeed", "0"},
                                                              {"MaxSpeed", "0"},
                                                              {"RotationSpeedDeg", "0"},
                                                              {"ObjDrag", "0"},
                                                              {"AngleFromUpDeg", "0"},
                                                              {"SpawnNumber", "0"},
                                                              {"ConstantForce", "0 0 0"},
                                                              {"Debris1", ""},
                                                              {"Debris2", ""}}));
    // These classes list nothing but Active. ProjectileMortar also has FlightTime and ImpactPoint,
    // which are set from code when it is fired and are not in its table. The class name in the
    // message tells which of the three failed.
    for (Component* c : std::vector<Component*>{a->Get<DamageAOESphere>(), b->Get<ProjectileMortar>(),
                                                b->Get<Proj_Wave>()})
        EXPECT_EQ(FieldTexts(c), (Fields{{"Active", "1"}})) << c->GetClassName();
}

// The debris prefab references round-trip by name.
TEST_F(EnemyFxFieldTables, DebrisReferencesReadBackAsTheirNames)
{
    LoadReadable("object Blast\n  component Explosion_Debris\n    Debris1 = Debris_Screw\n    Debris2 = Debris_Nut\n");
    const Fields fields = FieldTexts(Find<Explosion_Debris>("Blast"));
    // Counting from 0 at Active, ConstantForce is 8, Debris1 is 9 and Debris2 is 10. Comparing the
    // name along with the value makes a shifted table fail here, and the two different prefab
    // names reveal swapped references.
    EXPECT_EQ(fields[9], (std::pair<std::string, std::string>{"Debris1", "Debris_Screw"}));
    EXPECT_EQ(fields[10], (std::pair<std::string, std::string>{"Debris2", "Debris_Nut"}));
}

} // namespace
