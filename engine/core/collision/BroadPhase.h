#pragma once

#include "engine/core/collision/ColliderShape.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>
#include <vector>

// One collider of a layer as the broad phase sees it: its bounding sphere and how far its
// object moves in this step (world units; a non-finite motion counts as none).
struct BoundingSphere
{
    Vec3 Centre;
    float Radius = 0.0f;
    Vec3 Motion;
};

// A pair the layer-pair loop would test: the entry at First of layer FirstLayer against the
// entry at Second of layer SecondLayer (positions in the lists given to FindPairs). The loop
// meets the pairs in the order of Key: first layer, second layer, first position, second
// position; within one layer First < Second.
struct LayerPairCandidate
{
    uint64_t Key = 0;

    int32_t FirstLayer() const { return static_cast<int32_t>(Key >> 60); }
    int32_t SecondLayer() const { return static_cast<int32_t>((Key >> 56) & 0xf); }
    int32_t First() const { return static_cast<int32_t>((Key >> 28) & 0xfffffff); }
    int32_t Second() const { return static_cast<int32_t>(Key & 0xfffffff); }
};

// Finds, in time about linear in the count, the pairs of colliders whose bounding spheres may
// meet: uniform grids, one per size level (each level's spheres up to four times larger than
// the level below's), with cells twice as wide as the level's largest sphere. A sphere is in
// the cell of its centre and compared with the spheres of its own and the neighbouring cells,
// and with those of the finer levels near it; the finest level is sized so that nearly every
// sphere is in it. A sphere too large or too far out for the grids is compared with every
// other. Each sphere is grown to hold its whole motion of the step, and a little more for
// rounding, so no pair whose spheres meet anywhere along the step is left out; the caller
// makes the exact test on each candidate.
//
// The structure is rebuilt by every call; its buffers are kept for the next one.
class BroadPhase
{
public:
    // At most this many entries per layer list (positions must fit the key).
    static constexpr int32_t MaxLayerEntries = 1 << 28;

    // The candidates among the given layer lists whose layers collide (bit k of masks[i] with
    // i <= k, as the loop reads the masks), each pair once, in the order of the grid walk
    // (neighbours in space together). Lists longer than MaxLayerEntries are not handled: the
    // caller tests those by the plain loop.
    void FindPairs(const std::vector<BoundingSphere> (&layers)[CollisionLayerCount],
                   const uint32_t (&masks)[CollisionLayerCount], std::vector<LayerPairCandidate>& out);
    // Sorts pairs by Key, the order in which the loop meets them.
    void SortByLoopOrder(std::vector<LayerPairCandidate>& pairs);

private:
    struct Item
    {
        double X = 0.0, Y = 0.0, Z = 0.0; // grown sphere
        double Radius = 0.0;
        int32_t Layer = 0;
        int32_t Position = 0;
        uint32_t Partners = 0; // layers this one is tested against
        bool Huge = false;     // a candidate with every sphere of its partner layers
    };

    struct CellEntry
    {
        uint64_t Key = 0;
        uint32_t Item = 0;
    };

    // The spheres of one size, by cell.
    struct Level
    {
        double Limit = 0.0; // largest radius
        double CellSize = 0.0;
        std::vector<CellEntry> Sorting;
        std::vector<Item> Cells;    // by cell
        std::vector<uint64_t> Keys; // their cells, ascending
    };
    static constexpr int LevelCount = 8;

    void GatherItems(const std::vector<BoundingSphere> (&layers)[CollisionLayerCount],
                     const uint32_t (&masks)[CollisionLayerCount]);
    double ChooseBaseLimit();
    void BuildLevels(double baseLimit);
    void PairsWithinLevel(const Level& level, std::vector<LayerPairCandidate>& out) const;
    void PairsAcrossLevels(std::vector<LayerPairCandidate>& out) const;
    void PairsAround(const Level& level, const Item& b, std::vector<LayerPairCandidate>& out) const;
    void PairsWithUnbounded(std::vector<LayerPairCandidate>& out) const;
    void Consider(const Item& a, const Item& b, std::vector<LayerPairCandidate>& out) const;

    std::vector<Item> Items;
    Level Levels[LevelCount];
    std::vector<int32_t> Unbounded; // indices into Items compared with every other
    std::vector<double> RadiusScratch;
    std::vector<CellEntry> SortSpare;
    std::vector<LayerPairCandidate> CandidateSpare;
    std::vector<uint32_t> Counts;
};
