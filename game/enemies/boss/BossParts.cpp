/*
 * Gives the boss's components null-tolerant access to named parts and a few actions on them. The
 * look-ups go through Below and wrap what they find in a handle, so a missing part becomes an
 * empty handle instead of an error. The sound and renderer switches take such handles and resolve
 * them at the moment of use, which lets callers store them at start-up and skip their own checks.
 * Placement refreshes the parent's matrix before it sets a world position.
 */
#include "game/enemies/boss/BossParts.h"

#include "engine/app/Engine.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/graphics/particles/ParticleSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "game/enemies/EnemyAnatomy.h"

namespace BossParts
{
Transform* Below(const Transform* start, const char* name)
{
    return EnemyAnatomy::FindBelow(start, name);
}

CompHandle<Transform> TransformBelow(const Transform* start, const char* name)
{
    return CompHandle<Transform>(Below(start, name));
}

// A missing part, owner or renderer all end in the same empty handle, so callers cannot tell which
// one was absent.
CompHandle<Renderer> RendererBelow(const Transform* start, const char* name)
{
    const Transform* t = Below(start, name);
    const GameObject* object = t ? t->GetOwner() : nullptr;
    return CompHandle<Renderer>(object ? object->GetRenderer() : nullptr);
}

CompHandle<ParticleSystem> ParticlesBelow(const Transform* start, const char* name)
{
    const Transform* t = Below(start, name);
    const GameObject* object = t ? t->GetOwner() : nullptr;
    return CompHandle<ParticleSystem>(object ? object->GetParticleSystem() : nullptr);
}

CompHandle<Audio> AudioBelow(const Transform* start, const std::string& name)
{
    // An unset sound name means no sound, so no search is made for it.
    if (name.empty())
        return CompHandle<Audio>();
    const Transform* t = Below(start, name.c_str());
    const GameObject* object = t ? t->GetOwner() : nullptr;
    return CompHandle<Audio>(object ? object->GetAudio() : nullptr);
}

Vec3 WorldPositionNow(Transform* t)
{
    // A null transform yields a default vector, which the caller cannot tell from a real position.
    if (!t)
        return Vec3();
    // Without an engine the refresh is skipped and the position comes from the matrix as it
    // stands.
    if (Engine* engine = Engine::Instance())
        engine->Transforms.UpdateWorldMatrixNow(t);
    return t->GetWorldPosition();
}

void PlaceAt(GameObject* object, const Vec3& worldPoint)
{
    Transform* t = object ? object->GetTransform() : nullptr;
    if (!t)
        return;
    // A parent placed in this very frame (a rocket's root) has not been through a transform
    // pass; its child would land off by the parent's move.
    if (Transform* parent = t->GetParent())
        WorldPositionNow(parent);
    t->SetWorldPosition(worldPoint);
}

void PlaceAt(GameObject* object, const Quaternion& rotation, const Vec3& worldPoint)
{
    if (Transform* t = object ? object->GetTransform() : nullptr)
    {
        // The point overload keeps the rotation, so the one set here survives the placement.
        t->SetRotation(rotation);
        PlaceAt(object, worldPoint);
    }
}

void DestroyObject(GameObject* object)
{
    // The pending check makes repeated calls in one frame harmless: only the first reaches
    // Destroy.
    if (object && !object->DestroyPending)
        object->Destroy();
}

void Play(const CompHandle<Audio>& sound)
{
    if (Audio* audio = sound.Get())
        audio->Play();
}

void Stop(const CompHandle<Audio>& sound)
{
    if (Audio* audio = sound.Get())
        audio->Stop();
}

void Show(const CompHandle<Renderer>& renderer, bool shown)
{
    if (Renderer* r = renderer.Get())
        r->SetActive(shown);
}
} // namespace BossParts
