// Every level is closed: the tank, driven with the keys (along the walls it meets and at random,
// from several starts), never leaves the floor, never ends below a floor slab and never leaves the
// floors' bounds. The tanks have no gravity, so a tank past a floor's edge drives on in the air
// and the view shows only sky; these runs look for the floor under the hull every frame. The tank
// is kept alive (god mode), so the fights on the way end nothing.

#include "engine/app/Engine.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/collision/RayTests.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/util/ValueStore.h"
#include "engine/platform/system/Random.h"
#include "game/levels/StandardLvlMgr.h"
#include "game/levels/mapgen/ArenaPathWalk.h"
#include "game/levels/mapgen/LevelMapGenerator.h"
#include "tests/game/levels/content/ArenaTemplates.h"
#include "game/player/tank/TankController.h"
#include "game/player/tank/TankControllerIso.h"
#include "tests/playthrough/ArenaRoute.h"
#include "tests/playthrough/PlaythroughBot.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace playthrough;

constexpr int32_t kFloorLayer = 7;
// The probe starts this far above the tank's origin; the floor must be within kFloorReach below
// the origin (the hull tilts on its probes, and lifts and ramps move it a little).
constexpr float kProbeAbove = 2.0f;
constexpr float kFloorReach = 1.0f;
// A floor collider this close above the origin is a slab the tank has got under.
constexpr float kHeadRoom = 2.5f;

struct StartPoint
{
    float X = 0.0f;
    float Z = 0.0f;
};

struct ClosureCase
{
    const char* Scene;
    // Where the tank is put before driving; the first run starts where the level puts it.
    std::vector<StartPoint> Starts;
    bool Carries = false;
    bool Bought = false;
    // The arena's starts are read off the map as laid: the first, middle and last pieces.
    bool ArenaPieces = false;
    // A box of the level where the script means the tank to drop (the lift shaft, the falling
    // bridge): no floor there is no fault.
    float DropMinX = 0, DropMaxX = 0, DropMinZ = 0, DropMaxZ = 0;
};

struct ClosureRun
{
    ClosureCase Level;
    int Start = -1; // -1: where the level puts the tank
    std::string Name;
};

constexpr int kFramesPerRun = 1500;

const ClosureCase kClosureLevels[] = {
    {.Scene = "level1.scn", .Starts = {{0, 84}, {0, 170}}},
    {.Scene = "level2.scn", .Starts = {{0, 100}, {0, 175}}, .Carries = true},
    // The map is drawn afresh at every start (ArenaMapClosure below checks many).
    {.Scene = "arena.scn", .Starts = {}, .Carries = true, .ArenaPieces = true},
    {.Scene = "laserlevel.scn", .Starts = {{0, 0}, {-32, 0}}},
    {.Scene = "level3.scn",
     .Starts = {{0, 60}, {0, 120}, {60, 150}},
     .DropMinX = -7,
     .DropMaxX = 7,
     .DropMinZ = 130,
     .DropMaxZ = 157},
    {.Scene = "bosslevel.scn", .Starts = {{0, 0}}, .Bought = true},
};

std::vector<ClosureRun> ClosureRuns()
{
    std::vector<ClosureRun> runs;
    for (const ClosureCase& level : kClosureLevels)
    {
        std::string stem = std::filesystem::path(level.Scene).stem().string();
        const int starts = level.ArenaPieces ? 3 : int(level.Starts.size()) + 1;
        for (int i = -1; i < starts - 1; ++i)
            runs.push_back({level, i, stem + "_start" + std::to_string(i + 1)});
    }
    return runs;
}

void PrintTo(const ClosureRun& run, std::ostream* out)
{
    *out << run.Name;
}

class LevelClosure : public PlaythroughBot, public testing::WithParamInterface<ClosureRun>
{
protected:
    LevelClosure() { StartScene = GetParam().Level.Scene; }

    void SetUp() override
    {
        const ClosureCase& level = GetParam().Level;
        if (level.Carries)
        {
            ValueStore::Instance().SetInt("P_Coins", 3);
            for (int i = 0; i < 8; ++i)
                ValueStore::Instance().SetString("Gun_" + std::to_string(i), "");
        }
        if (level.Bought)
            ValueStore::Instance().SetString("LastSceneName", "level1.scn");
        PlaythroughBot::SetUp();
        PlayingScene = level.Scene;
    }

    void TearDown() override
    {
        PlaythroughBot::TearDown();
        testing::internal::CaptureStdout();
        if (ValueStore::Instance().Contains("LastSceneName"))
            ValueStore::Instance().Erase("LastSceneName");
        testing::internal::GetCapturedStdout();
    }

    static bool CastFloor(const Vec3& from, const Vec3& direction, float& distance)
    {
        distance = 3.4028235e38f;
        return Engine::Instance()->Collisions.Raycast(kFloorLayer, Ray{from, direction}, distance);
    }

    bool InDrop(const Vec3& at) const
    {
        const ClosureCase& level = GetParam().Level;
        return at.x >= level.DropMinX && at.x <= level.DropMaxX && at.z >= level.DropMinZ && at.z <= level.DropMaxZ;
    }

    // The union of the floors' extents across the ground, as the level stands now.
    void FloorBounds(Vec3& low, Vec3& high) const
    {
        low = Vec3{1e30f, 0.0f, 1e30f};
        high = Vec3{-1e30f, 0.0f, -1e30f};
        for (GameObject& object : engine->Objects.Objects)
        {
            const Collision3D* c = object.Alive ? object.GetCollision3D() : nullptr;
            if (!c || !c->IsActive() || c->GetMaskLayer() != kFloorLayer)
                continue;
            const Vec3 centre = Matrix4GetTranslation(c->GetWorldMatrix());
            const Vec3 half = c->GetDimensions();
            // A turned floor's extent is within its longest half side of its centre.
            const float reach = std::max(half.x, half.z);
            low.x = std::min(low.x, centre.x - reach);
            low.z = std::min(low.z, centre.z - reach);
            high.x = std::max(high.x, centre.x + reach);
            high.z = std::max(high.z, centre.z + reach);
        }
    }

    // Where the fault lies, or empty: no floor under the tank, a floor slab over it, or outside
    // every floor.
    std::string FaultAt(const Vec3& at) const
    {
        if (InDrop(at))
            return {};
        char text[160];
        float down = 0.0f;
        if (!CastFloor(at + Vec3{0.0f, kProbeAbove, 0.0f}, Vec3{0.0f, -1.0f, 0.0f}, down) ||
            down > kProbeAbove + kFloorReach)
        {
            std::snprintf(text, sizeof text, "no floor under the tank at (%.1f, %.1f, %.1f)", at.x, at.y, at.z);
            return text;
        }
        float up = 0.0f;
        if (down < kProbeAbove - kFloorReach ||
            (CastFloor(at + Vec3{0.0f, 0.2f, 0.0f}, Vec3{0.0f, 1.0f, 0.0f}, up) && up < kHeadRoom))
        {
            std::snprintf(text, sizeof text, "the tank is under a floor slab at (%.1f, %.1f, %.1f)", at.x, at.y, at.z);
            return text;
        }
        if (at.x < Low.x || at.x > High.x || at.z < Low.z || at.z > High.z)
        {
            std::snprintf(text, sizeof text, "the tank left the level's bounds at (%.1f, %.1f, %.1f)", at.x, at.y,
                          at.z);
            return text;
        }
        return {};
    }

    bool LevelEnding() const
    {
        const auto* manager = Find<StandardLvlMgr>("LevelManager");
        return manager && (manager->WinFadeTimer >= 0.0f || manager->TransitFadeTimer >= 0.0f);
    }

    void KeepTheTankAlive()
    {
        GameObject* tank = FindGameObject("TankPlayer");
        if (!tank)
            return;
        if (auto* iso = tank->Get<TankControllerIso>())
            iso->GodMode = true;
        if (auto* freeAim = tank->Get<TankController>())
            freeAim->GodMode = true;
    }

    // Puts the tank down on the floor at the point: the highest floor below 100 units up.
    bool PutDown(float x, float z)
    {
        Transform* tank = Tank();
        float down = 0.0f;
        if (!tank || !CastFloor({x, 100.0f, z}, {0.0f, -1.0f, 0.0f}, down))
            return false;
        tank->SetWorldPosition({x, 100.0f - down, z});
        tank->Dirty = 1;
        Step();
        return true;
    }

    StartPoint StartOf(int start) const
    {
        const ClosureCase& level = GetParam().Level;
        if (!level.ArenaPieces)
            return level.Starts[size_t(start)];
        const std::vector<ArenaPiece> pieces = ArenaPieces();
        // The middle piece, and the one before the end (on the end the arch wins the level).
        const size_t at = start == 0 ? pieces.size() / 2 : pieces.size() - 2;
        return {pieces[at].X, pieces[at].Z};
    }

    Vec3 Low;
    Vec3 High;
};

// Holds one key pair (or turns the free-aim tank's view) for a while; a tank that has stopped
// against a wall picks the next at once, so it keeps along the walls it meets.
TEST_P(LevelClosure, TheTankDrivenAlongTheWallsAndAtRandomStaysOnTheFloor)
{
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < 300 && !Tank(); ++i)
        Step();
    ASSERT_NE(Tank(), nullptr);
    // The fade-in, the briefing, the map laid.
    Step(30);
    if (GetParam().Start >= 0)
    {
        const StartPoint start = StartOf(GetParam().Start);
        ASSERT_TRUE(PutDown(start.X, start.Z)) << "no floor at the start (" << start.X << ", " << start.Z << ")";
    }
    FloorBounds(Low, High);
    const bool freeAim = FindGameObject("TankPlayer")->Get<TankController>() != nullptr;
    std::mt19937 draw(unsigned(std::hash<std::string>{}(GetParam().Name)));
    // W-heavy: forward with or without a turn, now and then back.
    const int pairs[][2] = {{1, 0}, {1, 0}, {1, -1}, {1, 1}, {1, 0}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}};
    int left = 0;
    int turn = 0;
    Vec3 last = Tank()->GetWorldPosition();
    int stuckFrames = 0;
    std::string fault;
    int frame = 0;
    for (; frame < kFramesPerRun && fault.empty(); ++frame)
    {
        KeepTheTankAlive();
        // Once won, the tank is stopped and the level fades out; the drive is over.
        if (LevelLeft() || LevelEnding())
            break;
        Transform* tank = Tank();
        ASSERT_NE(tank, nullptr) << "the tank is gone at frame " << frame;
        const Vec3 at = tank->GetWorldPosition();
        fault = FaultAt(at);
        const Vec3 moved = at - last;
        last = at;
        stuckFrames = moved.x * moved.x + moved.z * moved.z < 0.02f * 0.02f ? stuckFrames + 1 : 0;
        if (--left <= 0 || stuckFrames > 15)
        {
            const int* pair = pairs[draw() % std::size(pairs)];
            left = 25 + int(draw() % 100);
            // Half the time straight on along the view, else a slow turn of it (up to about
            // 70 degrees a second).
            turn = freeAim && draw() % 2 ? int(draw() % 11) - 5 : 0;
            stuckFrames = 0;
            SetKey(tank::KeyW, pair[0] > 0);
            SetKey(tank::KeyS, pair[0] < 0);
            SetKey(tank::KeyD, pair[1] > 0);
            SetKey(tank::KeyA, pair[1] < 0);
        }
        // The free-aim tank drives where its view looks; the view turns with the mouse.
        if (freeAim)
            SetMouseMotion(turn, 0);
        Step();
    }
    Release();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("closure: %s: %d frames in %.1f s\n", GetParam().Name.c_str(), frame, seconds);
    EXPECT_EQ(fault, "") << "at frame " << frame;
    // The arena's map is new at every start: the one that failed, for the report.
    if (!fault.empty() && GetParam().Level.ArenaPieces)
        for (const ArenaPiece& piece : ArenaPieces())
            std::printf("closure: the map had %s at %g %g size %g open %d%d%d%d\n", piece.Name.c_str(), piece.X,
                        piece.Z, piece.Size, piece.Open[0], piece.Open[1], piece.Open[2], piece.Open[3]);
}

// The arena's map is drawn afresh at every start, so the runs above meet a different map each
// time; this walks the generator's own tiles over many draws and checks every map it could lay is
// closed: each side of a piece without a wall opens onto a piece open back towards it.
class ArenaMapClosure : public PlaythroughBot
{
protected:
    ArenaMapClosure() { StartScene = "arena.scn"; }
};

TEST_F(ArenaMapClosure, EveryMapTheGeneratorCanLayIsClosed)
{
    GameObject* owner = FindGameObject("ArenaGenerator");
    ASSERT_NE(owner, nullptr);
    qwtest::ArenaTemplates arena;
    ASSERT_TRUE(arena.Read(owner)) << "a generator on the templates";
    const StartOption* options = arena.Options;
    ASSERT_TRUE(options[0].Usable);

    // Each tile's open sides (+X, -X, +Z, -Z), read off one copy of its prefab.
    std::map<std::string, std::array<bool, 4>> open;
    auto sidesOf = [&](const std::string& name) -> const std::array<bool, 4>&
    {
        auto found = open.find(name);
        if (found != open.end())
            return found->second;
        std::array<bool, 4> sides{};
        if (GameObject* copy = PrefabCache::Instantiate(name))
        {
            for (int side = 0; side < 4; ++side)
                sides[size_t(side)] = !engine->Transforms.FindInSubtree(copy->GetTransform(), kArenaWalls[side]);
            copy->Destroy();
        }
        return open.emplace(name, sides).first->second;
    };

    testing::internal::CaptureStdout(); // the walk names its closing cases
    std::string fault;
    int maps = 0;
    for (unsigned seed = 1; seed <= 300 && fault.empty(); ++seed)
    {
        const ArenaWalkResult walk = arena.Walk(seed);
        if (!walk.Complete)
            continue;
        ++maps;
        std::map<std::pair<int, int>, const std::array<bool, 4>*> cells;
        for (const ArenaPlacement& p : walk.Placements)
        {
            ASSERT_EQ(p.Tile->Size, 1u) << p.Tile->Name;
            cells[{p.X, p.Y}] = &sidesOf(p.Tile->Name);
        }
        for (const ArenaPlacement& p : walk.Placements)
            for (int side = 0; side < 4 && fault.empty(); ++side)
            {
                if (!(*cells[{p.X, p.Y}])[size_t(side)])
                    continue;
                const auto next = cells.find({p.X + kArenaStepX[side], p.Y + kArenaStepZ[side]});
                if (next == cells.end() || !(*next->second)[size_t(ArenaOpposite(side))])
                    fault = "seed " + std::to_string(seed) + ": " + p.Tile->Name + " at (" + std::to_string(p.X) +
                            ", " + std::to_string(p.Y) + ") is open towards " + kArenaWalls[side] + " onto " +
                            (next == cells.end() ? "nothing" : "a wall");
            }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(fault, "");
    EXPECT_GT(maps, 250) << "the walk finishes nearly every map";
}

std::string RunName(const testing::TestParamInfo<ClosureRun>& info)
{
    return info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelClosure, testing::ValuesIn(ClosureRuns()), RunName);

} // namespace
