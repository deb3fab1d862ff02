#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/Component.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/components/SystemIndex.h"
#include "engine/base/math/Matrix4.h"
#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec3.h"

class GameObject;
class TransformSystem;

// The placement of a game object: rotation, position and scale relative to its parent, the
// world matrix derived from them, its parent and its children. Every object has exactly one,
// owned by the TransformSystem's pool.
//
// Objects move by writing the local values (directly or through the operations below, which
// set Dirty themselves) and setting Dirty; the frame's transform pass then rebuilds World as
// parent World x T x R x S. World positions and directions read from World are as of the last
// pass (or TransformSystem::UpdateWorldMatrixNow). Hold transforms across frames by
// CompHandle<Transform>: pool slots are reused.
class Transform : public Component
{
public:
    using SystemType = TransformSystem;
    static constexpr SystemIndex Kind = SystemIndex::Transform;

    Quaternion Rotation;          // local, identity by default
    Vec3 Position;                // local, in the parent's space
    Vec3 Scale = {1.0f, 1.0f, 1.0f};
    Matrix4 World;                // as last computed
    int32_t Parent = -1;          // pool index of the parent transform, -1 at a root
    uint8_t Dirty = 1;            // a local value or the parent changed since World was computed
    std::vector<int32_t> Children; // pool indices, in attachment order

    // Owner and type id set; placed at the origin, identity rotation, unit scale, root, dirty.
    void Init(int32_t owner);

    void SetRotation(const Quaternion& q);
    void SetPosition(const Vec3& position);
    // A world point in the parent's space: through the inverse of the parent's World, the point
    // itself at a root or when that matrix cannot be inverted.
    Vec3 IntoParentSpace(const Vec3& worldPoint) const;
    // Places the object at a world point (Position = IntoParentSpace, Dirty); rotation and scale
    // stay as they are.
    void SetWorldPosition(const Vec3& worldPoint);
    void SetScale(const Vec3& scale);
    // Rotation = QuaternionFromEuler of the angles (y, then z, then x in the product).
    void SetEulerRadians(float x, float y, float z);
    void SetEulerDegrees(float x, float y, float z);
    void SetEulerDegreesVec(const Vec3& degrees);
    // Rotation = Rotation x QuaternionFromEuler(angles): a turn about the transform's own axes.
    void RotateRadians(float x, float y, float z);
    void RotateDegrees(float x, float y, float z);
    Vec3 GetEulerDegrees() const;
    // Moves along the transform's own right, up and forward axes (in the parent's space).
    void TranslateLocal(float dx, float dy, float dz);

    // The own axis taken through the parent's World (upper 3 x 3) and normalised; the axis of
    // Rotation itself at a root.
    Vec3 GetWorldForward() const;
    Vec3 GetWorldRight() const;
    Vec3 GetWorldUp() const;
    Quaternion GetWorldRotation() const;
    void GetWorldRotation(Quaternion& out) const { out = GetWorldRotation(); }
    const Matrix4& GetWorldMatrix() const { return World; }
    Vec3 GetWorldPosition() const { return Matrix4GetTranslation(World); }

    // At a root: out is left as the caller filled it (callers pass the identity), true. With a
    // parent: the inverse of the parent's World; when that is singular, prints
    // "Look at failed in Matrix inversion", sets out to the identity and returns false.
    bool GetParentWorldInverse(Matrix4& out) const;

    // Points the local +z axis at point (in the parent's space) with the given up. Nothing
    // changes for a point at the transform's own position or straight along up.
    void LookAt(const Vec3& point, const Vec3& up);
    // LookAt toward another transform's world position, brought into this parent's space.
    void LookAtTransform(const Transform& other, const Vec3& up);
    // Turns toward the LookAt rotation by at most maxAngle radians, reaching it exactly once the
    // remaining turn fits in the step.
    void TurnTowards(const Vec3& point, const Vec3& up, float maxAngle);

    void SetParentIndex(int32_t index);
    // TransformSystem::SetParent under the Transform of the object; the local values are kept.
    // A null object or a handle that no longer resolves changes nothing.
    void SetParentObject(GameObject* object);
    void SetParentHandle(const GameObjectHandle& handle);

    // Null at a root (or when the index is outside the pool).
    Transform* GetParent() const;
    const std::vector<int32_t>& GetChildren() const { return Children; }
    // Null for i outside 0 .. count - 1.
    Transform* GetChild(int32_t i) const;
    // TransformSystem::FindInSubtree from this transform; null for a null name or no match.
    Transform* FindChild(const char* name) const;

    // World = parentWorld x T x R x S, renormalising a drifted rotation first; Dirty cleared.
    void UpdateWorldMatrix(const Matrix4& parentWorld);

    // Its only persistent field is "Active".
    int32_t GetFieldCount() const override { return 1; }
    void GetFieldText(int32_t field, std::string& out, std::stringstream& stream) override;
    void SetFieldFromText(int32_t field, const std::string& text, std::stringstream& stream) override;
    uint32_t GetFieldHash(int32_t field) const override;
    const char* GetFieldName(int32_t field) const override;
    FieldKind GetFieldKind(int32_t field) const override;
    const char* GetClassName() const override { return "Transform"; }
    Component* AsSerializable() override { return this; }
};

// The transform at a pool index of the engine's TransformSystem, or null.
Transform* ResolveComponentAt(const Transform*, int32_t index);
