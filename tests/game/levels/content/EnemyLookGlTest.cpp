// Every enemy a level brings, drawn on that level's floor beside the player's tank on the OpenGL
// back end, for a person to look at: the enemies are put down in rows ahead of the tank (the
// heli-sharks at their flying height) and drawn a few frames later; each must be in view, and the
// colour at its body and at the tank's hull is printed. Whether they are told apart at a glance
// is judged on the pictures, TestOutput/<case>_enemies.png. Needs a display (the test run uses
// Xvfb) and skips without one.

#include "engine/app/Engine.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "engine/graphics/gui/GUIImage.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

constexpr int32_t kBodyLayer = 12;

struct LookCase
{
    const char* Name;  // of the read-back
    const char* Level; // scene name without ".scn"
    // The piece of a generated map the tank is moved to first (its floor is the one its enemies
    // stand on), or null.
    const char* Piece;
    std::vector<const char*> Enemies;
};

void PrintTo(const LookCase& look, std::ostream* out)
{
    *out << look.Name;
}

const LookCase kLooks[] = {
    {"level1", "level1", nullptr, {"FishTank", "FishTankRed", "SpawnedFishTankMk2"}},
    {"level2",
     "level2",
     nullptr,
     {"FishTank", "FishTankRed", "ShellFish", "ShellFishRed", "SpawnedFishTankMk2", "HeliShark", "HeliSharkRed"}},
    {"arena_straight_x", "arena", "Tile_Str_X", {"SpawnedFishTankMk2", "ShellFish"}},
    {"arena_straight_y", "arena", "Tile_Str_Y", {"FishTank", "FishTankRed"}},
    {"arena_end", "arena", "Tile_End_", {"ShellFishRed", "HeliShark"}},
    {"level3", "level3", nullptr, {"FishTank", "ShellFish", "HeliShark"}},
    {"bosslevel",
     "bosslevel",
     nullptr,
     {"FishTank", "FishTankRed", "SpawnedFishTankMk2", "ShellFish", "ShellFishRed", "HeliShark", "HeliSharkRed",
      "HeliSharkMinion"}},
};

struct Hsv
{
    float H = 0.0f; // degrees
    float S = 0.0f; // 0..1
    float V = 0.0f; // 0..255
};

Hsv ToHsv(float r, float g, float b)
{
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    Hsv out;
    out.V = high;
    out.S = high > 0.0f ? (high - low) / high : 0.0f;
    if (high - low < 1e-3f)
        return out;
    float h = high == r   ? (g - b) / (high - low)
              : high == g ? 2.0f + (b - r) / (high - low)
                          : 4.0f + (r - g) / (high - low);
    h *= 60.0f;
    out.H = h < 0.0f ? h + 360.0f : h;
    return out;
}

class EnemyLookGl : public testing::TestWithParam<LookCase>
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Enemy look test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = std::string("Assets\\Scenes\\") + GetParam().Level + ".scn";
        testing::internal::CaptureStdout();
        Frames(150);
        Printed = testing::internal::GetCapturedStdout();
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
    }

    void TearDown() override { Window.Stop(); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            ASSERT_TRUE(Window.Frame(0.02));
        }
    }

    static Hsv MeanAround(const platform::Image& frame, int x, int y, int half)
    {
        float sum[3] = {};
        int n = 0;
        for (int j = y - half; j <= y + half; ++j)
            for (int i = x - half; i <= x + half; ++i)
                if (i >= 0 && j >= 0 && i < frame.Width && j < frame.Height)
                {
                    for (int c = 0; c < 3; ++c)
                        sum[c] += frame.Rgba[size_t(j * frame.Width + i) * 4 + size_t(c)];
                    ++n;
                }
        return n ? ToHsv(sum[0] / float(n), sum[1] / float(n), sum[2] / float(n)) : Hsv{};
    }

    // The centre of the body collider below the object (what the player's shots hit).
    Vec3 BodyCentre(GameObject* root) const
    {
        for (GameObject& object : engine->Objects.Objects)
        {
            const Collision3D* c = object.Alive ? object.GetCollision3D() : nullptr;
            if (!c || c->GetMaskLayer() != kBodyLayer)
                continue;
            for (const Transform* t = object.GetTransform(); t; t = t->GetParent())
                if (t->GetOwner() == root)
                    return Matrix4GetTranslation(c->GetWorldMatrix());
        }
        return root->GetTransform()->GetWorldPosition() + Vec3(0.0f, 1.0f, 0.0f);
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
    std::string Printed;
};

TEST_P(EnemyLookGl, EveryEnemyOfTheLevelIsDrawnOnItsFloorBesideTheTank)
{
    EXPECT_EQ(Printed.find("Cannot load"), std::string::npos) << Printed;
    GameObject* tank = FindGameObject("TankPlayer");
    ASSERT_NE(tank, nullptr);
    if (const char* piece = GetParam().Piece)
    {
        // The first piece of the map whose name starts so; the tank is put down in its middle.
        GameObject* found = nullptr;
        for (GameObject& object : engine->Objects.Objects)
            if (object.Alive && !object.DestroyPending && object.Name.rfind(piece, 0) == 0 && !found)
                found = &object;
        if (!found)
            GTEST_SKIP() << "this map has no " << piece;
        const Vec3 at = found->GetTransform()->GetWorldPosition();
        tank->GetTransform()->SetWorldPosition({at.x, tank->GetTransform()->GetWorldPosition().y, at.z});
        tank->GetTransform()->Dirty = 1;
        Frames(60);
    }
    // Rows of four across the view, ahead of the tank.
    const CameraView view = CurrentCameraView();
    Vec3 forward{view.Forward.x, 0.0f, view.Forward.z};
    forward = forward / std::sqrt(forward.x * forward.x + forward.z * forward.z);
    const Vec3 right{-forward.z, 0.0f, forward.x};
    const Vec3 base = tank->GetTransform()->GetWorldPosition();
    const std::vector<const char*>& names = GetParam().Enemies;
    std::vector<GameObject*> enemies;
    for (size_t i = 0; i < names.size(); ++i)
    {
        GameObject* enemy = PrefabCache::Instantiate(names[i]);
        ASSERT_NE(enemy, nullptr) << names[i];
        const float column = float(i % 4) - 1.5f;
        const float row = float(i / 4);
        const bool flies = std::string(names[i]).rfind("HeliShark", 0) == 0;
        const Vec3 spot = base + forward * (9.0f + 6.0f * row) + right * (column * 5.0f);
        enemy->GetTransform()->SetWorldPosition(spot + Vec3(0.0f, flies ? 4.0f : 0.0f, 0.0f));
        enemy->GetTransform()->Dirty = 1;
        enemies.push_back(enemy);
    }
    Frames(4);
    const platform::Image frame = qwtest::ReadBackAndSave(std::string(GetParam().Name) + "_enemies");
    ASSERT_GT(frame.Width, 0);
    int x = 0, y = 0;
    ASSERT_TRUE(qwtest::WorldToPixel(tank->GetTransform()->GetWorldPosition() + Vec3(0.0f, 1.2f, 0.0f), frame, x, y));
    const Hsv player = MeanAround(frame, x, y, 3);
    for (size_t i = 0; i < enemies.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        ASSERT_TRUE(enemies[i]->Alive);
        ASSERT_TRUE(qwtest::WorldToPixel(BodyCentre(enemies[i]), frame, x, y));
        EXPECT_TRUE(x > 3 && y > 3 && x < frame.Width - 3 && y < frame.Height - 3) << x << " " << y;
        const Hsv enemy = MeanAround(frame, x, y, 3);
        std::printf("look: %s: %s at (%d, %d) hsv (%.0f, %.2f, %.0f), player (%.0f, %.2f, %.0f)\n", GetParam().Name,
                    names[i], x, y, enemy.H, enemy.S, enemy.V, player.H, player.S, player.V);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EnemyLookGl, testing::ValuesIn(kLooks),
                         [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.Name); });

} // namespace
