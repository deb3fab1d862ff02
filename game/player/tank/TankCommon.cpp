/*
 * Gives tank controllers their common steps: finding parts, steering relative to the camera,
 * pushing out of obstacles, lying flat on the ground, firing and dying. The free functions work on
 * the transforms passed to them, while TankParts holds handles filled by FindParts and feeds them
 * to those functions, so FindParts has to run first. DamageOverlay is a small timer around one
 * full-screen image: Build creates it, Flash shows it and Step hides it again.
 */
#include "game/player/tank/TankCommon.h"

#include "engine/core/audio/Audio.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/time/FrameTimer.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/input/Input.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/objects/TransformSystem.h"
#include "engine/graphics/gui/GUIImage.h"
#include "game/player/tank/TankDestruction.h"
#include "game/presentation/CameraShake.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int32_t PlayerProjectileLayer = 4;
constexpr int32_t FloorLayer = 7;
const Vec3 WorldUp{0.0f, 1.0f, 0.0f};
} // namespace

bool TankRaycastDown(const Vec3& point, Vec3& hit)
{
    const Ray ray{point, Vec3{0.0f, -1.0f, 0.0f}};
    float distance = 3.4028235e38f;
    if (!Engine::Instance()->Collisions.Raycast(FloorLayer, ray, distance))
        return false;
    // Written on a hit alone, so a miss leaves the caller's point as it was. From a height of 3
    // with a distance of 2.5, the hit lies at 0.5.
    hit = point + ray.Direction * distance;
    return true;
}

namespace tank
{

GameObjectHandle FindObject(const char* who, const char* name)
{
    GameObjectHandle handle = FindGameObjectHandle(name);
    if (!handle.Get())
        std::printf("%s: no %s; the tank goes on without it\n", who, name);
    return handle;
}

Transform* FindBelow(const Transform* start, const char* name)
{
    TransformSystem* transforms = TransformSystem::Instance();
    return start && transforms ? transforms->FindInSubtree(start, name) : nullptr;
}

Transform* TransformOf(const GameObjectHandle& handle)
{
    const GameObject* object = handle.Get();
    return object ? object->GetTransform() : nullptr;
}

// An empty name means no sound and skips the search; a name that is not found also gives null.
Audio* AudioBelow(const Transform* own, const std::string& name)
{
    const Transform* found = name.empty() ? nullptr : FindBelow(own, name.c_str());
    return found && found->GetOwner() ? found->GetOwner()->GetAudio() : nullptr;
}

void FindProbes(const Transform* own, CompHandle<Transform> (&probes)[4])
{
    static const char* const ProbeNames[4] = {"CollPt1", "CollPt2", "CollPt3", "CollPt4"};
    for (int i = 0; i < 4; ++i)
        probes[i] = CompHandle<Transform>(FindBelow(own, ProbeNames[i]));
}

bool HorizontalDirection(const Vec3& v, Vec3& out)
{
    const Vec3 flat{v.x, 0.0f, v.z};
    const float length = Vec3Length(flat);
    // Written as a negated test so that a NaN length is refused as well; out then keeps its old
    // value.
    if (!(length >= MinLength))
        return false;
    out = flat / length;
    return true;
}

GUIImage* NewImage(const char* texture, Vec2 size, Vec2 centre, int32_t zOrder)
{
    GUIImage* image = Engine::Instance()->GUI.CreateImage();
    image->SetTexture(texture);
    image->SetSize(size);
    image->SetPosition(centre);
    image->ZOrder = zOrder;
    return image;
}

// Expects a step of zero or more. With a step of 2, 5 becomes 3, -5 becomes -3 and 1 becomes 0, so
// the value cannot cross zero and swing back.
float TowardZero(float value, float step)
{
    return value > step ? value - step : value < -step ? value + step : 0.0f;
}

// Returns d in the tank's own space, where W points toward the camera and S away from it. W wins
// over S and A over D. With no key down it still returns true with a zero d, which must not reach
// TurnRate. W with A gives a length of about 1.41, since d is not normalized here.
bool CameraRelativeInput(const Transform& own, const Transform& camera, Vec3& d)
{
    Matrix4 inverse;
    if (!Matrix4Inverse(own.World, inverse))
        return false;
    Vec3 f;
    // The camera straight above the tank gives no direction to drive by.
    if (!HorizontalDirection(Matrix4TransformPoint(inverse, camera.GetWorldPosition()), f))
        return false;
    const Vec3 s = Vec3Cross(f, WorldUp);
    d = Vec3();
    if (Input::IsKeyDown(KeyW))
        d = f;
    else if (Input::IsKeyDown(KeyS))
        d = -f;
    if (Input::IsKeyDown(KeyA))
        d += s;
    else if (Input::IsKeyDown(KeyD))
        d -= s;
    return true;
}

float TurnRate(const Vec3& d, const Quaternion& cameraLocal, float hullTurnSpeed, float dt, float& dot1)
{
    const Vec3 n = Vec3Normalize(d); // d is f, -f, +-s or their sum: never of zero length
    const Vec3 s2 = Vec3Cross(n, WorldUp);
    const Vec3 c = QuaternionForward(cameraLocal);
    dot1 = Vec3Dot(c, s2);
    const float angle = std::atan2(n.x, n.z);
    // With hullTurnSpeed 2 and dt 0.016 the limit is 0.032: an angle of 0.02 is returned as it is,
    // one of 0.5 gives 2 or -2. The second test keeps a camera direction facing away from n from
    // counting as arrived.
    if (std::fabs(angle) <= hullTurnSpeed * dt && Vec3Dot(c, n) > 0.0f)
        return angle;
    // A dot1 of exactly 0, as in a full reversal, still turns, to the negative side.
    return dot1 > 0.0f ? hullTurnSpeed : -hullTurnSpeed;
}

// Moves the tank a little away from the other collider and tells whether its speed drives it
// further in. An obstacle ahead gives sign 1, so speed 3 returns true and speed -3 returns false,
// which lets the tank back off. A matrix that cannot be inverted gives no push and false.
bool PushOutStep(Transform& own, const Collision3D* mine, const Collision3D& other, float speed)
{
    const Vec3 a = mine ? Matrix4GetTranslation(mine->GetWorldMatrix()) : own.GetWorldPosition();
    Vec3 b = Matrix4GetTranslation(other.GetWorldMatrix());
    // The contact point is preferred to the other's centre, which can lie far from where a long
    // wall is touched. Index and generation must both match.
    if (mine)
        for (const CollisionContact& contact : mine->Contacts)
            if (contact.OtherIndex == other.Index && contact.OtherGeneration == other.Generation)
            {
                b = contact.Point;
                break;
            }
    const Vec3 d = b - a;
    const float sign = Vec3Dot(-own.GetWorldForward(), d) >= 0.0f ? 1.0f : -1.0f;
    Matrix4 inverse;
    if (!Matrix4Inverse(own.World, inverse))
        return false;
    Vec3 n;
    // The tank's own position maps to the local origin, so adding d before the inverse yields d as
    // a local direction.
    if (HorizontalDirection(Matrix4TransformPoint(inverse, own.GetWorldPosition() + d), n))
    {
        // One unit per second, whatever the depth of the overlap.
        const float step = FrameTimer::DeltaTime;
        own.TranslateLocal(-n.x * step, 0.0f, -n.z * step);
    }
    return speed * sign >= 0.0f;
}

// The axes come from CollPt1, CollPt3 and CollPt4, but a miss at any of the four probes leaves the
// rotation alone. The probes hang below the tank and turn with it, so its heading carries over.
void AlignToGround(Transform& own, const CompHandle<Transform> (&probes)[4])
{
    Vec3 h[4];
    for (int i = 0; i < 4; ++i)
    {
        const Transform* probe = probes[i].Get();
        if (!probe || !TankRaycastDown(probe->GetWorldPosition(), h[i]))
            return;
    }
    // Axes made orthonormal: on ground that slopes both ways the probe edges are not
    // perpendicular, and a rotation from skewed axes would shear and scale the whole tank.
    const Vec3 e1 = h[3] - h[0];
    const Vec3 e2 = h[2] - h[3];
    if (Vec3Length(e1) < MinLength || Vec3Length(e2) < MinLength)
        return;
    const Vec3 x = Vec3Normalize(e1);
    // Edges that are nearly parallel span no plane; their cross product is close to zero and is
    // refused below.
    const Vec3 yRaw = Vec3Cross(Vec3Normalize(e2), x);
    if (Vec3Length(yRaw) < MinLength)
        return;
    const Vec3 y = Vec3Normalize(yRaw);
    // Rebuilt from x and y, so x keeps its measured direction and z gives way when the edges are
    // skewed.
    const Vec3 z = Vec3Normalize(Vec3Cross(x, y));
    Quaternion q = QuaternionFromAxes(x, y, z);
    QuaternionNormalize(q);
    own.Rotation = q;
    own.Dirty = 1;
}

// Can return null, or a shell without a transform that was neither placed nor given its layer. A
// missing muzzle or gun just leaves the prefab's own position or rotation.
GameObject* FireShell(uint32_t prefab, const Transform* muzzle, const Transform* gun)
{
    GameObject* shell = PrefabCache::InstantiateByHash(prefab);
    Transform* placed = shell ? shell->GetTransform() : nullptr;
    if (!placed)
        return shell;
    if (muzzle)
        placed->SetWorldPosition(muzzle->GetWorldPosition());
    if (gun)
        placed->Rotation = gun->GetWorldRotation() * Quaternion{0.0f, 0.0f, 1.0f, 0.0f};
    placed->Dirty = 1;
    if (Collision3D* collider = shell->GetCollision3D())
        collider->SetMaskLayer(PlayerProjectileLayer);
    return shell;
}

void SpawnDeathExplosion(const Transform* own)
{
    if (GameObject* explosion = PrefabCache::Instantiate("ExplosionMush5"))
        if (Transform* placed = explosion->GetTransform(); placed && own)
            placed->SetWorldPosition(own->GetWorldPosition());
}

void DamageOverlay::Build()
{
    const float w = float(GameResolution::Width()), h = float(GameResolution::Height());
    Image = NewImage("dmgFeedback.png", {w, h}, {0.5f * w, 0.5f * h}, 0);
    Image->Colour.a = 0.0f;
}

// A hit during a flash is ignored and does not extend it.
void DamageOverlay::Flash()
{
    if (Showing || !Image)
        return;
    Image->Colour.a = 1.0f;
    Showing = true;
}

void DamageOverlay::Step(float dt)
{
    if (!Showing)
        return;
    Timer += dt;
    if (Timer < Duration)
        return;
    SetAlpha(0.0f);
    Showing = false;
    // Keeps the overshoot, so with a Duration of 1 and a Timer of 1.02 the next flash starts at
    // 0.02. Hide drops it instead.
    Timer -= Duration;
}

void DamageOverlay::Hide()
{
    SetAlpha(0.0f);
    Timer = 0.0f;
    Showing = false;
}

void DamageOverlay::SetAlpha(float alpha)
{
    if (Image)
        Image->Colour.a = alpha;
}

// The gun and camera are looked up before the muzzle point and the shake, which are found through
// them. With reportHull false, a missing hull or pivot prints nothing.
void TankParts::FindParts(const char* who, const GameObject* owner, const std::string& damageGOName, bool reportHull)
{
    CameraObject = FindObject(who, "PlayerTankCam");
    TurretObject = FindObject(who, "PlayerTankTurret");
    GunObject = FindObject(who, "PlayerTankGun");
    MuzzlePoint = CompHandle<Transform>(FindBelow(TransformOf(GunObject), "PlayerTankProjSpawnPoint"));
    HullObject = reportHull ? FindObject(who, "PlayerTankHull") : FindGameObjectHandle("PlayerTankHull");
    HullPivotObject =
        reportHull ? FindObject(who, "PlayerTankHullXPivot") : FindGameObjectHandle("PlayerTankHullXPivot");
    const GameObject* camera = CameraObject.Get();
    Shake = CompHandle<CustomComponent>(camera ? camera->Get<CameraShake>() : nullptr);
    Destruction = CompHandle<CustomComponent>(owner ? owner->Get<TankDestruction>() : nullptr);
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    DamageAudio = CompHandle<Audio>(AudioBelow(own, damageGOName));
    Body = CompHandle<RigidBody>(owner ? static_cast<RigidBody*>(owner->GetEngineComponent(SystemIndex::RigidBody))
                                       : nullptr);
    Own = CompHandle<Transform>(own);
    FindProbes(own, Probes);
}

// Brings the world matrices of the tank and the parts below it up to date at once, for code that
// reads them later in the same frame.
void TankParts::RefreshWorld()
{
    if (Transform* own = Own.Get())
        if (TransformSystem* transforms = TransformSystem::Instance())
        {
            transforms->UpdateWorldMatrixNow(own);
            transforms->UpdateSubtree(own->Index);
        }
}

// Keeps no record of a death: a further call with health at 0 or below spawns another explosion
// and calls Begin again.
void TankParts::DieWithoutHealth(int32_t health)
{
    if (health > 0)
        return;
    SpawnDeathExplosion(Own.Get());
    Overlay.SetAlpha(0.0f);
    if (auto* destruction = static_cast<TankDestruction*>(Destruction.Get()))
        destruction->Begin();
}

// True means there was a collider to handle, not that the tank was stopped; speed and body
// velocity are cleared only when it was heading into the obstacle or standing still.
bool TankParts::PushOutOf(const GameObject* owner, const Collision3D* other, float& speed)
{
    Transform* own = Own.Get();
    if (!other || !own)
        return false;
    if (PushOutStep(*own, owner ? owner->GetCollision3D() : nullptr, *other, speed))
    {
        speed = 0.0f;
        if (RigidBody* body = Body.Get())
            body->Velocity = Vec3();
    }
    return true;
}

void TankParts::AlignToGround()
{
    if (Transform* own = Own.Get())
        tank::AlignToGround(*own, Probes);
}

} // namespace tank
