#include "engine/core/collision/BroadPhase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/collision/SortByKey.h"

namespace
{
// The grown spheres are compared in double, the caller's exact test runs in float: the
// relative slack covers its rounding, the absolute one its underflow near zero.
constexpr double RelativeSlack = 1e-5;
constexpr double AbsoluteSlack = 1e-18;
// Beyond this a float square overflows in the exact test, which then accepts any distance.
// (A sum of two radii below it is far from overflow in double.)
constexpr double HugeValue = 1e18;
// A cell's key packs its x, y and z, each offset to be positive, in 21 bits; a neighbour's
// coordinates stay inside them.
constexpr int64_t CellOffset = int64_t(1) << 20;
constexpr double MaxCell = double(CellOffset - 2);
constexpr uint64_t StepX = uint64_t(1) << 42, StepY = uint64_t(1) << 21, StepZ = 1;
// Each level's spheres may be this many times larger than the level below's.
constexpr double LevelGrowth = 4.0;

uint64_t CellKey(int64_t x, int64_t y, int64_t z)
{
    return uint64_t(x + CellOffset) << 42 | uint64_t(y + CellOffset) << 21 | uint64_t(z + CellOffset);
}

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
    BuildLevels(ChooseBaseLimit());
    for (const Level& level : Levels)
        PairsWithinLevel(level, out);
    PairsAcrossLevels(out);
    PairsWithUnbounded(out);
}

void BroadPhase::SortByLoopOrder(std::vector<LayerPairCandidate>& pairs)
{
    SortByKey(pairs, CandidateSpare, Counts);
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
            // A huge radius or place overflows the exact test's squares, which then may accept
            // any distance: a pair with such a sphere (or one with NaN) is always a candidate.
            item.Huge = !(item.Radius < HugeValue && std::fabs(item.X) < HugeValue && std::fabs(item.Y) < HugeValue &&
                          std::fabs(item.Z) < HugeValue);
            item.Layer = layer;
            item.Position = static_cast<int32_t>(p);
            item.Partners = partners;
            Items.push_back(item);
        }
    }
}

// The radius limit of the finest level, whose cells are twice as wide: the 95th percentile of
// the radii, held between the median and four times it, so that nearly every sphere is in
// that level and a few walls or a crowd of specks cannot spoil its cells.
double BroadPhase::ChooseBaseLimit()
{
    RadiusScratch.clear();
    for (const Item& item : Items)
        if (!item.Huge)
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
    double limit = median > 0.0 ? std::clamp(upper, median, 4.0 * median) : upper;
    if (!(limit > 0.0))
        limit = 1.0;
    return limit;
}

void BroadPhase::BuildLevels(double baseLimit)
{
    double limit = baseLimit;
    for (Level& level : Levels)
    {
        level.Limit = limit;
        // Two spheres within the limit that meet are less than a cell apart along each axis,
        // so their cells are the same or neighbours.
        level.CellSize = 2.0 * limit * 1.001;
        level.Sorting.clear();
        limit *= LevelGrowth;
    }
    Unbounded.clear();
    for (size_t i = 0; i < Items.size(); ++i)
    {
        const Item& item = Items[i];
        int l = 0;
        while (l < LevelCount && !(item.Radius <= Levels[l].Limit))
            ++l;
        if (item.Huge || l == LevelCount)
        {
            Unbounded.push_back(static_cast<int32_t>(i));
            continue;
        }
        Level& level = Levels[l];
        const double cx = std::floor(item.X / level.CellSize), cy = std::floor(item.Y / level.CellSize),
                     cz = std::floor(item.Z / level.CellSize);
        if (!(std::fabs(cx) < MaxCell && std::fabs(cy) < MaxCell && std::fabs(cz) < MaxCell))
        {
            Unbounded.push_back(static_cast<int32_t>(i));
            continue;
        }
        level.Sorting.push_back({CellKey(int64_t(cx), int64_t(cy), int64_t(cz)), static_cast<uint32_t>(i)});
    }
    for (Level& level : Levels)
    {
        SortByKey(level.Sorting, SortSpare, Counts);
        level.Cells.resize(level.Sorting.size());
        level.Keys.resize(level.Sorting.size());
        for (size_t n = 0; n < level.Sorting.size(); ++n)
        {
            level.Cells[n] = Items[level.Sorting[n].Item];
            level.Keys[n] = level.Sorting[n].Key;
        }
    }
}

// The cells sorted by (x, y, z): the neighbours after a cell are its next cell along z and
// four runs of three cells each (y + 1, and x + 1 with y - 1, y, y + 1), whose starts only
// grow as the walk goes on, so each run is found by a cursor that only moves forward.
void BroadPhase::PairsWithinLevel(const Level& level, std::vector<LayerPairCandidate>& out) const
{
    constexpr uint64_t RunStart[4] = {StepY - StepZ, StepX - StepY - StepZ, StepX - StepZ, StepX + StepY - StepZ};
    const std::vector<uint64_t>& keys = level.Keys;
    const size_t count = keys.size();
    size_t cursor[4] = {0, 0, 0, 0};
    for (size_t n = 0; n < count; ++n)
    {
        const uint64_t key = keys[n];
        const Item& a = level.Cells[n];
        // Own cell after this entry, and the next cell along z.
        for (size_t f = n + 1; f < count && keys[f] <= key + StepZ; ++f)
            Consider(a, level.Cells[f], out);
        for (int r = 0; r < 4; ++r)
        {
            const uint64_t start = key + RunStart[r], end = start + 2 * StepZ;
            size_t& f = cursor[r];
            while (f < count && keys[f] < start)
                ++f;
            for (size_t g = f; g < count && keys[g] <= end; ++g)
                Consider(a, level.Cells[g], out);
        }
    }
}

// Each sphere of a coarser level against the finer levels' spheres whose centres lie within
// its radius plus theirs.
void BroadPhase::PairsAcrossLevels(std::vector<LayerPairCandidate>& out) const
{
    for (int m = 1; m < LevelCount; ++m)
        for (const Item& b : Levels[m].Cells)
            for (int l = 0; l < m; ++l)
                if (!Levels[l].Cells.empty())
                    PairsAround(Levels[l], b, out);
}

void BroadPhase::PairsAround(const Level& level, const Item& b, std::vector<LayerPairCandidate>& out) const
{
    const double reach = (b.Radius + level.Limit) * (1.0 + 1e-9);
    const double centre[3] = {b.X, b.Y, b.Z};
    int64_t low[3], high[3];
    double columns = 1.0;
    for (int axis = 0; axis < 3; ++axis)
    {
        low[axis] = int64_t(std::clamp(std::floor((centre[axis] - reach) / level.CellSize), -MaxCell, MaxCell));
        high[axis] = int64_t(std::clamp(std::floor((centre[axis] + reach) / level.CellSize), -MaxCell, MaxCell));
        if (axis < 2)
            columns *= double(high[axis] - low[axis] + 1);
    }
    // A sphere spanning more columns than it would take to look at every entry does that.
    if (columns * 8.0 > double(level.Cells.size()))
    {
        for (const Item& a : level.Cells)
            Consider(a, b, out);
        return;
    }
    const std::vector<uint64_t>& keys = level.Keys;
    for (int64_t x = low[0]; x <= high[0]; ++x)
        for (int64_t y = low[1]; y <= high[1]; ++y)
        {
            const uint64_t last = CellKey(x, y, high[2]);
            auto f = std::lower_bound(keys.begin(), keys.end(), CellKey(x, y, low[2]));
            for (; f != keys.end() && *f <= last; ++f)
                Consider(level.Cells[static_cast<size_t>(f - keys.begin())], b, out);
        }
}

void BroadPhase::PairsWithUnbounded(std::vector<LayerPairCandidate>& out) const
{
    for (size_t u = 0; u < Unbounded.size(); ++u)
    {
        const Item& a = Items[static_cast<size_t>(Unbounded[u])];
        for (const Level& level : Levels)
            for (const Item& b : level.Cells)
                Consider(a, b, out);
        for (size_t v = u + 1; v < Unbounded.size(); ++v)
            Consider(a, Items[static_cast<size_t>(Unbounded[v])], out);
    }
}

void BroadPhase::Consider(const Item& a, const Item& b, std::vector<LayerPairCandidate>& out) const
{
    if (!((a.Partners >> b.Layer) & 1u))
        return;
    if (!(a.Huge || b.Huge))
    {
        const double reach = a.Radius + b.Radius;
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
