// The arena's end pieces as the tank meets them: each is open on one side only, its red arch
// stands across the way in (the tank drives under it, not through a pillar), and the exit's
// trigger lies on the way, at or past the arch, wide across the way.

#include "engine/app/Engine.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/PrefabCache.h"
#include "tests/playthrough/ArenaRoute.h"
#include "tests/playthrough/PlaythroughBot.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using namespace playthrough;

class ArenaPieces : public PlaythroughBot
{
protected:
    ArenaPieces() { StartScene = "arena.scn"; }

    void SetUp() override
    {
        PlaythroughBot::SetUp();
        // The level's preloader fills the prefab cache with the pieces.
        Step(5);
    }

    const Transform* Below(const Transform* piece, const char* name) const
    {
        return engine->Transforms.FindInSubtree(piece, name);
    }
};

TEST_F(ArenaPieces, EveryEndHasItsArchAcrossTheWayInAndItsExitOnTheWay)
{
    for (const char* name : {"Tile_End_PY", "Tile_End_PX", "Tile_End_MX"})
    {
        SCOPED_TRACE(name);
        GameObject* piece = PrefabCache::Instantiate(name);
        ASSERT_NE(piece, nullptr);
        const Transform* t = piece->GetTransform();
        ASSERT_NE(t, nullptr);
        int open = -1;
        int openSides = 0;
        for (int side = 0; side < 4; ++side)
            if (!Below(t, kArenaWalls[side]))
            {
                open = side;
                ++openSides;
            }
        ASSERT_EQ(openSides, 1);
        // The way runs from the open side across the piece.
        const float wayX = -float(kArenaStepX[open]);
        const float wayZ = -float(kArenaStepZ[open]);
        const Transform* left = Below(t, "ArchLeft");
        const Transform* right = Below(t, "ArchRight");
        const Transform* exit = Below(t, "Exit_Arena");
        ASSERT_TRUE(left && right && exit);
        const Vec3 l = left->Position;
        const Vec3 r = right->Position;
        // The pillars side by side across the way, either side of its middle line.
        EXPECT_NEAR((r.x - l.x) * wayX + (r.z - l.z) * wayZ, 0.0f, 0.01f);
        EXPECT_GT(std::fabs((r.x - l.x) * wayZ - (r.z - l.z) * wayX), 8.0f) << "room for the tank between them";
        EXPECT_NEAR((l.x + r.x) * 0.5f * wayZ - (l.z + r.z) * 0.5f * wayX, 0.0f, 0.01f);
        const float archAlong = (l.x + r.x) * 0.5f * wayX + (l.z + r.z) * 0.5f * wayZ;
        const Vec3 e = exit->Position;
        EXPECT_NEAR(e.x * wayZ - e.z * wayX, 0.0f, 0.01f) << "the exit on the middle line";
        EXPECT_GE(e.x * wayX + e.z * wayZ, archAlong - 0.01f) << "the exit at or past the arch";
        const Collision3D* c = exit->GetOwner() ? exit->GetOwner()->GetCollision3D() : nullptr;
        ASSERT_NE(c, nullptr);
        const Vec3 d = c->GetDimensions();
        EXPECT_GE(std::fabs(d.x * wayZ) + std::fabs(d.z * wayX), std::fabs(d.x * wayX) + std::fabs(d.z * wayZ))
            << "the trigger's wide side across the way";
        piece->Destroy();
    }
}

} // namespace
