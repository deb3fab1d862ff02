/*
 * Edits an object's local rotation, position and scale and turns them into a world matrix. The
 * placement setters write local values and raise Dirty; World stays as it was until the
 * TransformSystem calls UpdateWorldMatrix, parents first. World-space directions combine the
 * current Rotation with the parent's stored World, so they lag behind a moved ancestor until it is
 * recomputed. Parent and child links are pool indices, resolved through the system at each use.
 */
#include "engine/core/objects/Transform.h"

#include <cmath>
#include <cstdio>

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/base/HashName.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/base/math/MathUtil.h"

namespace
{
TransformSystem* Pool()
{
    return TransformSystem::Instance();
}

// An own axis (of Rotation) taken into world space through the parent.
Vec3 WorldAxis(const Transform& t, const Vec3& axis)
{
    const Transform* parent = t.GetParent();
    if (!parent)
        return axis;
    // The parent's World carries scale, which changes the length of the axis, so the result is
    // normalised: under a parent scaled by 2 the axis has length 2 before this.
    return Vec3Normalize(Matrix4TransformDirection(parent->World, axis));
}
} // namespace

void Transform::Init(int32_t owner)
{
    OwnerIndex = owner;
    constexpr uint32_t TransformTypeId = HashName("Transform");
    TypeId = TransformTypeId;
    // Starts dirty so that the first pass computes World. The slot may be a reused one, so the old
    // links and local values are reset as well.
    Dirty = 1;
    Parent = -1;
    Position = Vec3();
    World = Matrix4Identity();
    Rotation = QuaternionIdentity();
    Scale = Vec3(1.0f, 1.0f, 1.0f);
    Children.clear();
}

void Transform::SetRotation(const Quaternion& q)
{
    Rotation = q;
    Dirty = 1;
}

void Transform::SetPosition(const Vec3& position)
{
    Position = position;
    Dirty = 1;
}

Vec3 Transform::IntoParentSpace(const Vec3& worldPoint) const
{
    const Transform* parent = GetParent();
    Matrix4 inverse;
    if (!parent || !Matrix4Inverse(parent->World, inverse))
        return worldPoint;
    return Matrix4TransformPoint(inverse, worldPoint);
}

void Transform::SetWorldPosition(const Vec3& worldPoint)
{
    Position = IntoParentSpace(worldPoint);
    Dirty = 1;
}

void Transform::SetScale(const Vec3& scale)
{
    Scale = scale;
    Dirty = 1;
}

void Transform::SetEulerRadians(float x, float y, float z)
{
    Rotation = QuaternionFromEuler(x, y, z);
    Dirty = 1;
}

void Transform::SetEulerDegrees(float x, float y, float z)
{
    SetEulerRadians(x * DegToRad, y * DegToRad, z * DegToRad);
}

void Transform::SetEulerDegreesVec(const Vec3& degrees)
{
    SetEulerDegrees(degrees.x, degrees.y, degrees.z);
}

void Transform::RotateRadians(float x, float y, float z)
{
    // The new turn multiplies on the right, so it is taken about the axes as already rotated; on
    // the left it would turn about the parent's axes. Repeated products drift from unit length,
    // which UpdateWorldMatrix corrects.
    Rotation = Rotation * QuaternionFromEuler(x, y, z);
    Dirty = 1;
}

void Transform::RotateDegrees(float x, float y, float z)
{
    RotateRadians(x * DegToRad, y * DegToRad, z * DegToRad);
}

Vec3 Transform::GetEulerDegrees() const
{
    return QuaternionToEuler(Rotation) * RadToDeg;
}

void Transform::TranslateLocal(float dx, float dy, float dz)
{
    Position += QuaternionRight(Rotation) * dx + QuaternionUp(Rotation) * dy + QuaternionForward(Rotation) * dz;
    Dirty = 1;
}

Vec3 Transform::GetWorldForward() const
{
    return WorldAxis(*this, QuaternionForward(Rotation));
}

Vec3 Transform::GetWorldRight() const
{
    return WorldAxis(*this, QuaternionRight(Rotation));
}

Vec3 Transform::GetWorldUp() const
{
    return WorldAxis(*this, QuaternionUp(Rotation));
}

Quaternion Transform::GetWorldRotation() const
{
    return QuaternionFromAxes(GetWorldRight(), GetWorldUp(), GetWorldForward());
}

bool Transform::GetParentWorldInverse(Matrix4& out) const
{
    const Transform* parent = GetParent();
    if (!parent)
        return true;
    if (Matrix4Inverse(parent->World, out))
        return true;
    std::printf("Look at failed in Matrix inversion\n");
    out = Matrix4Identity();
    return false;
}

void Transform::LookAt(const Vec3& point, const Vec3& up)
{
    Vec3 dir = point - Position;
    if (Vec3LengthSquared(dir) < MathEpsilon)
        return;
    dir = Vec3Normalize(dir);
    // dir has length 1 here, and up must have it too for the dot product to measure their angle.
    // With both at (0, 1, 0) the dot is 1, and their cross product could give no right axis.
    if (std::fabs(Vec3Dot(up, dir)) + MathEpsilon >= 1.0f)
        return;
    Vec3 frameUp = up;
    OrthoNormalize(dir, frameUp);
    const Vec3 right = Vec3Cross(frameUp, dir);
    Rotation = QuaternionFromAxes(right, frameUp, dir);
    Dirty = 1;
}

void Transform::LookAtTransform(const Transform& other, const Vec3& up)
{
    Vec3 target = other.GetWorldPosition();
    Matrix4 inverse = Matrix4Identity();
    // At a root the identity is applied and target stays as it is; when the inversion fails, the
    // world point itself is used.
    if (GetParentWorldInverse(inverse))
        target = Matrix4TransformPoint(inverse, target);
    LookAt(target, up);
}

void Transform::TurnTowards(const Vec3& point, const Vec3& up, float maxAngle)
{
    // LookAt already refuses a target at the own position or straight along up. A test of the
    // target point itself against up would also refuse every target at height 0, which callers
    // passing world points with up (0, 1, 0) would never turn to.
    const Quaternion from = Rotation;
    // LookAt serves to compute the goal in Rotation, and the next line steps towards it from the
    // saved rotation. If LookAt refuses, Rotation still equals from and no turn results.
    LookAt(point, up);
    Rotation = QuaternionRotateTowards(from, Rotation, maxAngle);
    Dirty = 1;
}

void Transform::SetParentIndex(int32_t index)
{
    // Writes this end of the link only; the parent's Children and the system's Roots are the
    // caller's to update, as TransformSystem::SetParent does.
    Parent = index;
    Dirty = 1;
}

void Transform::SetParentObject(GameObject* object)
{
    TransformSystem* system = Pool();
    // A null object does not unparent; making a root takes TransformSystem::SetParent with -1.
    if (!object || !system)
        return;
    if (Transform* parent = object->GetTransform())
        system->SetParent(Index, parent->Index);
}

void Transform::SetParentHandle(const GameObjectHandle& handle)
{
    SetParentObject(handle.Get());
}

Transform* Transform::GetParent() const
{
    TransformSystem* system = Pool();
    return Parent < 0 || !system ? nullptr : system->GetAt(Parent);
}

Transform* Transform::GetChild(int32_t i) const
{
    TransformSystem* system = Pool();
    if (i < 0 || static_cast<size_t>(i) >= Children.size() || !system)
        return nullptr;
    return system->GetAt(Children[static_cast<size_t>(i)]);
}

Transform* Transform::FindChild(const char* name) const
{
    TransformSystem* system = Pool();
    return system ? system->FindInSubtree(this, name) : nullptr;
}

void Transform::UpdateWorldMatrix(const Matrix4& parentWorld)
{
    // Renormalises only when the squared length is off by more than about 0.032: 1.02 gives e * e
    // = 0.0004 and is kept, 1.05 gives 0.0025 and is normalised.
    const float e = 1.0f - QuaternionDot(Rotation, Rotation);
    if (e * e > 0.001f)
        QuaternionNormalize(Rotation);
    Matrix4 local = Matrix4FromQuaternion(Rotation);
    // Scaling the columns of R gives R x S, and the translation then fills the fourth column, so a
    // point is scaled first and Position is not stretched by the object's own Scale.
    Matrix4ScaleColumns(local, Scale);
    local.m[3] = Position.x;
    local.m[7] = Position.y;
    local.m[11] = Position.z;
    World = Matrix4Product(parentWorld, local);
    Dirty = 0;
}

void Transform::GetFieldText(int32_t field, std::string& out, std::stringstream& stream)
{
    (void)field;
    (void)stream;
    out = Active ? "1" : "0";
}

void Transform::SetFieldFromText(int32_t field, const std::string& text, std::stringstream& stream)
{
    (void)field;
    // An earlier read may have left the stream in an end or fail state, which str() does not
    // reset; the extraction would then fail. Text that is no number leaves Active unchanged, and 5
    // is stored as 1.
    stream.clear();
    stream.str(text);
    int value = 0;
    if (stream >> value)
        Active = value != 0 ? 1 : 0;
}

uint32_t Transform::GetFieldHash(int32_t field) const
{
    (void)field;
    return HashName("Active");
}

const char* Transform::GetFieldName(int32_t field) const
{
    (void)field;
    return "Active";
}

FieldKind Transform::GetFieldKind(int32_t field) const
{
    (void)field;
    return FieldKind::Bool;
}

Transform* ResolveComponentAt(const Transform*, int32_t index)
{
    TransformSystem* system = Pool();
    return system ? system->GetAt(index) : nullptr;
}
