#pragma once
// The harness of the enemy tests: the scenario harness (engine on the null window, input and
// sound, fixed frame steps, injected random draws) with what an enemy needs around it: the 26
// layer pairs every level sets, difficulty 1.0, a stand-in "TankPlayer", prefab files of the
// test's own, and the readable source of an enemy object tree with the parts the enemy
// behaviours look up.
//
// Random draws: QueueDraws gives exact values; QueueDrawSequence fills many from a fixed formula.
// A draw the test did not provide fails it.

#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/LevelGameData.h"
#include "tests/support/ScenarioHarness.h"
#include "tools/scene_source/SceneSource.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace qwtest
{

// The pairs of collision layers that meet in every level.
inline constexpr std::pair<int, int> LevelLayerPairs[26] = {
    {0, 1}, {0, 2}, {0, 3},  {0, 4},  {1, 4}, {1, 10}, {3, 2},  {3, 6}, {1, 3},  {3, 5},  {4, 7},  {2, 7},  {3, 8},
    {6, 8}, {6, 1}, {6, 10}, {3, 13}, {3, 9}, {2, 14}, {10, 4}, {1, 1}, {11, 4}, {12, 1}, {12, 2}, {12, 3}, {12, 4},
};

// What EnemyTreeSource builds; each part can be left out to test a prefab that lacks it.
struct EnemyTreeOptions
{
    std::string Position = "0 0 0";
    float Health = 100.0f;
    bool WithBody = true;
    bool WithMeshPivot = true;
    bool WithMeshes = true;
    bool WithDamageSound = true;
    bool WithRootCollider = true;
    std::string OpaqueColour = "0.2 0.6 0.3 1";
    std::string GlassColour = "0.5 0.7 0.9 0.4";
    std::string StatsMainObjectName = "Root"; // "Main Object Name" of the body's GenericStatsChange
};

class EnemyFixture : public ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        for (auto [a, b] : LevelLayerPairs)
            engine->Collisions.SetLayerPair(a, b);
        if (LevelGameData* data = LevelGameData::Instance())
            data->Reset();
    }

    void TearDown() override
    {
        if (LevelGameData* data = LevelGameData::Instance())
            data->Reset();
        ScenarioHarness::TearDown();
        PrefabCache::Release();
        std::error_code ec;
        std::filesystem::remove_all(PrefabFolder, ec);
    }

    // The difficulty and the tuning table that follows from it.
    static void SetDifficulty(float difficulty)
    {
        LevelGameData* data = LevelGameData::Instance();
        ASSERT_NE(data, nullptr);
        data->Difficulty = difficulty;
        data->Recompute();
    }

    // n draws, the i-th being value(i) (masked to the generator's range by the seam).
    static void QueueDrawSequence(int n, const std::function<int(int)>& value)
    {
        for (int i = 0; i < n; ++i)
            QueueDraws({value(i)});
    }

    // The stand-in tank: an object named "TankPlayer" at the position with its own layer-3 box.
    void LoadTankStandIn(const std::string& position = "0 0 20")
    {
        LoadReadable("object TankPlayer\n"
                     "  position " +
                     position +
                     "\n"
                     "  component Collision3D\n"
                     "    Type = 2\n"
                     "    Dimensions = 1 0.5 1\n"
                     "    MaskLayer = 3\n");
    }

    // A prefab file of the test's own from readable source, in a folder of the test's own below
    // "Assets\Prefabs"; the name to instantiate it by ("<folder>\<name>").
    std::string WritePrefab(const std::string& name, const std::string& readable)
    {
        const scenesource::Result compiled = scenesource::Compile(readable, name);
        EXPECT_TRUE(compiled.Ok) << compiled.Error;
        std::filesystem::create_directories(PrefabFolder);
        std::ofstream(PrefabFolder / (name + ".pf"), std::ios::binary) << compiled.Text;
        return PrefabFolderName + "\\" + name;
    }

    // A marker prefab: one object of the name with nothing on it.
    std::string WriteMarkerPrefab(const std::string& name) { return WritePrefab(name, "object " + name + "\n"); }

    // The readable source of an enemy tree rooted at an object of the name: the root with a
    // RigidBody, a yaw-only LockOntoTarget, a layer-1 collider and the behaviour lines (indented
    // as components of the root, e.g. "  component FishTankMain\n"); "CBody" with GenericHealth,
    // GenericEffectStatus, GenericStatsChange and a layer-12 collider; "MeshPivot" with
    // "FishTank_BasicBase" (opaque) and "FishTank_BasicGlass" (see-through) renderers; and
    // "SNDdamage" with an Audio.
    static std::string EnemyTreeSource(const std::string& name, const std::string& behaviour,
                                       const EnemyTreeOptions& o = {})
    {
        std::string s = "object " + name + "\n  position " + o.Position + "\n";
        s += "  component RigidBody\n";
        s += "  component LockOntoTarget\n    RotateXAxis = 0\n";
        if (o.WithRootCollider)
            s += "  component Collision3D\n    Type = 2\n    Dimensions = 1.5 1 1.5\n    MaskLayer = 1\n";
        s += behaviour;
        if (o.WithBody)
            s += "  object CBody\n"
                 "    component Collision3D\n      Type = 2\n      Dimensions = 1 1 1\n      MaskLayer = 12\n"
                 "    component GenericHealth\n      Health = " +
                 FormatNumber(o.Health) +
                 "\n"
                 "    component GenericEffectStatus\n"
                 "    component GenericStatsChange\n      Main Object Name = " +
                 o.StatsMainObjectName + "\n";
        if (o.WithMeshPivot)
        {
            s += "  object MeshPivot\n";
            if (o.WithMeshes)
                s += "    object FishTank_BasicBase\n      component Renderer\n        Color = " + o.OpaqueColour +
                     "\n    object FishTank_BasicGlass\n      component Renderer\n        Color = " + o.GlassColour +
                     "\n";
        }
        if (o.WithDamageSound)
            s += "  object SNDdamage\n    component Audio\n      AudioClip = demo_beep.wav\n";
        return s;
    }

    static Vec3 WorldPositionOf(const char* name)
    {
        const GameObject* object = FindGameObject(name);
        const Transform* transform = object ? object->GetTransform() : nullptr;
        return transform ? transform->GetWorldPosition() : Vec3();
    }

    const std::string PrefabFolderName =
        std::string("enemytest_") + testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path PrefabFolder = std::filesystem::path("Assets/Prefabs") / PrefabFolderName;

private:
    static std::string FormatNumber(float v)
    {
        std::ostringstream out;
        out << v;
        return out.str();
    }
};

} // namespace qwtest
