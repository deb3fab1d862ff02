/*
 * Checks the storage beneath components: name hashes, pooled systems with reusable slots, handles,
 * the table that finds a system by kind, and the aligned allocator. A pooled element is freed by
 * clearing its flags and rebuilt in place on reuse, with a higher generation that cuts off old
 * handles. Elements never move as a pool grows, so pointers and handles taken early still hold.
 * Custom components differ, as they are deleted at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "engine/core/memory/AlignedAllocation.h"
#include "engine/core/components/CompHandle.h"
#include "engine/base/HashName.h"
#include "engine/core/memory/StablePool.h"
#include "engine/core/components/SystemTable.h"
#include "engine/core/objects/TransformSystem.h"
#include "tests/engine/core/CoreTestFixture.h"

using Pools = CoreFixture;

TEST(HashName, IsFnv1aOverTheBytes)
{
    // With no bytes to mix in, the result is the FNV-1a offset basis, and a null pointer gives the
    // same. For "a" the basis is XORed with 0x61 and multiplied by the FNV prime modulo 2^32,
    // giving 3826002220 = 0xe40c292c. The static_assert also proves that the hash works at compile
    // time.
    static_assert(HashName("") == 2166136261u);
    static_assert(HashName("a") == 3826002220u);
    EXPECT_EQ(HashName(std::string("a")), 0xe40c292cu);
    EXPECT_EQ(HashName(static_cast<const char*>(nullptr)), 2166136261u);
    EXPECT_NE(HashName("Transform"), HashName("transform"));
}

TEST(Component, StartsAliveInactiveUnplacedAndWithoutOwner)
{
    // Built outside a system, so it has no index, generation, owner or type id. Add fills these in
    // and makes it active.
    Transform t;
    EXPECT_EQ(t.Alive, 1);
    EXPECT_EQ(t.Active, 0);
    EXPECT_EQ(t.Index, -1);
    EXPECT_EQ(t.Generation, 0);
    EXPECT_EQ(t.OwnerIndex, -1);
    EXPECT_EQ(t.TypeId, 0xFFFFFFFFu);
    EXPECT_FALSE(t.IsAliveAndActive());
    t.SetActive(true);
    EXPECT_TRUE(t.IsAliveAndActive());
    t.ClearFlags();
    EXPECT_FALSE(t.Alive || t.Active);
}

TEST_F(Pools, AddRemoveAddReusesTheSlotWithTheNextGeneration)
{
    Transform* first = Transforms.Add(3);
    EXPECT_EQ(first->Index, 0);
    EXPECT_EQ(first->Generation, 1);
    EXPECT_EQ(first->OwnerIndex, 3);
    EXPECT_EQ(first->TypeId, HashName("Transform"));
    EXPECT_TRUE(first->IsAliveAndActive());
    const CompHandle<Transform> oldHandle(first);

    // Remove clears the flags and leaves index and generation as they are, so the handle still
    // matches. Only the next Add raises the generation to 2 and breaks the match.
    Transforms.Remove(0);
    EXPECT_FALSE(first->Alive || first->Active);
    EXPECT_EQ(oldHandle.Get(), first) << "a freed slot still resolves until it is reused";

    Transform* second = Transforms.Add(4);
    EXPECT_EQ(second, first) << "the same element, rebuilt in place";
    EXPECT_EQ(second->Index, 0);
    EXPECT_EQ(second->Generation, 2);
    EXPECT_EQ(second->OwnerIndex, 4);
    EXPECT_EQ(oldHandle.Get(), nullptr);
    EXPECT_FALSE(oldHandle.IsValid());
    EXPECT_EQ(CompHandle<Transform>(second).Get(), second);
}

TEST_F(Pools, FreedIndicesAreReusedInReverseOrderOfRemoval)
{
    for (int i = 0; i < 4; ++i)
        Transforms.Add(i);
    // The free list works as a stack: 2 was freed last and comes back first, then 1. With the list
    // empty, the next element is appended at 4.
    Transforms.Remove(1);
    Transforms.Remove(2);
    EXPECT_EQ(Transforms.Add(10)->Index, 2);
    EXPECT_EQ(Transforms.Add(11)->Index, 1);
    EXPECT_EQ(Transforms.Add(12)->Index, 4);
}

TEST_F(Pools, RemovingAFreedSlotAgainNeverHandsItToTwoComponents)
{
    Transforms.Add(0);
    Transforms.Remove(0);
    // A second removal, or one out of range, must not enter the free list. With 0 listed twice,
    // both Adds below would return the same element.
    Transforms.Remove(0);
    Transforms.Remove(99);
    Transform* a = Transforms.Add(1);
    Transform* b = Transforms.Add(2);
    EXPECT_NE(a, b);
    EXPECT_EQ(Transforms.FreeIndices.size(), 0u);
}

TEST_F(Pools, AfterClearIndicesAndGenerationsStartAgainAndOldHandlesAreDead)
{
    Transforms.Add(0);
    Transform* t = Transforms.Add(1);
    // Taken from index 1, generation 1. After Clear, the second Add produces the same pair, so a
    // handle has to tell the two scenes apart by something more.
    const CompHandle<Transform> before(t);
    Transforms.Remove(0);
    Transforms.Clear();
    EXPECT_EQ(Transforms.Count(), 0);
    EXPECT_TRUE(Transforms.FreeIndices.empty());
    EXPECT_TRUE(Transforms.Roots.empty());
    Transforms.Add(5);
    Transform* again = Transforms.Add(6);
    EXPECT_EQ(again->Index, 1);
    EXPECT_EQ(again->Generation, 1);
    EXPECT_EQ(before.Get(), nullptr);
}

TEST_F(Pools, ElementAddressesStayValidAsThePoolGrowsPastItsReserve)
{
    Transform* first = Transforms.Add(0);
    first->Position = Vec3(1, 2, 3);
    const CompHandle<Transform> handle(first);
    std::vector<Transform*> all;
    // The first element has index 0, so all[n] has index n + 1 and all[19999] is the component at
    // 20000.
    for (int i = 1; i < 3 * TransformSystem::ReservedCount; ++i)
        all.push_back(Transforms.Add(i));
    EXPECT_EQ(Transforms.Count(), 3 * TransformSystem::ReservedCount);
    EXPECT_EQ(handle.Get(), first);
    EXPECT_EQ(first->Position, Vec3(1, 2, 3));
    EXPECT_EQ(Transforms.GetAt(20000), all[19999]);
    EXPECT_EQ(all[19999]->Index, 20000);
}

TEST_F(Pools, TheSystemTableReachesTheNewestSystemOfAKind)
{
    Transform* t = Transforms.Add(0);
    EXPECT_EQ(TransformSystem::Instance(), &Transforms);
    EXPECT_EQ(SystemTable::GetComponent(ToInt(SystemIndex::Transform), 0), t);
    EXPECT_EQ(SystemTable::GetComponent(ToInt(SystemIndex::Transform), 1), nullptr);
    EXPECT_EQ(SystemTable::GetComponent(ToInt(SystemIndex::Transform), -1), nullptr);
    // Kind 9 has no system, and 12 gives null in the same way instead of failing.
    EXPECT_EQ(SystemTable::GetComponent(9, 0), nullptr);
    EXPECT_EQ(SystemTable::GetComponent(12, 0), nullptr);
    SystemTable::RemoveComponent(9, 0);  // no system there: nothing happens
    {
        // A new system takes over its kind's entry, so index 0 now looks into an empty pool. When
        // it is destroyed the entry returns to the outer system, and the removal below reaches t
        // again.
        TransformSystem inner;
        EXPECT_EQ(TransformSystem::Instance(), &inner);
        EXPECT_EQ(SystemTable::GetComponent(ToInt(SystemIndex::Transform), 0), nullptr);
    }
    EXPECT_EQ(TransformSystem::Instance(), &Transforms);
    SystemTable::RemoveComponent(ToInt(SystemIndex::Transform), 0);
    EXPECT_FALSE(t->Alive);
}

TEST(SystemTable, KnowsTheTypeIdOfEveryEngineClass)
{
    // The position in this list is the kind's number. The null at 9 marks the kind without a type
    // id.
    const char* names[] = {"Renderer", "Camera", "Animation3D", "Audio", "Collision3D", "Event",
                           "Light", "ParticleSystem", "RigidBody", nullptr, "Transform"};
    for (int i = 0; i < 11; ++i)
    {
        if (!names[i])
        {
            EXPECT_EQ(SystemTable::TypeId(i), 0xFFFFFFFFu);
            continue;
        }
        EXPECT_EQ(SystemTable::TypeId(i), HashName(names[i]));
        EXPECT_EQ(SystemTable::IndexOfTypeId(HashName(names[i])), i);
    }
    EXPECT_EQ(SystemTable::IndexOfTypeId(HashName("TimedDestroy")), -1);
    // 0xFFFFFFFF means no type, so the reverse lookup must not answer with kind 9, which holds
    // that value.
    EXPECT_EQ(SystemTable::IndexOfTypeId(0xFFFFFFFFu), -1);
}

TEST_F(Pools, GameComponentHandlesResolveUntilTheComponentIsDeleted)
{
    GameObject* o = MakeProbed("O");
    CustomComponent* c = o->GetComponent(ProbeComponent::ClassTypeId);
    EXPECT_EQ(c->Generation, 1);
    const CompHandle<ProbeComponent> handle(static_cast<ProbeComponent*>(c));
    EXPECT_EQ(handle.Get(), c);
    // The component is deleted here and c must not be used afterwards. The handle gives null at
    // once, without waiting for a reuse as a pooled slot does.
    o->RemoveComponent(ProbeComponent::ClassTypeId);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(CompHandle<CustomComponent>().Get(), nullptr);
    const CompHandle<Transform> empty(nullptr);
    EXPECT_EQ(empty.Index, -1);
    EXPECT_EQ(empty.Generation, 0xFFFF);
}

TEST(StablePool, GrowsInBlocksWithoutMovingAndClearsLastFirst)
{
    // Notes its Id when destroyed, which makes the order of destruction visible.
    struct Tracked
    {
        std::vector<int>* Order;
        int Id;
        Tracked(std::vector<int>* order, int id) : Order(order), Id(id) {}
        ~Tracked() { Order->push_back(Id); }
    };
    std::vector<int> destroyed;
    // Blocks of four: ten elements take three blocks, and the first must keep its address when the
    // later ones are added.
    StablePool<Tracked, 4> pool;
    Tracked* first = &pool.emplace_back(&destroyed, 0);
    for (int i = 1; i < 10; ++i)
        pool.emplace_back(&destroyed, i);
    EXPECT_EQ(&pool[0], first);
    EXPECT_EQ(pool.size(), 10u);
    int sum = 0;
    for (const Tracked& t : pool)
        sum += t.Id;
    EXPECT_EQ(sum, 45);
    pool.clear();
    EXPECT_EQ(destroyed, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_TRUE(pool.empty());
}

TEST(AlignedAllocation, EveryFormOfNewIsSixteenByteAligned)
{
    auto aligned = [](const void* p, size_t a) { return reinterpret_cast<uintptr_t>(p) % a == 0; };
    std::vector<char*> blocks;
    // Covers sizes 1 to 200, since small and odd sizes are where a plain allocator could return
    // weaker alignment.
    for (size_t size = 0; size < 200; ++size)
    {
        char* one = new char;
        char* many = new char[size + 1];
        char* quiet = new (std::nothrow) char[size + 1];
        EXPECT_TRUE(aligned(one, 16) && aligned(many, 16) && aligned(quiet, 16)) << size;
        delete one;
        delete[] many;
        delete[] quiet;
    }
    // An alignment above the default makes new choose the overloads that take an alignment, so
    // these are checked as well.
    struct alignas(64) Wide
    {
        float v[16];
    };
    Wide* w = new Wide;
    Wide* ws = new Wide[3];
    EXPECT_TRUE(aligned(w, 64) && aligned(ws, 64));
    delete w;
    delete[] ws;

    void* raw = AlignedAllocate(24);
    EXPECT_TRUE(aligned(raw, 16));
    AlignedFree(raw);
    // A request for zero bytes still yields a real block, which has to be freed like the others.
    void* zero = AlignedAllocate(0);
    EXPECT_NE(zero, nullptr);
    AlignedFree(zero);
    void* big = AlignedAllocate(100, 256);
    EXPECT_TRUE(aligned(big, 256));
    AlignedFree(big);
}
