#include "engine/core/collision/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace
{
// The grown spheres are compared in double, the caller's exact test runs in float: the
// relative slack covers its rounding, the absolute one its underflow near zero.
constexpr double RelativeSlack = 1e-5;
constexpr double AbsoluteSlack = 1e-18;
// Beyond this a float square overflows in the exact test, which then accepts any distance.
constexpr double HugeValue = 1e18;
// Cell coordinates stay well inside int32, neighbours included.
constexpr double MaxCell = 1073741824.0;

// The 13 neighbouring cells after the own one in (x, y, z) order: each pair of neighbouring
// cells is visited from exactly one side.
constexpr int32_t Forward[13][3] = {{1, -1, -1}, {1, -1, 0}, {1, -1, 1}, {1, 0, -1}, {1, 0, 0}, {1, 0, 1}, {1, 1, -1},
                                    {1, 1, 0},   {1, 1, 1},  {0, 1, -1}, {0, 1, 0},  {0, 1, 1}, {0, 0, 1}};

bool IsFinite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Bit k: layer layer is tested against layer k, read the way the loop reads the masks.
uint32_t PartnersOf(int32_t layer, const uint32_t (&masks)[CollisionLayerCount])
{
    uint32_t partners = 0;
    for (int32_t k = 0; k < CollisionLayerCount; ++k)
    {
        const bool collide = k >= layer ? (masks[layer] >> k) & 1u : (masks[k] >> layer) & 1u;
        partners |= collide ? 1u << k : 0u;
    }
    return partners;
}
} // namespace

void BroadPhase::FindPairs(const std::vector<BoundingSphere> (&layers)[CollisionLayerCount],
                           const uint32_t (&masks)[CollisionLayerCount], std::vector<LayerPairCandidate>& out)
{
    out.clear();
    GatherItems(layers, masks);
    BuildGrid(ChooseLimit());
    PairsInGrid(out);
    PairsWithLarge(out);
    std::sort(out.begin(), out.end(),
              [](const LayerPairCandidate& a, const LayerPairCandidate& b) { return a.Key < b.Key; });
}

void BroadPhase::GatherItems(const std::vector<BoundingSphere> (&layers)[CollisionLayerCount],
                             const uint32_t (&masks)[CollisionLayerCount])
{
    Items.clear();
    for (int32_t layer = 0; layer < CollisionLayerCount; ++layer)
    {
        const uint32_t partners = PartnersOf(layer, masks);
        if (partners == 0)
            continue;
        const std::vector<BoundingSphere>& list = layers[layer];
        for (size_t p = 0; p < list.size(); ++p)
        {
            const BoundingSphere& s = list[p];
            // The sphere over the whole motion: from the midpoint, half the motion further.
            const Vec3 motion = IsFinite(s.Motion) ? s.Motion : Vec3();
            const double mx = 0.5 * double(motion.x), my = 0.5 * double(motion.y), mz = 0.5 * double(motion.z);
            Item item;
            item.X = double(s.Centre.x) + mx;
            item.Y = double(s.Centre.y) + my;
            item.Z = double(s.Centre.z) + mz;
            // The exact test squares the sum of the radii, so a negative one reaches as far as
            // its magnitude at most.
            const double radius = std::fabs(double(s.Radius));
            item.Radius = (radius + std::sqrt(mx * mx + my * my + mz * mz)) * (1.0 + RelativeSlack) + AbsoluteSlack;
            item.Layer = layer;
            item.Position = static_cast<int32_t>(p);
            item.Partners = partners;
            Items.push_back(item);
        }
    }
}

// The largest radius placed in the grid, whose cells are twice as wide, so that most spheres
// fit and none is compared with more than its near neighbours: the 95th percentile of the
// radii, held between two and eight times the median so a few walls or a crowd of specks
// cannot spoil it.
double BroadPhase::ChooseLimit()
{
    RadiusScratch.clear();
    for (const Item& item : Items)
        if (item.Radius < HugeValue)
            RadiusScratch.push_back(item.Radius);
    if (RadiusScratch.empty())
        return 1.0;
    const size_t n = RadiusScratch.size();
    auto at = [&](size_t k)
    {
        std::nth_element(RadiusScratch.begin(), RadiusScratch.begin() + static_cast<std::ptrdiff_t>(k),
                         RadiusScratch.end());
        return RadiusScratch[k];
    };
    const double median = at(n / 2);
    const double upper = at(std::min(n - 1, n * 95 / 100));
    double limit = median > 0.0 ? std::clamp(upper, 2.0 * median, 8.0 * median) : upper;
    if (!(limit > 0.0))
        limit = 1.0;
    return limit;
}

void BroadPhase::BuildGrid(double limit)
{
    // Two spheres within the limit that meet are less than a cell apart along each axis, so
    // their cells are the same or neighbours.
    const double cellSize = 2.0 * limit * 1.001;
    Small.clear();
    Large.clear();
    for (size_t i = 0; i < Items.size(); ++i)
    {
        Item& item = Items[i];
        const double cx = std::floor(item.X / cellSize), cy = std::floor(item.Y / cellSize),
                     cz = std::floor(item.Z / cellSize);
        // NaN fails every comparison and so goes to the large ones too.
        const bool fits =
            item.Radius <= limit && std::fabs(cx) < MaxCell && std::fabs(cy) < MaxCell && std::fabs(cz) < MaxCell;
        if (!fits)
        {
            Large.push_back(static_cast<int32_t>(i));
            continue;
        }
        item.CellX = static_cast<int32_t>(cx);
        item.CellY = static_cast<int32_t>(cy);
        item.CellZ = static_cast<int32_t>(cz);
        Small.push_back(static_cast<int32_t>(i));
    }

    uint32_t buckets = 16;
    while (buckets < 2 * Small.size())
        buckets *= 2;
    BucketMask = buckets - 1;
    BucketStart.assign(buckets + 1, 0);
    for (int32_t i : Small)
    {
        const Item& item = Items[static_cast<size_t>(i)];
        ++BucketStart[Bucket(item.CellX, item.CellY, item.CellZ) + 1];
    }
    for (uint32_t b = 0; b < buckets; ++b)
        BucketStart[b + 1] += BucketStart[b];
    CellEntries.resize(Small.size());
    Cursors.assign(BucketStart.begin(), BucketStart.end() - 1);
    for (int32_t i : Small)
    {
        const Item& item = Items[static_cast<size_t>(i)];
        CellEntries[Cursors[Bucket(item.CellX, item.CellY, item.CellZ)]++] = i;
    }
}

uint32_t BroadPhase::Bucket(int32_t x, int32_t y, int32_t z) const
{
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(z) * 83492791u;
    h ^= h >> 16;
    h *= 0x45d9f3bu;
    h ^= h >> 16;
    return h & BucketMask;
}

void BroadPhase::PairsInGrid(std::vector<LayerPairCandidate>& out) const
{
    for (int32_t ai : Small)
    {
        const Item& a = Items[static_cast<size_t>(ai)];
        // Own cell: the entries after this one (a bucket lists its items in ascending order).
        {
            const uint32_t b = Bucket(a.CellX, a.CellY, a.CellZ);
            for (uint32_t e = BucketStart[b]; e < BucketStart[b + 1]; ++e)
            {
                const int32_t bi = CellEntries[e];
                const Item& other = Items[static_cast<size_t>(bi)];
                if (bi > ai && other.CellX == a.CellX && other.CellY == a.CellY && other.CellZ == a.CellZ)
                    Consider(a, other, out);
            }
        }
        for (const auto& step : Forward)
        {
            const int32_t x = a.CellX + step[0], y = a.CellY + step[1], z = a.CellZ + step[2];
            const uint32_t b = Bucket(x, y, z);
            for (uint32_t e = BucketStart[b]; e < BucketStart[b + 1]; ++e)
            {
                const Item& other = Items[static_cast<size_t>(CellEntries[e])];
                if (other.CellX == x && other.CellY == y && other.CellZ == z)
                    Consider(a, other, out);
            }
        }
    }
}

void BroadPhase::PairsWithLarge(std::vector<LayerPairCandidate>& out) const
{
    for (size_t l = 0; l < Large.size(); ++l)
    {
        const Item& a = Items[static_cast<size_t>(Large[l])];
        for (int32_t bi : Small)
            Consider(a, Items[static_cast<size_t>(bi)], out);
        for (size_t m = l + 1; m < Large.size(); ++m)
            Consider(a, Items[static_cast<size_t>(Large[m])], out);
    }
}

void BroadPhase::Consider(const Item& a, const Item& b, std::vector<LayerPairCandidate>& out) const
{
    if (!((a.Partners >> b.Layer) & 1u))
        return;
    const double reach = a.Radius + b.Radius;
    // A huge radius or place overflows the exact test's squares, which then may accept any
    // distance: such a pair (or one with NaN) is always a candidate.
    const bool huge = !(reach < HugeValue) ||
                      !(std::fabs(a.X) < HugeValue && std::fabs(a.Y) < HugeValue && std::fabs(a.Z) < HugeValue &&
                        std::fabs(b.X) < HugeValue && std::fabs(b.Y) < HugeValue && std::fabs(b.Z) < HugeValue);
    if (!huge)
    {
        const double dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
        if (!(dx * dx + dy * dy + dz * dz <= reach * reach))
            return;
    }
    const bool ordered = a.Layer < b.Layer || (a.Layer == b.Layer && a.Position < b.Position);
    const Item& first = ordered ? a : b;
    const Item& second = ordered ? b : a;
    LayerPairCandidate pair;
    pair.Key = uint64_t(first.Layer) << 60 | uint64_t(second.Layer) << 56 | uint64_t(first.Position) << 28 |
               uint64_t(second.Position);
    out.push_back(pair);
}
