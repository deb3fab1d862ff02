#pragma once
// World matrices of the scene's transforms, brought up to date once per frame.

#include <cstdint>
#include <vector>

#include "engine/core/components/System.h"
#include "engine/core/objects/Transform.h"

// Owns every Transform of the scene in one pool (elements never move), keeps the list of root
// transforms, and once per frame recomputes the world matrices of the transforms that changed
// and of everything below them.
class TransformSystem : public System<TransformSystem, Transform>
{
public:
    TransformSystem();

    // Pool indices of every transform without a parent, in the order they became roots.
    std::vector<int32_t> Roots;

    // A new transform for the object (the last freed slot first), initialised and made a root.
    Transform* Add(int32_t owner);
    // Detaches the transform from its parent or from the roots, re-roots any children it still
    // has, and frees its slot.
    void Remove(int32_t index);

    // Moves child under parent (-1: among the roots), keeping its local values, so its world
    // placement follows the new parent. Refused with a line on standard output (returning false)
    // when parent is child itself or lies in child's subtree, or when either index names no
    // live transform.
    bool SetParent(int32_t child, int32_t parent);

    // Depth-first, pre-order: the start's own object name first (exact comparison), then each
    // child's subtree in child order. Null for a null name or no match.
    Transform* FindInSubtree(int32_t index, const char* name);
    Transform* FindInSubtree(const Transform* start, const char* name);

    // The transforms of a list of pool indices, in order (null entries left out).
    void CollectTransforms(const std::vector<int32_t>& list, std::vector<Transform*>& out);

    // The frame's pass: from every root, recompute each transform that is dirty or has a dirty
    // ancestor; clean subtrees are left alone. Runs also while the game is paused.
    void Update();
    // Brings one transform's World up to date at once: its ancestors from the root down (they
    // end clean), then itself, which stays dirty so that the next pass updates its subtree.
    void UpdateWorldMatrixNow(int32_t index);
    void UpdateWorldMatrixNow(Transform* transform);
    // Recomputes the transform and its subtree now when it is dirty, with the parent's current
    // World (the identity at a root).
    void UpdateSubtree(int32_t index);

    // Destroys every transform and empties the pool, the free stack and the roots.
    void Clear();

private:
    void Detach(int32_t index);
    void Walk(Transform& t, const Matrix4& parentWorld, bool recompute);
    bool IsInSubtree(int32_t root, int32_t index);

    std::vector<int32_t> Scratch;
};
