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
    Sorting.clear();
    Large.clear();
    for (size_t i = 0; i < Items.size(); ++i)
    {
        const Item& item = Items[i];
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
        const uint64_t key = uint64_t(int64_t(cx) + CellOffset) << 42 | uint64_t(int64_t(cy) + CellOffset) << 21 |
                             uint64_t(int64_t(cz) + CellOffset);
        Sorting.push_back({key, static_cast<uint32_t>(i)});
    }
    SortByKey(Sorting, SortSpare, Counts);
    Cells.resize(Sorting.size());
    CellKeys.resize(Sorting.size());
    for (size_t n = 0; n < Sorting.size(); ++n)
    {
        Cells[n] = Items[Sorting[n].Item];
        CellKeys[n] = Sorting[n].Key;
    }
}

// The cells sorted by (x, y, z): the neighbours after a cell are its next cell along z and
// four runs of three cells each (y + 1, and x + 1 with y - 1, y, y + 1), whose starts only
// grow as the walk goes on, so each run is found by a cursor that only moves forward.
void BroadPhase::PairsInGrid(std::vector<LayerPairCandidate>& out) const
{
    constexpr uint64_t X = uint64_t(1) << 42, Y = uint64_t(1) << 21, Z = 1;
    constexpr uint64_t RunStart[4] = {Y - Z, X - Y - Z, X - Z, X + Y - Z};
    const size_t count = CellKeys.size();
    size_t cursor[4] = {0, 0, 0, 0};
    for (size_t n = 0; n < count; ++n)
    {
        const uint64_t key = CellKeys[n];
        const Item& a = Cells[n];
        // Own cell after this entry, and the next cell along z.
        for (size_t f = n + 1; f < count && CellKeys[f] <= key + Z; ++f)
            Consider(a, Cells[f], out);
        for (int r = 0; r < 4; ++r)
        {
            const uint64_t start = key + RunStart[r], end = start + 2 * Z;
            size_t& f = cursor[r];
            while (f < count && CellKeys[f] < start)
                ++f;
            for (size_t g = f; g < count && CellKeys[g] <= end; ++g)
                Consider(a, Cells[g], out);
        }
    }
}

void BroadPhase::PairsWithLarge(std::vector<LayerPairCandidate>& out) const
{
    for (size_t l = 0; l < Large.size(); ++l)
    {
        const Item& a = Items[static_cast<size_t>(Large[l])];
        for (const Item& small : Cells)
            Consider(a, small, out);
        for (size_t m = l + 1; m < Large.size(); ++m)
            Consider(a, Items[static_cast<size_t>(Large[m])], out);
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
