// The arena as shipped: whatever chain its generator draws starts on the origin cell where the
// tank waits and holds one shop and one end piece; the map it makes at the start carries the
// tank on the start piece, an ambush in every straight, stands on the shop piece and a guard
// that the tank wakes at the end.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/platform/system/Random.h"
#include "game/levels/CheckPointSystem.h"
#include "game/levels/mapgen/ArenaPathWalk.h"
#include "game/levels/mapgen/LevelMapGenerator.h"
#include "tests/game/levels/content/ArenaTemplates.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

class ArenaContent : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        CheckPointSystem::FirstStart = false;
        FirstScene = "Assets\\Scenes\\arena.scn";
        ScenarioHarness::SetUp();
        platform::SetGameRandSource(nullptr);
        platform::GameSRand(45u);
    }

    // Steps until the generator has laid its map; the pieces start in the frame after.
    GameObject* WaitForMap()
    {
        for (int i = 0; i < 10 && !FindGameObject("ArenaMap"); ++i)
            Step();
        Step();
        return FindGameObject("ArenaMap");
    }

    std::vector<GameObject*> PiecesOf(GameObject* map) const
    {
        std::vector<GameObject*> out;
        for (int32_t index : map->GetTransform()->Children)
            if (Transform* t = engine->Transforms.GetAt(index))
                out.push_back(t->GetOwner());
        return out;
    }

    GameObject* Below(GameObject* piece, const char* name) const
    {
        Transform* t = engine->Transforms.FindInSubtree(piece->GetTransform(), name);
        return t ? t->GetOwner() : nullptr;
    }

    static bool Starts(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }
};

// The tank waits on the origin, so no chain the generator can draw from these templates may
// step west or south of the start piece; every chain has its shop piece and ends on an end piece.
TEST_F(ArenaContent, EveryChainTheTemplatesAllowStartsAtTheOriginWithOneShopAndAnEnd)
{
    GameObject* owner = FindGameObject("ArenaGenerator");
    ASSERT_NE(owner, nullptr);
    qwtest::ArenaTemplates arena;
    ASSERT_TRUE(arena.Read(owner)) << "a generator on the templates";
    const StartOption* options = arena.Options;
    ASSERT_TRUE(options[0].Usable);
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(options[i].Usable) << "only the north start is laid";

    testing::internal::CaptureStdout(); // the walk names its closing cases
    int failures = 0;
    for (unsigned seed = 1; seed <= 400; ++seed)
    {
        const ArenaWalkResult walk = arena.Walk(seed);
        if (!walk.Complete || walk.MinX != 0 || walk.MinY != 0 || walk.Placements.empty())
        {
            ADD_FAILURE() << "seed " << seed << ": " << walk.Failure << " min " << walk.MinX << "," << walk.MinY;
            if (++failures > 5)
                break;
            continue;
        }
        EXPECT_EQ(walk.Placements.front().X, 0);
        EXPECT_EQ(walk.Placements.front().Y, 0);
        EXPECT_EQ(walk.Placements.front().Tile->Name, "Tile_Start_PY");
        EXPECT_TRUE(Starts(walk.Placements.back().Tile->Name, "Tile_End_")) << "seed " << seed;
        int shops = 0;
        for (const ArenaPlacement& p : walk.Placements)
            shops += Starts(p.Tile->Name, "Tile_Shop_");
        EXPECT_EQ(shops, 1) << "seed " << seed;
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(ArenaContent, TheMapCarriesTheTankOnItsStartAndEachPieceItsContent)
{
    GameObject* map = WaitForMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(FindGameObject("ArenaGenerator"), nullptr) << "the templates go once the map is made";
    GameObject* start = FindGameObject("Tile_Start_PY");
    ASSERT_NE(start, nullptr);
    const Vec3 origin = start->GetTransform()->GetWorldPosition();
    EXPECT_LT(Vec3Length(origin), 0.01f);
    // The tank inside the start piece's walls, on its floor.
    const Vec3 tank = TransformOf("TankPlayer")->GetWorldPosition();
    EXPECT_LT(std::fabs(tank.x - origin.x), 18.0f);
    EXPECT_LT(std::fabs(tank.z - origin.z), 18.0f);
    EXPECT_NEAR(tank.y, 0.0f, 0.01f);

    int ends = 0, shops = 0;
    for (GameObject* piece : PiecesOf(map))
    {
        const std::string& name = piece->GetName();
        SCOPED_TRACE(name);
        if (Starts(name, "Tile_Str_"))
        {
            GameObject* ambush = Below(piece, name == "Tile_Str_Y" ? "Ambush_Str_Y" : "Ambush_Str_X");
            ASSERT_NE(ambush, nullptr);
            EXPECT_NE(ambush->GetComponent(HashName(std::string_view("SpawnTrigger"))), nullptr);
        }
        if (Starts(name, "Tile_End_"))
        {
            ++ends;
            EXPECT_NE(Below(piece, "Exit_Arena"), nullptr);
            EXPECT_NE(Below(piece, "Guard_End"), nullptr);
        }
        if (Starts(name, "Tile_Shop_"))
        {
            ++shops;
            GameObject* weapon = Below(piece, "ShopStand_Weap");
            GameObject* item = Below(piece, "ShopStand_Item");
            ASSERT_NE(weapon, nullptr);
            ASSERT_NE(item, nullptr);
            EXPECT_NE(weapon->GetComponent(HashName(std::string_view("Buyable"))), nullptr);
            EXPECT_NE(item->GetComponent(HashName(std::string_view("ShopItem"))), nullptr);
        }
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(shops, 1);
}

// The tank put down in the end's guard volume brings out the heli-shark and the red shell-fish
// at the arch.
TEST_F(ArenaContent, TheTankWakesTheGuardAtTheEnd)
{
    ASSERT_NE(WaitForMap(), nullptr);
    GameObject* guard = FindGameObject("Guard_End");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(CountLive("HeliShark"), 0);
    EXPECT_EQ(CountLive("ShellFishRed"), 0);
    Transform* tank = TransformOf("TankPlayer");
    tank->SetWorldPosition(guard->GetTransform()->GetWorldPosition());
    tank->Dirty = 1;
    Step(90);
    EXPECT_EQ(CountLive("HeliShark"), 1);
    EXPECT_EQ(CountLive("ShellFishRed"), 1);
    GameObject* exit = FindGameObject("Exit_Arena");
    ASSERT_NE(exit, nullptr);
    const Vec3 arch = exit->GetTransform()->GetWorldPosition();
    for (const char* name : {"HeliShark", "ShellFishRed"})
    {
        GameObject* enemy = FindGameObject(name);
        ASSERT_NE(enemy, nullptr) << name;
        const Vec3 at = enemy->GetTransform()->GetWorldPosition();
        EXPECT_LT(std::fabs(at.x - arch.x), 20.0f) << name << " on the end piece";
        EXPECT_LT(std::fabs(at.z - arch.z), 20.0f) << name << " on the end piece";
    }
}

} // namespace
