#include "engine/core/collision/Collision3DSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/input/Input.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/collision/ContactTest.h"
#include "engine/core/collision/SortByKey.h"
#include "engine/base/math/MathUtil.h"

namespace
{
constexpr int32_t InitialLayerSlots = 20;

const std::vector<int32_t> NoLayer;

// The body's velocity in world space: the direction through the object's World, the length
// the body's own. A body at rest, or an object whose matrix flattens the direction, moves by
// nothing (the direction could not be normalised).
Vec3 WorldVelocity(const Collision3D& c)
{
    const GameObject* owner = c.GetOwner();
    if (!owner)
        return {};
    const auto* body = static_cast<const RigidBody*>(owner->GetEngineComponent(SystemIndex::RigidBody));
    const Transform* t = owner->GetTransform();
    if (!body || !body->Alive || !body->Active || !t)
        return {};
    const float speed = Vec3Length(body->Velocity);
    if (!(speed > MathEpsilon) || !std::isfinite(speed))
        return {};
    const Vec3 world = Matrix4TransformDirection(t->World, body->Velocity);
    const float length = Vec3Length(world);
    if (!(length > MathEpsilon) || !std::isfinite(length))
        return {};
    return world * (speed / length);
}

// The motion of a relative to b in this step; none when it cannot be told.
Vec3 SweepBetween(const Vec3& velocityA, const Vec3& velocityB)
{
    const Vec3 sweep = (velocityA - velocityB) * FrameTimer::DeltaTime;
    return std::isfinite(sweep.x) && std::isfinite(sweep.y) && std::isfinite(sweep.z) ? sweep : Vec3();
}
} // namespace

Collision3DSystem::Collision3DSystem() : System(SystemIndex::Collision3D)
{
}

Component* Collision3DSystem::Create(int32_t owner)
{
    Collision3DSystem* system = Instance();
    return system ? system->Add(owner) : nullptr;
}

void Collision3DSystem::Init()
{
    for (int32_t i = 0; i < CollisionLayerCount; ++i)
    {
        LayerMasks[i] = 0;
        LayerLists[i].assign(InitialLayerSlots, -1);
        // Ascending positions already form a min-heap.
        FreeSlots[i].resize(InitialLayerSlots);
        for (int32_t p = 0; p < InitialLayerSlots; ++p)
            FreeSlots[i][static_cast<size_t>(p)] = p;
    }
    Pool.reserve(ReservedCount);
    PickDistance = -1.0f;
    PickedObject = nullptr;
}

void Collision3DSystem::Clear()
{
    for (int32_t i = 0; i < CollisionLayerCount; ++i)
    {
        LayerMasks[i] = 0;
        LayerLists[i].clear();
        FreeSlots[i].clear();
    }
    for (std::vector<int32_t>& scratch : LayerScratch)
        scratch.clear();
    PoolScratch.clear();
    Wanted.clear();
    for (std::vector<BoundingSphere>& spheres : LayerSpheres)
        spheres.clear();
    Candidates.clear();
    Hits.clear();
    PickedObject = nullptr;
    PickDistance = -1.0f;
    ClearPool();
}

void Collision3DSystem::SetLayerPair(int32_t i, int32_t k)
{
    if (!IsCollisionLayer(i) || !IsCollisionLayer(k))
        return;
    LayerMasks[i] |= 1u << k;
    LayerMasks[k] |= 1u << i;
}

void Collision3DSystem::AddToLayer(int32_t colliderIndex, int32_t layer)
{
    // -1 marks a free slot, so no negative index is ever entered.
    if (!IsCollisionLayer(layer) || colliderIndex < 0)
        return;
    std::vector<int32_t>& list = LayerLists[layer];
    std::vector<int32_t>& free = FreeSlots[layer];
    if (!free.empty())
    {
        std::pop_heap(free.begin(), free.end(), std::greater<>());
        const int32_t position = free.back();
        free.pop_back();
        list[static_cast<size_t>(position)] = colliderIndex;
        return;
    }
    list.push_back(colliderIndex);
}

void Collision3DSystem::RemoveFromLayer(int32_t colliderIndex, int32_t layer)
{
    if (!IsCollisionLayer(layer) || colliderIndex < 0)
        return;
    std::vector<int32_t>& list = LayerLists[layer];
    const auto slot = std::find(list.begin(), list.end(), colliderIndex);
    if (slot == list.end())
        return;
    *slot = -1;
    FreeSlots[layer].push_back(static_cast<int32_t>(slot - list.begin()));
    std::push_heap(FreeSlots[layer].begin(), FreeSlots[layer].end(), std::greater<>());
}

const std::vector<int32_t>& Collision3DSystem::GetLayerList(int32_t layer) const
{
    return IsCollisionLayer(layer) ? LayerLists[layer] : NoLayer;
}

Collision3D* Collision3DSystem::Add(int32_t owner)
{
    Collision3D& c = AddEntry(owner);
    c.Raycastable = false;
    c.Contacts.clear();
    c.FitToMesh();
    c.MaskLayer = CollisionLayerNone;
    return &c;
}

void Collision3DSystem::Remove(int32_t index)
{
    Collision3D* c = GetAt(index);
    if (!c || !c->Alive)
        return;
    RemoveFromLayer(index, c->MaskLayer);
    FreeEntry(index);
}

Vec3 Collision3DSystem::RelativeSweep(const Collision3D& a, const Collision3D& b) const
{
    return SweepBetween(WorldVelocity(a), WorldVelocity(b));
}

bool Collision3DSystem::TestPair(const Collision3D& a, const Collision3D& b, Vec3& point)
{
    const ColliderGeometry ga = a.Geometry(), gb = b.Geometry();
    const float reach = std::sqrt(BoundingRadiusSquared(ga, a.Offset)) + std::sqrt(BoundingRadiusSquared(gb, b.Offset));
    if (!(Vec3Length(ga.Centre() - gb.Centre()) <= reach))
        return false;
    return ShapesTouch(ga, gb, RelativeSweep(a, b), point);
}

bool Collision3DSystem::Raycast(int32_t layer, const Ray& ray, float& distance)
{
    if (!IsCollisionLayer(layer))
        return false;
    bool hit = false;
    float best = 3.4028235e38f;
    for (int32_t index : LayerLists[layer])
    {
        const Collision3D* c = GetAt(index);
        if (!c || !c->Active)
            continue;
        float d = 0.0f;
        if (RayCollider(ray, c->Geometry(), d) && d < best)
        {
            best = d;
            hit = true;
        }
    }
    if (hit)
        distance = best;
    return hit;
}

Ray Collision3DSystem::ComputeMouseRay() const
{
    const RayCamera camera = MouseCamera ? MouseCamera() : RayCamera{};
    return ComputeRayThroughPixel(camera, DisplaySettings::Aspect, Input::GameMouseX, Input::GameMouseY,
                                  float(DisplaySettings::Width), float(DisplaySettings::Height));
}

void Collision3DSystem::MousePick()
{
    for (int32_t i = 0; i < Count(); ++i)
    {
        const Collision3D& c = Pool[static_cast<size_t>(i)];
        if (!c.IsAliveAndActive() || !c.Raycastable)
            continue;
        float d = 0.0f;
        if (RayCollider(MouseRay, c.Geometry(), d) && (PickDistance == -1.0f || PickDistance > d))
        {
            PickDistance = d;
            PickedObject = c.GetOwner();
        }
    }
}

// Each collider's placement, bounds and motion are worked out once per step, however many
// pairs it is in, and in pool order, the order the colliders, their objects and transforms
// lie in memory; nothing moves between the tests and the reports. The layer lists then name
// the usable ones: free slots and colliders that are dead or inactive are left out, which
// keeps the list order of the rest.
void Collision3DSystem::PrepareLayers(uint32_t layers)
{
    const size_t count = static_cast<size_t>(Count());
    Wanted.assign(count, 0);
    for (int32_t i = 0; i < CollisionLayerCount; ++i)
        if (layers & (1u << i))
            for (int32_t index : LayerLists[i])
                if (index >= 0 && static_cast<size_t>(index) < count)
                    Wanted[static_cast<size_t>(index)] = 1;
    if (PoolScratch.size() < count)
        PoolScratch.resize(count);
    for (size_t index = 0; index < count; ++index)
    {
        const Collision3D& c = Pool[index];
        if (!Wanted[index] || !c.IsAliveAndActive())
        {
            Wanted[index] = 0;
            continue;
        }
        Prepared& p = PoolScratch[index];
        p.Index = static_cast<int32_t>(index);
        p.Geometry = c.Geometry();
        p.Centre = p.Geometry.Centre();
        p.Bound = std::sqrt(BoundingRadiusSquared(p.Geometry, c.Offset));
        p.Velocity = WorldVelocity(c);
    }
    for (int32_t i = 0; i < CollisionLayerCount; ++i)
    {
        LayerScratch[i].clear();
        LayerSpheres[i].clear();
        if (!(layers & (1u << i)))
            continue;
        for (int32_t index : LayerLists[i])
            if (index >= 0 && static_cast<size_t>(index) < count && Wanted[static_cast<size_t>(index)])
            {
                const Prepared& p = PoolScratch[static_cast<size_t>(index)];
                LayerScratch[i].push_back(index);
                LayerSpheres[i].push_back({p.Centre, p.Bound, p.Velocity * FrameTimer::DeltaTime});
            }
    }
}

bool Collision3DSystem::PreparedTouch(const Prepared& a, const Prepared& b, Vec3& point) const
{
    const float reach = a.Bound + b.Bound;
    if (!(DistanceSquared(a.Centre, b.Centre) <= reach * reach))
        return false;
    return ShapesTouch(a.Geometry, b.Geometry, SweepBetween(a.Velocity, b.Velocity), point);
}

void Collision3DSystem::RecordContact(int32_t first, int32_t second, const Vec3& point)
{
    Collision3D& a = Pool[static_cast<size_t>(first)];
    Collision3D& b = Pool[static_cast<size_t>(second)];
    a.AddContact(second, b.Generation, point);
    b.AddContact(first, a.Generation, point);
}

void Collision3DSystem::BeginStep()
{
    MouseRay = ComputeMouseRay();
    PickDistance = -1.0f;
    PickedObject = nullptr;

    for (int32_t i = 0; i < Count(); ++i)
        if (Pool[static_cast<size_t>(i)].IsAliveAndActive())
            Pool[static_cast<size_t>(i)].MarkContactsExit();

    MousePick();

    uint32_t anyMask = 0;
    for (int32_t i = 0; i < CollisionLayerCount; ++i)
        anyMask |= LayerMasks[i];
    PrepareLayers(anyMask);
}

void Collision3DSystem::TestEveryPair()
{
    for (int32_t i = 0; i < CollisionLayerCount; ++i)
    {
        if (LayerMasks[i] == 0)
            continue;
        const std::vector<int32_t>& first = LayerScratch[i];
        for (int32_t k = i; k < CollisionLayerCount; ++k)
        {
            if (!(LayerMasks[i] & (1u << k)))
                continue;
            const std::vector<int32_t>& second = LayerScratch[k];
            for (size_t p = 0; p < first.size(); ++p)
                for (size_t q = (k == i ? p + 1 : 0); q < second.size(); ++q)
                {
                    Vec3 point;
                    if (first[p] != second[q] && PreparedTouch(PoolScratch[static_cast<size_t>(first[p])],
                                                               PoolScratch[static_cast<size_t>(second[q])], point))
                        RecordContact(first[p], second[q], point);
                }
        }
    }
}

// The contact tests have no effect of their own, so they run in the broad phase's order,
// neighbours in space together; only the contacts found are recorded, sorted the way
// TestEveryPair meets the pairs. Every pair left out fails its bounding-sphere test there, so
// the contacts are recorded in the same order.
void Collision3DSystem::TestBroadPhasePairs()
{
    for (const std::vector<int32_t>& list : LayerScratch)
        if (list.size() > static_cast<size_t>(BroadPhase::MaxLayerEntries))
            return TestEveryPair();
    Pairs.FindPairs(LayerSpheres, LayerMasks, Candidates);
    Hits.clear();
    for (const LayerPairCandidate& pair : Candidates)
    {
        const int32_t first = LayerScratch[pair.FirstLayer()][static_cast<size_t>(pair.First())];
        const int32_t second = LayerScratch[pair.SecondLayer()][static_cast<size_t>(pair.Second())];
        Vec3 point;
        if (first != second &&
            PreparedTouch(PoolScratch[static_cast<size_t>(first)], PoolScratch[static_cast<size_t>(second)], point))
            Hits.push_back({pair.Key, first, second, point});
    }
    SortByKey(Hits, HitSpare, HitCounts);
    // The two colliders of a contact lie anywhere in the pool: theirs and their lists'
    // memory is fetched a few contacts ahead.
    constexpr size_t Far = 8, Near = 4;
    for (size_t h = 0; h < Hits.size(); ++h)
    {
        if (h + Far < Hits.size())
        {
            __builtin_prefetch(&Pool[static_cast<size_t>(Hits[h + Far].First)]);
            __builtin_prefetch(&Pool[static_cast<size_t>(Hits[h + Far].Second)]);
        }
        if (h + Near < Hits.size())
            for (int32_t index : {Hits[h + Near].First, Hits[h + Near].Second})
                if (const std::vector<CollisionContact>& list = Pool[static_cast<size_t>(index)].Contacts; !list.empty())
                    __builtin_prefetch(list.data());
        RecordContact(Hits[h].First, Hits[h].Second, Hits[h].Point);
    }
}

// A report reads, for each contact, the partner collider, its object and the object's
// component table, three places scattered over memory. They are fetched a few colliders
// ahead, each one once the one before it has arrived, so the reports do not wait on them.
void Collision3DSystem::FetchPartnersAhead(int32_t i)
{
    constexpr int32_t Far = 12, Middle = 8, Near = 4;
    GameObjectManager* objects = GameObjectManager::Active();
    auto partners = [&](int32_t ahead, auto&& fetch) {
        if (const Collision3D* c = GetAt(i + ahead))
            for (const CollisionContact& e : c->Contacts)
                if (const Collision3D* other = GetAt(e.OtherIndex))
                    fetch(*other);
    };
    partners(Far, [](const Collision3D& other) { __builtin_prefetch(&other); });
    if (!objects)
        return;
    partners(Middle, [&](const Collision3D& other) { __builtin_prefetch(objects->GetRecord(other.OwnerIndex)); });
    partners(Near, [&](const Collision3D& other) {
        if (const GameObject* o = objects->GetRecord(other.OwnerIndex); o && !o->Components.empty())
            __builtin_prefetch(o->Components.data());
    });
}

void Collision3DSystem::ReportStep()
{
    // Handlers may add colliders, which grows the pool: the count is read afresh.
    for (int32_t i = 0; i < Count(); ++i)
    {
        FetchPartnersAhead(i);
        if (Pool[static_cast<size_t>(i)].IsAliveAndActive())
            Pool[static_cast<size_t>(i)].ReportContacts();
    }
}

void Collision3DSystem::Update()
{
    BeginStep();
    TestBroadPhasePairs();
    ReportStep();
}

void Collision3DSystem::UpdateTestingEveryPair()
{
    BeginStep();
    TestEveryPair();
    ReportStep();
}
