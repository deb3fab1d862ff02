#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/EngineComponent.h"
#include "engine/core/components/SystemIndex.h"
#include "engine/core/collision/ColliderGeometry.h"
#include "engine/core/collision/ColliderShape.h"

class Collision3DSystem;

// One entry of a collider's contact list. The other collider is named by its pool index and
// the generation it had when the contact began, so a slot reused by a new collider never takes
// over the old one's contact.
struct CollisionContact
{
    int32_t OtherIndex = -1;       // -1: a free entry
    int32_t OtherGeneration = 0;
    ContactState State = ContactState::Enter;
    Vec3 Point;
};

// What FitToMesh learns of the owner's renderer; the graphics layer provides the lookup.
struct ColliderMeshBounds
{
    bool HasRenderer = false;
    bool HasMesh = false;
    Vec3 HalfExtents;
    Vec3 Centre;
};

// A convex collision volume of a game object (cube, sphere or box), placed by Offset in the
// owner's local space and carried by its Transform. It sits in at most one collision layer
// ("MaskLayer"); the Collision3DSystem owns it (pool element), keeps its contact list and
// reports its contacts to the game components of its object.
//
// A collider made fresh is a unit cube (half edge 0.5) at the owner's origin until fitted or
// given a shape.
class Collision3D
    : public EngineComponent<Collision3D, Collision3DSystem, ComponentNames::Collision3D, ToInt(SystemIndex::Collision3D)>
{
public:
    static constexpr SystemIndex Kind = SystemIndex::Collision3D;

    Vec3 Offset;
    Vec3 Dimensions{0.5f, 0.5f, 0.5f};
    ColliderShape Type = ColliderShape::Cube;
    Vec3 Corners[8];
    std::vector<CollisionContact> Contacts;
    bool Raycastable = false;
    int32_t MaskLayer = CollisionLayerNone;

    Collision3D();

    // Set by the graphics layer: the owner's renderer and mesh bounds. Unset, every owner counts
    // as having no renderer.
    static std::function<ColliderMeshBounds(int32_t ownerIndex)>& MeshBoundsLookup();

    // Box fitted to the owner's mesh (half extents below 0.5 raised to 0.5, sign kept); a
    // renderer without a mesh leaves the collider as it is; no renderer gives the unit cube.
    void FitToMesh();
    void SetShape(ColliderShape type, float x, float y, float z, const Vec3& offset);
    // The same type does nothing; Cube and Sphere make all three dimensions x first; values
    // outside 0..2 are ignored.
    void SetType(ColliderShape type);
    void SetDimensions(float x, float y, float z);
    // Moves the collider between the system's layer lists; outside 0..15 it is in none.
    void SetMaskLayer(int32_t layer);

    // The owner's World x Translation(Offset); the identity when the owner has no transform.
    Matrix4 GetWorldMatrix() const;
    // Dimensions.x times the owner transform's local x scale (1 without a transform).
    float GetRadius() const;
    float GetBoundingRadiusSquared() const;
    Vec3 GetStartPoint() const;
    Vec3 Support(const Vec3& direction, const Vec3& sweep) const;
    // The collider as placed this moment, for the contact and ray tests.
    ColliderGeometry Geometry() const;

    // Records a contact with another collider (never with itself): Stay for a known contact
    // with the same collider, otherwise Enter in the first free entry or a new one.
    void AddContact(int32_t otherIndex, int32_t otherGeneration, const Vec3& point);
    // Every entry marked Exit, ready for the step's tests.
    void MarkContactsExit();
    // Tells the owner's game components of each entry (Enter, Stay, Exit) with the other
    // object's collider, null when that collider or its object is gone; an Exit entry is then
    // freed. The list may not be touched by handlers: entries are read by index.
    void ReportContacts();

    // Field getters and setters; the setters of "Dimensions" and "MaskLayer" go through
    // SetDimensions and SetMaskLayer.
    ColliderShape GetType() const { return Type; }
    Vec3 GetDimensions() const { return Dimensions; }
    void SetDimensionsVec(const Vec3& d) { SetDimensions(d.x, d.y, d.z); }
    Vec3 GetOffset() const { return Offset; }
    void SetOffset(const Vec3& offset) { Offset = offset; }
    int32_t GetMaskLayer() const { return MaskLayer; }
    bool GetRaycastable() const { return Raycastable; }
    void SetRaycastable(bool raycastable) { Raycastable = raycastable; }

    // Enters the class in the ComponentRegistry with Collision3DSystem::Create; returns its type id.
    static uint32_t RegisterType();
    // "Type", "Dimensions", "Offset", "MaskLayer", "Raycastable", after "Active".
    static void BuildFields();

private:
    void RebuildCorners();
};

// The collider at a pool index of the current Collision3DSystem, or null.
Collision3D* ResolveComponentAt(const Collision3D*, int32_t index);
