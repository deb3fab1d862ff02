#include "engine/platform/system/Random.h"
#include "game/levels/mapgen/ArenaPathWalk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
enum Side
{
    PX = 0,
    MX = 1,
    PY = 2,
    MY = 3
};
enum Type
{
    OneWay = 0,
    TwoWay = 1,
    StartTile = 2,
    EndTile = 3,
    ShopTile = 4
};

struct TileDef
{
    std::string Name;
    int Type;
    int One;
    int Two;
    uint32_t Size = 1;
};

struct TileSet
{
    std::vector<TileDef> Defs;
    std::map<std::string, TileDef> ByName;
    ArenaTileLists Lists;

    explicit TileSet(std::vector<TileDef> defs) : Defs(std::move(defs))
    {
        for (const TileDef& d : Defs)
        {
            ByName[d.Name] = d;
            Lists.Add({d.Name, d.Size}, d.Type, d.One, d.Two);
        }
    }
};

// Draws the test gives; once they run out, 0.
std::deque<int>& Queue()
{
    static std::deque<int> queue;
    return queue;
}
int QueuedDraw()
{
    if (Queue().empty())
        return 0;
    const int v = Queue().front();
    Queue().pop_front();
    return v;
}

class ArenaPathWalk : public ::testing::Test
{
protected:
    void TearDown() override
    {
        platform::SetGameRandSource(nullptr);
        Queue().clear();
    }

    static void UseDraws(std::initializer_list<int> draws)
    {
        Queue() = draws;
        platform::SetGameRandSource(&QueuedDraw);
    }

    static ArenaWalkInput Along(int d, int iterations)
    {
        ArenaWalkInput in;
        in.Option.Direction = d;
        in.Option.Usable = true;
        in.IterationLimit = iterations;
        return in;
    }

    static std::vector<std::string> Names(const ArenaWalkResult& r)
    {
        std::vector<std::string> out;
        for (const ArenaPlacement& p : r.Placements)
            out.push_back(p.Tile->Name);
        return out;
    }
};

int OppositeSide(int d)
{
    return d ^ 1;
}

// The sides through which a tile joins its neighbours in the chain.
std::set<int> OpenSides(const TileDef& t)
{
    if (t.Type == StartTile)
        return {t.One};
    if (t.Type == EndTile)
        return {OppositeSide(t.One)}; // One is the direction the chain arrives in
    return {t.One, t.Two};
}

// Empty when the chain is a start tile, connected pieces and an end tile with no two tiles on
// one cell; otherwise what is wrong.
std::string Validate(const ArenaWalkResult& r, const TileSet& set)
{
    if (r.Placements.size() < 2)
        return "fewer than two tiles";
    const TileDef& first = set.ByName.at(r.Placements.front().Tile->Name);
    const TileDef& last = set.ByName.at(r.Placements.back().Tile->Name);
    if (first.Type != StartTile || last.Type != EndTile)
        return "not from a start tile to an end tile";
    std::set<std::pair<int, int>> cells;
    for (const ArenaPlacement& p : r.Placements)
    {
        const int h = static_cast<int>(p.Tile->Size / 2);
        for (int x = p.X - h; x <= p.X + h; ++x)
            for (int y = p.Y - h; y <= p.Y + h; ++y)
                if (!cells.insert({x, y}).second)
                    return "two tiles on cell " + std::to_string(x) + "," + std::to_string(y);
    }
    for (size_t i = 1; i < r.Placements.size(); ++i)
    {
        const ArenaPlacement& a = r.Placements[i - 1];
        const ArenaPlacement& b = r.Placements[i];
        const int ha = static_cast<int>(a.Tile->Size / 2), hb = static_cast<int>(b.Tile->Size / 2);
        const int dx = b.X - a.X, dy = b.Y - a.Y;
        int side = -1;
        if (std::abs(dx) == ha + hb + 1 && std::abs(dy) <= std::max(ha, hb))
            side = dx > 0 ? PX : MX;
        else if (std::abs(dy) == ha + hb + 1 && std::abs(dx) <= std::max(ha, hb))
            side = dy > 0 ? PY : MY;
        if (side < 0)
            return "tiles " + std::to_string(i - 1) + " and " + std::to_string(i) + " do not touch";
        if (!OpenSides(set.ByName.at(a.Tile->Name)).count(side) ||
            !OpenSides(set.ByName.at(b.Tile->Name)).count(OppositeSide(side)))
            return "tiles " + std::to_string(i - 1) + " and " + std::to_string(i) + " do not open onto each other";
    }
    return "";
}

// Every list filled with size-1 tiles: pieces both ways between every two sides, starts and ends
// on every side, shops across every pair.
std::vector<TileDef> FullSet()
{
    std::vector<TileDef> defs;
    for (int a = 0; a < 4; ++a)
    {
        defs.push_back({"start" + std::to_string(a), StartTile, a, a == 0 ? 1 : 0});
        defs.push_back({"end" + std::to_string(a), EndTile, a, a == 0 ? 1 : 0});
        for (int b = a + 1; b < 4; ++b)
        {
            defs.push_back({"piece" + std::to_string(a) + std::to_string(b), TwoWay, a, b});
            defs.push_back({"shop" + std::to_string(a) + std::to_string(b), ShopTile, a, b});
        }
    }
    return defs;
}

TEST_F(ArenaPathWalk, ALargeStartMovesTheCursorToItsEdgeAndLargePiecesStepOffTheirs)
{
    const TileSet set({{"Start3", StartTile, PY, MY, 3},
                       {"S1", TwoWay, MY, PY, 1},
                       {"S3", TwoWay, MY, PY, 3},
                       {"E", EndTile, PY, MY, 1}});
    // start, the large straight, the small one the completion needs, the end
    UseDraws({0, 1, 0, 0});
    const ArenaWalkResult r = WalkArenaPath(set.Lists, Along(PY, 1));
    ASSERT_TRUE(r.Complete) << r.Failure;
    ASSERT_EQ(Names(r), (std::vector<std::string>{"Start3", "S3", "S1", "E"}));
    const int ys[] = {0, 3, 5, 6};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(r.Placements[i].X, 0);
        EXPECT_EQ(r.Placements[i].Y, ys[i]) << i;
    }
    EXPECT_EQ(Validate(r, set), "");
}

TEST_F(ArenaPathWalk, CountsLimitTheSteps)
{
    const TileSet set({{"Start", StartTile, PY, MY}, {"S", TwoWay, MY, PY}, {"E", EndTile, PY, MY}});
    struct Case
    {
        int Arena, Grid, Iterations;
        size_t Placements; // start + steps + end
    };
    const Case cases[] = {
        {2, -1, 5, 3},  // arenaLeft 1: one step
        {1, -1, 5, 7},  // arenaLeft 0 never limits: five steps
        {-1, -1, 5, 7}, //
        {-1, 4, 1, 5},  // cells 4 - 1 = 3: three steps although the budget is 1
        {-1, -1, 0, 2}, // no step at all
        {-1, -1, 2000000000, MaxArenaWalkSteps + 2u}, // the budget is capped
    };
    for (const Case& c : cases)
    {
        platform::GameSRand(7);
        ArenaWalkInput in = Along(PY, c.Iterations);
        in.ArenaCount = c.Arena;
        in.GridCount = c.Grid;
        const ArenaWalkResult r = WalkArenaPath(set.Lists, in);
        ASSERT_TRUE(r.Complete) << r.Failure;
        EXPECT_EQ(r.Placements.size(), c.Placements) << c.Arena << " " << c.Grid << " " << c.Iterations;
    }
}

TEST_F(ArenaPathWalk, GridCountStopsOnlyWhenItComesOutExact)
{
    const TileSet set({{"Start", StartTile, PY, MY}, {"S1", TwoWay, MY, PY, 1}, {"S3", TwoWay, MY, PY, 3},
                       {"E", EndTile, PY, MY}});
    // Grid 10: 10 - 1 = 9, the first large piece takes exactly 9.
    UseDraws({0, 1, 0, 0});
    ArenaWalkInput in = Along(PY, 1);
    in.GridCount = 10;
    ArenaWalkResult r = WalkArenaPath(set.Lists, in);
    ASSERT_TRUE(r.Complete) << r.Failure;
    EXPECT_EQ(Names(r), (std::vector<std::string>{"Start", "S3", "S1", "E"}));

    // Grid 5: 4 - 9 passes below 0 and no longer limits; the budget of 5 steps does.
    UseDraws({0, 1, 0, 0, 0, 0, 0, 0});
    in.GridCount = 5;
    r = WalkArenaPath(set.Lists, in);
    ASSERT_TRUE(r.Complete) << r.Failure;
    EXPECT_EQ(r.Placements.size(), 7u);
}

TEST_F(ArenaPathWalk, TheShopStepComesAtItsIndexAndIsRetriedUntilItFits)
{
    struct Case
    {
        int ShopIndex;
        bool WithShop;
        std::vector<std::string> Names;
    };
    const std::vector<Case> cases = {
        {1, true, {"Start", "Shop", "S", "S", "E"}},
        {2, true, {"Start", "S", "Shop", "S", "E"}},
        {0, true, {"Start", "S", "S", "S", "E"}},
        {-1, true, {"Start", "S", "S", "S", "E"}},
        {1, false, {"Start", "S", "S", "S", "E"}},
    };
    for (const Case& c : cases)
    {
        std::vector<TileDef> defs = {{"Start", StartTile, PY, MY}, {"S", TwoWay, MY, PY}, {"E", EndTile, PY, MY}};
        if (c.WithShop)
            defs.push_back({"Shop", ShopTile, PY, MY});
        const TileSet set(defs);
        platform::GameSRand(3);
        ArenaWalkInput in = Along(PY, 3);
        in.ShopTileIndex = c.ShopIndex;
        const ArenaWalkResult r = WalkArenaPath(set.Lists, in);
        ASSERT_TRUE(r.Complete) << r.Failure;
        EXPECT_EQ(Names(r), c.Names) << c.ShopIndex << " " << c.WithShop;
    }

    // Across the main direction only: after the turn out, the shop fits at the second step.
    const TileSet side({{"Start", StartTile, PY, MY}, {"S", TwoWay, MY, PY}, {"Out", TwoWay, MY, MX},
                        {"Across", TwoWay, PX, MX}, {"Back", TwoWay, PX, PY}, {"ShopX", ShopTile, PX, MX},
                        {"E", EndTile, PY, MY}});
    ArenaWalkInput in = Along(PY, 3);
    in.Option.TurnLeft = true;
    in.ShopTileIndex = 1;
    // start; step 1 shop fails (no shop along D), the ordinary step turns (1 % 3) out to the left;
    // step 2 the shop across; step 3 no turn (3 % 3) and one more piece across; then the turn back
    // for the end ("case 7").
    UseDraws({0, 1, 0, 0, 3, 0, 0, 0});
    testing::internal::CaptureStdout();
    const ArenaWalkResult r = WalkArenaPath(side.Lists, in);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "case 7\n");
    ASSERT_TRUE(r.Complete) << r.Failure;
    EXPECT_EQ(Names(r), (std::vector<std::string>{"Start", "Out", "ShopX", "Across", "Back", "E"}));
    EXPECT_EQ(Validate(r, side), "");
}

TEST_F(ArenaPathWalk, WithoutTurnFlagsTheChainRunsStraight)
{
    const TileSet set(FullSet());
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        platform::GameSRand(seed);
        const ArenaWalkResult r = WalkArenaPath(set.Lists, Along(PX, 12));
        ASSERT_TRUE(r.Complete) << r.Failure;
        for (const ArenaPlacement& p : r.Placements)
            EXPECT_EQ(p.Y, 0);
        EXPECT_EQ(r.Placements.back().X, 13);
    }
}

TEST_F(ArenaPathWalk, ClosingCornersBeforeTheEndArePrintedByCase)
{
    struct Case
    {
        std::vector<TileDef> Extra;
        bool TurnLeft, TurnRight;
        std::vector<int> Draws;
        const char* Printed;
        std::vector<std::string> Names;
    };
    const std::vector<TileDef> base = {{"Start", StartTile, PY, MY}, {"S", TwoWay, MY, PY}};
    const std::vector<Case> cases = {
        // ends moving along +Y with no end there: out to the left where there is one
        {{{"OutL", TwoWay, MY, MX}, {"EL", EndTile, MX, PX}}, false, false, {0, 0, 0, 0}, "case 5\n",
         {"Start", "S", "OutL", "EL"}},
        // no end on the left either: out to the right
        {{{"OutR", TwoWay, MY, PX}, {"ER", EndTile, PX, MX}}, false, false, {0, 0, 0, 0}, "case 6\n",
         {"Start", "S", "OutR", "ER"}},
        // a run along +X (right) with no end along it or ahead: back to +Y, then out left
        {{{"OutR", TwoWay, MY, PX}, {"AcrossR", TwoWay, MX, PX}, {"BackR", TwoWay, MX, PY}, {"OutL", TwoWay, MY, MX},
          {"EL", EndTile, MX, PX}},
         false, true, {0, 1, 0, 0, 0, 0}, "case 8\n", {"Start", "OutR", "BackR", "OutL", "EL"}},
    };
    for (const Case& c : cases)
    {
        std::vector<TileDef> defs = base;
        defs.insert(defs.end(), c.Extra.begin(), c.Extra.end());
        const TileSet set(defs);
        ArenaWalkInput in = Along(PY, 1);
        in.Option.TurnLeft = c.TurnLeft;
        in.Option.TurnRight = c.TurnRight;
        Queue().assign(c.Draws.begin(), c.Draws.end());
        platform::SetGameRandSource(&QueuedDraw);
        testing::internal::CaptureStdout();
        const ArenaWalkResult r = WalkArenaPath(set.Lists, in);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.Printed);
        ASSERT_TRUE(r.Complete) << c.Printed << r.Failure;
        EXPECT_EQ(Names(r), c.Names) << c.Printed;
        EXPECT_EQ(Validate(r, set), "") << c.Printed;
    }
}

TEST_F(ArenaPathWalk, AFullTileSetAlwaysGivesAConnectedMap)
{
    const TileSet set(FullSet());
    StartOption options[4];
    EvaluateStartOptions(set.Lists, options);
    testing::internal::CaptureStdout();
    std::string faults;
    for (unsigned seed = 1; seed <= 1000; ++seed)
    {
        platform::GameSRand(seed);
        ArenaWalkInput in;
        in.Option = options[seed % 4];
        if (!in.Option.Usable || !in.Option.TurnLeft || !in.Option.TurnRight)
            faults += "option " + std::to_string(seed % 4) + " not usable with both turns\n";
        in.IterationLimit = 1 + static_cast<int>(seed % 40);
        in.ShopTileIndex = static_cast<int>(seed % 7);
        const ArenaWalkResult r = WalkArenaPath(set.Lists, in);
        const std::string fault = r.Complete ? Validate(r, set) : r.Failure;
        if (!fault.empty())
            faults += "seed " + std::to_string(seed) + ": " + fault + "\n";
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(faults, "");
}

// 1 000 random tile sets, sparse ones with empty lists, single tiles and large tiles among them:
// every walk finishes, and gives either a connected map without overlaps or none.
TEST_F(ArenaPathWalk, RandomTileSetsGiveAConnectedMapOrNone)
{
    testing::internal::CaptureStdout();
    int maps = 0;
    std::string faults;
    for (unsigned seed = 1; seed <= 1000; ++seed)
    {
        platform::GameSRand(seed);
        const int count = 1 + platform::GameRand() % 24;
        std::vector<TileDef> defs;
        for (int i = 0; i < count; ++i)
        {
            TileDef d;
            d.Name = "t" + std::to_string(i);
            d.Type = platform::GameRand() % 5;
            d.One = platform::GameRand() % 4;
            d.Two = (d.One + 1 + platform::GameRand() % 3) % 4;
            d.Size = platform::GameRand() % 5 == 0 ? 3 : 1;
            defs.push_back(d);
        }
        const TileSet set(defs);
        StartOption options[4];
        EvaluateStartOptions(set.Lists, options);
        for (const StartOption& option : options)
        {
            if (!option.Usable)
                continue;
            ArenaWalkInput in;
            in.Option = option;
            in.IterationLimit = platform::GameRand() % 50;
            in.ArenaCount = platform::GameRand() % 3 == 0 ? -1 : platform::GameRand() % 30;
            in.GridCount = platform::GameRand() % 3 == 0 ? -1 : platform::GameRand() % 90;
            in.ShopTileIndex = platform::GameRand() % 6;
            const ArenaWalkResult r = WalkArenaPath(set.Lists, in);
            if (!r.Complete)
            {
                if (!r.Placements.empty() || r.Failure.empty())
                    faults += "seed " + std::to_string(seed) + ": a failed walk left tiles or no reason\n";
                continue;
            }
            ++maps;
            const std::string fault = Validate(r, set);
            if (!fault.empty())
                faults += "seed " + std::to_string(seed) + ": " + fault + "\n";
        }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(faults, "");
    EXPECT_GT(maps, 50) << "the random sets should give maps now and then";
}

TEST(ArenaStartOptions, AreUsableByTheirListsAndOrderedPlusYMinusYMinusXPlusX)
{
    ArenaTileLists lists;
    StartOption o[4];
    EvaluateStartOptions(lists, o);
    for (const StartOption& option : o)
        EXPECT_FALSE(option.Usable);
    EXPECT_EQ(o[0].Direction, PY);
    EXPECT_EQ(o[1].Direction, MY);
    EXPECT_EQ(o[2].Direction, MX);
    EXPECT_EQ(o[3].Direction, PX);

    // +Y: a start and both pieces out of the start's back side across it; a piece back into +Y
    // from the +X side sets the right turn too.
    lists.Add({"s"}, StartTile, PY, MY);
    EvaluateStartOptions(lists, o);
    EXPECT_FALSE(o[0].Usable) << "no end and no way on";
    lists.Add({"a"}, OneWay, MY, MX);
    lists.Add({"b"}, OneWay, MY, PX);
    EvaluateStartOptions(lists, o);
    EXPECT_TRUE(o[0].Usable);
    EXPECT_FALSE(o[0].TurnLeft);
    EXPECT_TRUE(o[0].TurnRight);
    lists.Add({"c"}, OneWay, MX, PY);
    lists.Add({"e"}, EndTile, PY, MY);
    EvaluateStartOptions(lists, o);
    EXPECT_TRUE(o[0].TurnLeft);
    EXPECT_FALSE(o[1].Usable);
}

} // namespace
