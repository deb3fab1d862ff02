// The broad phase alone: on random sphere sets of every size mix (one size, two sizes at the
// grid's limit, walls among specks, a crowd with a few larger ones, far-off and non-finite
// entries, moving ones), every pair whose layers collide and whose spheres meet by the
// collision step's own test is among the candidates, once, and sorted they come in the loop's
// order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "engine/core/collision/BroadPhase.h"

namespace
{
using Layers = std::vector<BoundingSphere>[CollisionLayerCount];

// The test of the collision step, in float as it makes it.
bool SpheresMeet(const BoundingSphere& a, const BoundingSphere& b)
{
    const float reach = a.Radius + b.Radius;
    return DistanceSquared(a.Centre, b.Centre) <= reach * reach;
}

uint64_t KeyOf(int32_t i, int32_t k, int32_t p, int32_t q)
{
    return uint64_t(i) << 60 | uint64_t(k) << 56 | uint64_t(p) << 28 | uint64_t(q);
}

struct RandomSet
{
    explicit RandomSet(uint32_t seed) : Random(seed) {}

    float Pick(float low, float high) { return std::uniform_real_distribution<float>(low, high)(Random); }
    int Whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }
    bool Chance(float p) { return Pick(0.0f, 1.0f) < p; }

    float Radius(int mode)
    {
        switch (mode)
        {
        case 0:
            return 0.5f;
        case 1:
            return Chance(0.4f) ? 1.5f : 0.5f;
        case 2:
            return Chance(0.03f) ? Pick(10.0f, 40.0f) : Pick(0.05f, 0.3f);
        case 3:
            return Chance(0.5f) ? 0.0f : 0.2f;
        case 5:
            return Chance(0.03f) ? Pick(0.5f, 1.5f) : 0.2f;
        default:
            return Pick(0.1f, 2.0f);
        }
    }

    void Fill(Layers& layers, uint32_t (&masks)[CollisionLayerCount])
    {
        // Mode 5 is a crowd with a few larger spheres, enough of them to be looked up by cell
        // from their own, coarser level.
        const int mode = Whole(0, 5);
        const int count = mode == 5 ? Whole(500, 2000) : Whole(1, 300);
        const float side = 2.0f * std::cbrt(float(count));
        // Laid out in space, on a plane, or on a line, where pairs meet at every distance
        // along one axis and so across every cell boundary.
        const int layout = Whole(0, 2);
        const bool moving = Chance(0.5f);
        const int used = Whole(1, CollisionLayerCount);
        for (int n = 0; n < count; ++n)
        {
            BoundingSphere s;
            s.Centre = {Pick(-side, side), layout == 0 ? Pick(-side, side) : 0.0f,
                        layout == 2 ? 0.0f : Pick(-side, side)};
            s.Radius = Radius(mode);
            if (moving && Chance(0.3f))
                s.Motion = {Pick(-2, 2), Pick(-2, 2), Pick(-2, 2)};
            if (Chance(0.01f))
                s.Centre.x = Pick(-1e9f, 1e9f);
            if (Chance(0.005f))
                s.Radius = std::numeric_limits<float>::infinity();
            if (Chance(0.005f))
                s.Centre.y = std::numeric_limits<float>::quiet_NaN();
            if (Chance(0.005f))
                s.Motion.z = std::numeric_limits<float>::infinity();
            if (Chance(0.005f))
                s.Radius = -0.3f;
            layers[Whole(0, used - 1)].push_back(s);
        }
        // Masks as game code may leave them, one-sided bits included: the loop reads bit k of
        // mask i for k >= i only.
        for (int i = 0; i < CollisionLayerCount; ++i)
            masks[i] = Chance(0.5f) ? static_cast<uint32_t>(Random()) : 0u;
    }

    std::mt19937 Random;
};
} // namespace

TEST(BroadPhase, CandidatesHoldEveryMeetingPairOnceInLoopOrder)
{
    BroadPhase broad;
    std::vector<LayerPairCandidate> found;
    size_t meeting = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed)
    {
        RandomSet set(seed);
        Layers layers;
        uint32_t masks[CollisionLayerCount] = {};
        set.Fill(layers, masks);
        broad.FindPairs(layers, masks, found);
        broad.SortByLoopOrder(found);

        for (size_t n = 1; n < found.size(); ++n)
            ASSERT_LT(found[n - 1].Key, found[n].Key) << "seed " << seed;
        std::set<uint64_t> keys;
        for (const LayerPairCandidate& pair : found)
        {
            const int32_t i = pair.FirstLayer(), k = pair.SecondLayer();
            ASSERT_LE(i, k);
            ASSERT_TRUE((masks[i] >> k) & 1u) << "seed " << seed;
            ASSERT_TRUE(i < k || pair.First() < pair.Second());
            ASSERT_LT(static_cast<size_t>(pair.Second()), layers[k].size());
            keys.insert(pair.Key);
        }
        for (int32_t i = 0; i < CollisionLayerCount; ++i)
            for (int32_t k = i; k < CollisionLayerCount; ++k)
            {
                if (!((masks[i] >> k) & 1u))
                    continue;
                for (size_t p = 0; p < layers[i].size(); ++p)
                    for (size_t q = (k == i ? p + 1 : 0); q < layers[k].size(); ++q)
                        if (SpheresMeet(layers[i][p], layers[k][q]))
                        {
                            ++meeting;
                            ASSERT_TRUE(keys.count(KeyOf(i, k, int32_t(p), int32_t(q))))
                                << "seed " << seed << ": layer " << i << " entry " << p << ", layer " << k << " entry "
                                << q;
                        }
            }
    }
    EXPECT_GT(meeting, 20000u);
}

TEST(BroadPhase, NoCollidingLayersGiveNoCandidates)
{
    BroadPhase broad;
    Layers layers;
    layers[3].push_back({{0, 0, 0}, 1.0f, {}});
    layers[3].push_back({{0.5f, 0, 0}, 1.0f, {}});
    layers[4].push_back({{0, 0, 0}, 1.0f, {}});
    uint32_t masks[CollisionLayerCount] = {};
    // Bit 3 of mask 4 alone: the loop reads mask 3 for the pair (3, 4), so it never tests it.
    masks[4] = 1u << 3;
    std::vector<LayerPairCandidate> found(5);
    broad.FindPairs(layers, masks, found);
    EXPECT_TRUE(found.empty());
    masks[3] = 1u << 3;
    broad.FindPairs(layers, masks, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Key, KeyOf(3, 3, 0, 1));
}

TEST(BroadPhase, PairsTheFloatTestAcceptsByRoundingAreCandidates)
{
    struct Case
    {
        const char* Name;
        BoundingSphere A, B;
    };
    // 1001.00001 apart, which float subtraction rounds to the reach of 1001; and two points
    // 1e-30 apart, whose squared distance underflows to 0.
    const Case cases[] = {
        {"rounded distance", {{1000, 0, 0}, 1000.5f, {}}, {{-1.00001f, 0, 0}, 0.5f, {}}},
        {"underflowing square", {{0, 0, 0}, 0.0f, {}}, {{1e-30f, 0, 0}, 0.0f, {}}},
    };
    BroadPhase broad;
    std::vector<LayerPairCandidate> found;
    for (const Case& c : cases)
    {
        ASSERT_TRUE(SpheresMeet(c.A, c.B)) << c.Name;
        Layers layers;
        layers[2] = {c.A, c.B};
        uint32_t masks[CollisionLayerCount] = {};
        masks[2] = 1u << 2;
        broad.FindPairs(layers, masks, found);
        ASSERT_EQ(found.size(), 1u) << c.Name;
        EXPECT_EQ(found[0].Key, KeyOf(2, 2, 0, 1)) << c.Name;
    }
}
