#pragma once
// Colliders by layer, contacts every frame and their notifications.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/System.h"
#include "engine/core/collision/BroadPhase.h"
#include "engine/core/collision/RayTests.h"

class GameObject;

// Owns every Collision3D of the scene (pool of stable elements, free stack, paused flag), the
// 16 layer lists and the masks that say which layers collide, and runs the frame's collision
// step: contacts of the colliding layer pairs, swept by the objects' rigid-body motion, told to
// the game components of both objects as Enter, Stay and Exit. Also answers ray queries and
// picks the raycastable collider under the mouse.
//
// Main thread only. Handlers called from Update may add and remove colliders; a collider
// removed during the step is not reported again, and its partners hear Exit in the next step.
class Collision3DSystem : public System<Collision3DSystem, Collision3D>
{
public:
    Collision3DSystem();

    // Of the last step: the ray through the mouse, the distance to the nearest raycastable
    // collider along it (-1 when none) and that collider's object (null when none).
    Ray MouseRay;
    float PickDistance = -1.0f;
    GameObject* PickedObject = nullptr;

    // Bit k of mask i: layers i and k collide.
    uint32_t LayerMasks[CollisionLayerCount] = {};

    // At every scene load: masks zero, 16 layer lists of 20 free slots.
    void Init();
    // At scene unload: masks and lists emptied, every collider destroyed, pool and free stack
    // emptied. Layer pairs must be declared again for the next scene.
    void Clear();

    // Layers i and k collide (i may equal k). Ignored when either is outside 0..15.
    void SetLayerPair(int32_t i, int32_t k);
    // Into the first free slot of the layer's list, or appended; nothing outside 0..15 or for a
    // negative index. O(log n).
    void AddToLayer(int32_t colliderIndex, int32_t layer);
    // The first slot holding the index becomes free; nothing outside 0..15 or for a negative index.
    void RemoveFromLayer(int32_t colliderIndex, int32_t layer);
    // Read access for game code that walks one layer (-1 entries are free). Empty outside 0..15.
    const std::vector<int32_t>& GetLayerList(int32_t layer) const;

    // A new collider for the object: fitted to its mesh, in no layer, not raycastable.
    Collision3D* Add(int32_t owner);
    // The registry factory of "Collision3D": Add on the current system; null without one.
    static Component* Create(int32_t owner);
    // Leaves its layer, flags cleared, index freed. A free slot is left alone.
    void Remove(int32_t index);

    // The frame's collision step (skipped by the engine while paused). A broad phase picks the
    // pairs whose bounding spheres meet; they are tested and recorded in the order the layer
    // pairs and their lists give, so contacts and reports are those of testing every pair.
    void Update();
    // Test seam: the same step testing every pair of the colliding layers in turn, the
    // reference the broad phase is checked against.
    void UpdateTestingEveryPair();
    // True when the two colliders touch, a swept by the frame's relative rigid-body motion;
    // point receives a contact point. A cheap bounding-sphere test comes first.
    bool TestPair(const Collision3D& a, const Collision3D& b, Vec3& point);
    // (world velocity of a's body - that of b's) x the frame's scaled time step; objects without
    // an active body add nothing.
    Vec3 RelativeSweep(const Collision3D& a, const Collision3D& b) const;
    // Nearest hit ahead of the ray's origin among the active colliders of the layer: true with
    // the distance. False outside 0..15 or when nothing is hit.
    bool Raycast(int32_t layer, const Ray& ray, float& distance);
    // The world ray through the mouse cursor, seen from the camera system's current view.
    Ray ComputeMouseRay() const;
    // The current view as the mouse ray needs it; cameras live above collision, so the engine
    // layer fills it at start-up. Unset, the ray uses a default RayCamera.
    using MouseCameraHook = RayCamera (*)();
    static void SetMouseCameraHook(MouseCameraHook hook) { MouseCamera = hook; }

private:
    static inline MouseCameraHook MouseCamera = nullptr;
    // Pool indices per layer; -1 marks a free slot. Written only through AddToLayer and
    // RemoveFromLayer, which keep FreeSlots in step.
    std::vector<int32_t> LayerLists[CollisionLayerCount];
    // Per layer, the positions of its free slots as a min-heap, so AddToLayer finds the first
    // free slot without walking the list.
    std::vector<int32_t> FreeSlots[CollisionLayerCount];

    // One usable collider as the step sees it.
    struct Prepared
    {
        int32_t Index = -1;
        Vec3 Centre;
        float Bound = 0.0f;
        Vec3 Velocity; // of the object's rigid body, in world space
        ColliderGeometry Geometry;
    };
    void BeginStep();
    void PrepareLayers(uint32_t layers);
    // The pair loop's test: bounding spheres, then the contact test with a swept.
    bool PreparedTouch(const Prepared& a, const Prepared& b, Vec3& point) const;
    // The contact on both sides, first then second.
    void RecordContact(int32_t first, int32_t second, const Vec3& point);
    void TestEveryPair();
    void TestBroadPhasePairs();
    void ReportStep();
    void FetchPartnersAhead(int32_t i);
    void MousePick();
    std::vector<uint8_t> Wanted;        // by pool index: in a list this step, and usable
    std::vector<Prepared> PoolScratch;  // by pool index, valid where Wanted
    // Per layer, its usable colliders in list order, and their bounding spheres.
    std::vector<int32_t> LayerScratch[CollisionLayerCount];
    std::vector<BoundingSphere> LayerSpheres[CollisionLayerCount];
    BroadPhase Pairs;
    std::vector<LayerPairCandidate> Candidates;
    struct Hit
    {
        uint64_t Key = 0; // the pair's place in the loop's order
        int32_t First = -1, Second = -1;
        Vec3 Point;
    };
    std::vector<Hit> Hits, HitSpare;
    std::vector<uint32_t> HitCounts;
};
