#pragma once
// Small look-ups and placements the boss's components share: a part found by name below a
// transform, a component on a found part, a placement at a world point, and sounds and renderer
// switches that do nothing when their handle no longer resolves.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec3.h"

class Renderer;
class ParticleSystem;

namespace BossParts
{
// The transform of the named object below start (start itself included); null for a null start.
Transform* Below(const Transform* start, const char* name);
CompHandle<Transform> TransformBelow(const Transform* start, const char* name);
CompHandle<Renderer> RendererBelow(const Transform* start, const char* name);
CompHandle<ParticleSystem> ParticlesBelow(const Transform* start, const char* name);
// The Audio of the named object below start; empty for an empty name or no such object.
CompHandle<Audio> AudioBelow(const Transform* start, const std::string& name);
// The game component T on the named object below start, or empty.
template <typename T> CompHandle<T> ComponentBelow(const Transform* start, const char* name)
{
    const Transform* t = Below(start, name);
    const GameObject* object = t ? t->GetOwner() : nullptr;
    return CompHandle<T>(object ? object->Get<T>() : nullptr);
}

// The world position with the transform's World (and its ancestors') brought up to date first:
// parts read at start-up may not have been through a transform pass yet.
Vec3 WorldPositionNow(Transform* t);

// The object's root placed at the world point (rotation kept).
void PlaceAt(GameObject* object, const Vec3& worldPoint);
// The object's root placed at the world point with the rotation as its own.
void PlaceAt(GameObject* object, const Quaternion& rotation, const Vec3& worldPoint);
// Destroys the object unless it is gone or already queued.
void DestroyObject(GameObject* object);

void Play(const CompHandle<Audio>& sound);
void Stop(const CompHandle<Audio>& sound);
void Show(const CompHandle<Renderer>& renderer, bool shown);
} // namespace BossParts
