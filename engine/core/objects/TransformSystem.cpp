/*
 * Links transforms into trees and derives their world matrices. A live transform sits in one list,
 * either Roots or its parent's Children, and its Parent index tells which; Add, SetParent and
 * Remove keep the two sides matched, with Detach taking the old link away first. Walk carries
 * matrices from parent to child and passes the need to recompute downwards, so Update can start
 * from Roots alone.
 */
#include "engine/core/objects/TransformSystem.h"

#include <cstdio>
#include <cstring>

#include "engine/core/objects/GameObject.h"

namespace
{
constexpr size_t FirstChildCapacity = 8;

const char* OwnerName(const Transform& t)
{
    const GameObject* owner = t.GetOwner();
    return owner ? owner->Name.c_str() : "";
}

// Searched from the back; the last entry takes the removed one's place, so the order of the
// remaining siblings changes.
void SwapRemove(std::vector<int32_t>& list, int32_t index)
{
    for (size_t i = list.size(); i-- > 0;)
    {
        if (list[i] == index)
        {
            // Removing 7 from {4, 7, 9, 2} leaves {4, 2, 9}.
            list[i] = list.back();
            list.pop_back();
            return;
        }
    }
}
} // namespace

TransformSystem::TransformSystem() : System(SystemIndex::Transform)
{
    Roots.reserve(ReservedCount);
}

Transform* TransformSystem::Add(int32_t owner)
{
    Transform& t = AddEntry(owner);
    t.Init(owner);
    Roots.push_back(t.Index);
    return &t;
}

void TransformSystem::Detach(int32_t index)
{
    Transform* t = GetAt(index);
    if (!t)
        return;
    Transform* parent = t->Parent >= 0 ? GetAt(t->Parent) : nullptr;
    // The Parent index is left as it was, so a caller must follow with SetParentIndex or free the
    // slot.
    SwapRemove(parent ? parent->Children : Roots, index);
}

void TransformSystem::Remove(int32_t index)
{
    Transform* t = GetAt(index);
    if (!t || !t->Alive)
        return;
    Detach(index);
    // Children normally go first (object destruction takes them along). Any still attached
    // become roots rather than keep a parent index that names a freed slot.
    for (int32_t child : t->Children)
    {
        if (Transform* c = GetAt(child))
        {
            // Setting -1 also marks the child dirty, so the next pass rebuilds its World from its
            // unchanged local values, now without a parent.
            c->SetParentIndex(-1);
            Roots.push_back(child);
        }
    }
    t->Children.clear();
    FreeEntry(index);
}

bool TransformSystem::IsInSubtree(int32_t root, int32_t index)
{
    // Walk up from index; the chain is never longer than the pool.
    int32_t steps = Count();
    for (int32_t i = index; i >= 0 && steps-- >= 0;)
    {
        if (i == root)
            return true;
        const Transform* t = GetAt(i);
        if (!t)
            return false;
        i = t->Parent;
    }
    return false;
}

bool TransformSystem::SetParent(int32_t child, int32_t parent)
{
    Transform* c = GetAt(child);
    Transform* p = parent >= 0 ? GetAt(parent) : nullptr;
    if (!c || !c->Alive || (parent >= 0 && (!p || !p->Alive)))
    {
        std::printf("Transform: SetParent(%d, %d) names no live transform\n", child, parent);
        return false;
    }
    // Both refusals come before Detach, so a rejected call leaves the links untouched. A transform
    // put under its own descendant would form a loop cut off from Roots, which Update would no
    // longer reach.
    if (parent >= 0 && IsInSubtree(child, parent))
    {
        std::printf("Transform: \"%s\" cannot be parented under \"%s\", which is itself or inside its subtree\n",
                    OwnerName(*c), OwnerName(*p));
        return false;
    }
    // Naming the current parent again is allowed and moves the child to the end: for child 1, {1,
    // 2, 3} becomes {3, 2} and then {3, 2, 1}.
    Detach(child);
    if (parent < 0)
        Roots.push_back(child);
    else
    {
        // A parent seldom stays with one child: room for a few at the first spares the
        // reallocations of one-by-one growth.
        if (p->Children.capacity() == 0)
            p->Children.reserve(FirstChildCapacity);
        p->Children.push_back(child);
    }
    c->SetParentIndex(parent < 0 ? -1 : parent);
    return true;
}

Transform* TransformSystem::FindInSubtree(int32_t index, const char* name)
{
    Transform* t = GetAt(index);
    if (!t || !name)
        return nullptr;
    if (std::strcmp(OwnerName(*t), name) == 0)
        return t;
    for (int32_t child : t->Children)
        if (Transform* found = FindInSubtree(child, name))
            return found;
    return nullptr;
}

Transform* TransformSystem::FindInSubtree(const Transform* start, const char* name)
{
    return start ? FindInSubtree(start->Index, name) : nullptr;
}

void TransformSystem::CollectTransforms(const std::vector<int32_t>& list, std::vector<Transform*>& out)
{
    out.clear();
    out.reserve(list.size());
    for (int32_t index : list)
        if (Transform* t = GetAt(index))
            out.push_back(t);
}

void TransformSystem::Walk(Transform& t, const Matrix4& parentWorld, bool recompute)
{
    if (recompute)
        t.UpdateWorldMatrix(parentWorld);
    // Clean transforms are still visited, since a dirty one may lie below. With a clean root, a
    // dirty child and a clean grandchild, the root keeps its World and the other two are rebuilt,
    // the grandchild because recompute is now true.
    for (int32_t child : t.Children)
        if (Transform* c = GetAt(child))
            Walk(*c, t.World, recompute || c->Dirty);
}

void TransformSystem::Update()
{
    const Matrix4 identity;
    for (int32_t root : Roots)
        if (Transform* t = GetAt(root))
            Walk(*t, identity, t->Dirty != 0);
}

void TransformSystem::UpdateWorldMatrixNow(int32_t index)
{
    Transform* t = GetAt(index);
    if (!t)
        return;
    Scratch.clear();
    for (int32_t p = t->Parent; p >= 0 && Scratch.size() <= Pool.size();)
    {
        const Transform* ancestor = GetAt(p);
        if (!ancestor)
            break;
        Scratch.push_back(p);
        p = ancestor->Parent;
    }
    Matrix4 world;
    // Scratch holds the nearest ancestor first, so it is read backwards to have each parent's
    // World ready before its child's.
    for (size_t i = Scratch.size(); i-- > 0;)
    {
        Transform* ancestor = GetAt(Scratch[i]);
        ancestor->UpdateWorldMatrix(world);
        world = ancestor->World;
    }
    t->UpdateWorldMatrix(world);
    // Its subtree has not moved yet: the next pass must still reach it.
    t->Dirty = 1;
}

void TransformSystem::UpdateWorldMatrixNow(Transform* transform)
{
    if (transform)
        UpdateWorldMatrixNow(transform->Index);
}

void TransformSystem::UpdateSubtree(int32_t index)
{
    Transform* t = GetAt(index);
    if (!t)
        return;
    const Transform* parent = t->GetParent();
    // Ancestors are not refreshed: the parent's stored World is used as it stands. A clean start
    // is still walked, so dirty descendants are rebuilt.
    Walk(*t, parent ? parent->World : Matrix4Identity(), t->Dirty != 0);
}

void TransformSystem::Clear()
{
    // Roots holds pool indices, which could name other transforms once the slots are handed out
    // again.
    Roots.clear();
    Scratch.clear();
    ClearPool();
}
