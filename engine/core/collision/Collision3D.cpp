#include "engine/core/collision/Collision3D.h"

#include <cmath>
#include <cstring>

#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"

namespace
{
float RaisedHalfExtent(float h)
{
    if (h * h >= 0.25f)
        return h;
    return h < 0.0f ? -0.5f : 0.5f;
}

const Transform* OwnerTransform(const Collision3D& c)
{
    const GameObject* owner = c.GetOwner();
    return owner ? owner->GetTransform() : nullptr;
}
} // namespace

// The contact list takes memory at its first contact only: a scene's colliders are made in
// thousands, and many never touch anything.
Collision3D::Collision3D()
{
    BuildCorners(Dimensions, Corners);
}

std::function<ColliderMeshBounds(int32_t)>& Collision3D::MeshBoundsLookup()
{
    static std::function<ColliderMeshBounds(int32_t)> lookup;
    return lookup;
}

void Collision3D::RebuildCorners()
{
    // The corners are the dimensions with each sign pattern, so the first one equal to them bit
    // for bit means the rest are too: setters that leave the size alone skip the work.
    if (std::memcmp(&Corners[0], &Dimensions, sizeof(Vec3)) != 0)
        BuildCorners(Dimensions, Corners);
}

void Collision3D::FitToMesh()
{
    ColliderMeshBounds bounds;
    if (MeshBoundsLookup())
        bounds = MeshBoundsLookup()(OwnerIndex);
    if (!bounds.HasRenderer)
    {
        SetShape(ColliderShape::Cube, 0.5f, 0.5f, 0.5f, Vec3());
        return;
    }
    if (!bounds.HasMesh)
        return;
    const Vec3& h = bounds.HalfExtents;
    SetShape(ColliderShape::Box, RaisedHalfExtent(h.x), RaisedHalfExtent(h.y), RaisedHalfExtent(h.z), bounds.Centre);
}

void Collision3D::SetShape(ColliderShape type, float x, float y, float z, const Vec3& offset)
{
    Type = type;
    Dimensions = type == ColliderShape::Box ? Vec3(x, y, z) : Vec3(x, x, x);
    Offset = offset;
    RebuildCorners();
}

void Collision3D::SetType(ColliderShape type)
{
    if (type == Type || static_cast<uint32_t>(type) > 2u)
        return;
    if (type != ColliderShape::Box)
    {
        Type = type;
        SetDimensions(Dimensions.x, Dimensions.x, Dimensions.x);
        return;
    }
    Type = type;
    RebuildCorners();
}

void Collision3D::SetDimensions(float x, float y, float z)
{
    if (Type != ColliderShape::Box)
        y = z = x;
    Dimensions = {x, y, z};
    RebuildCorners();
}

void Collision3D::SetMaskLayer(int32_t layer)
{
    if (layer == MaskLayer)
        return;
    Collision3DSystem* system = Collision3DSystem::Instance();
    if (system && IsCollisionLayer(MaskLayer))
        system->RemoveFromLayer(Index, MaskLayer);
    MaskLayer = layer;
    if (system && IsCollisionLayer(layer))
        system->AddToLayer(Index, layer);
}

Matrix4 Collision3D::GetWorldMatrix() const
{
    const Transform* t = OwnerTransform(*this);
    const Matrix4 world = t ? t->World : Matrix4Identity();
    return world * Matrix4Translation(Offset);
}

float Collision3D::GetRadius() const
{
    const Transform* t = OwnerTransform(*this);
    return Dimensions.x * (t ? t->Scale.x : 1.0f);
}

float Collision3D::GetBoundingRadiusSquared() const
{
    return BoundingRadiusSquared(Geometry(), Offset);
}

Vec3 Collision3D::GetStartPoint() const
{
    return StartPoint(Geometry());
}

Vec3 Collision3D::Support(const Vec3& direction, const Vec3& sweep) const
{
    return SupportPoint(Geometry(), direction, sweep);
}

ColliderGeometry Collision3D::Geometry() const
{
    ColliderGeometry g;
    g.Type = Type;
    g.World = GetWorldMatrix();
    g.Dimensions = Dimensions;
    g.Radius = GetRadius();
    return g;
}

void Collision3D::AddContact(int32_t otherIndex, int32_t otherGeneration, const Vec3& point)
{
    if (otherIndex == Index)
        return;
    CollisionContact* freeEntry = nullptr;
    for (CollisionContact& c : Contacts)
    {
        if (c.OtherIndex == otherIndex && c.OtherGeneration == otherGeneration)
        {
            c.State = ContactState::Stay;
            c.Point = point;
            return;
        }
        if (c.OtherIndex == -1 && !freeEntry)
            freeEntry = &c;
    }
    // An entry for an earlier occupant of the same slot stays as it is (Exit, reported with
    // null); the new collider gets its own entry and begins with Enter.
    if (!freeEntry)
        freeEntry = &Contacts.emplace_back();
    *freeEntry = {otherIndex, otherGeneration, ContactState::Enter, point};
}

void Collision3D::MarkContactsExit()
{
    for (CollisionContact& c : Contacts)
        c.State = ContactState::Exit;
}

void Collision3D::ReportContacts()
{
    Collision3DSystem* system = Collision3DSystem::Instance();
    // Handlers may add colliders (the pool never moves) but never touch this list, so entries
    // are reached by index and the count is read afresh.
    for (size_t i = 0; i < Contacts.size(); ++i)
    {
        const CollisionContact entry = Contacts[i];
        Collision3D* other = system ? system->GetAt(entry.OtherIndex) : nullptr;
        if (entry.OtherIndex < 0 || !other)
        {
            Contacts[i].OtherIndex = -1;
            continue;
        }
        Collision3D* argument = nullptr;
        if (other->Alive && other->Generation == entry.OtherGeneration)
            if (GameObject* otherObject = other->GetOwner(); otherObject && otherObject->Alive)
                argument = otherObject->GetCollision3D();
        GameObject* owner = GetOwner();
        if (owner && owner->Alive)
            owner->SendCollision(static_cast<int32_t>(entry.State), argument);
        if (entry.State == ContactState::Exit && i < Contacts.size())
            Contacts[i].OtherIndex = -1;
    }
}

uint32_t Collision3D::RegisterType()
{
    return RegisterWith(&Collision3DSystem::Create);
}

void Collision3D::BuildFields()
{
    using namespace FieldText;
    using C = Collision3D;
    // "Type" reads through the ColliderType clamp: 3 or more (unsigned) becomes Cube.
    AddField(MakeFieldDescriptor<C>("Type", FieldKind::ColliderType, &EnumToText<C, ColliderShape (C::*)() const>,
                                    &EnumFromText<C, void (C::*)(ColliderShape)>, &C::GetType, &C::SetType));
    AddField(MakeFieldDescriptor<C>("Dimensions", FieldKind::Vec3, &Vec3ToText<C>, &Vec3RefFromText<C>,
                                    &C::GetDimensions, &C::SetDimensionsVec));
    AddField(MakeFieldDescriptor<C>("Offset", FieldKind::Vec3, &Vec3ToText<C>, &Vec3RefFromText<C>, &C::GetOffset,
                                    &C::SetOffset));
    // An engine integer: -1 is written as 4294967295 and reads back as -1.
    AddField(MakeFieldDescriptor<C>("MaskLayer", FieldKind::Plain, &UIntToText<C>, &UIntByValueFromText<C>,
                                    &C::GetMaskLayer, &C::SetMaskLayer));
    AddField(MakeFieldDescriptor<C>("Raycastable", FieldKind::Bool, &BoolToText<C>, &BoolFromText<C>,
                                    &C::GetRaycastable, &C::SetRaycastable));
}

Collision3D* ResolveComponentAt(const Collision3D*, int32_t index)
{
    Collision3DSystem* system = Collision3DSystem::Instance();
    return system ? system->GetAt(index) : nullptr;
}
